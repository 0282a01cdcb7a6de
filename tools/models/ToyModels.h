#pragma once
// ToyModels: the app's 3D models, made here from boxes: a four-legged toy for each animal in its
// own colours, and the flat name plate under a card's animal. Written as glTF 2.0 binary files
// (one mesh, one material per colour, positions and normals), standing on y = 0 and facing -z.
// The output is the same bytes on every run.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace faunix::tools {

std::vector<std::uint8_t> toyAnimalModel(std::string_view animal);
std::vector<std::uint8_t> namePlateModel();

// Writes NAME.glb for every model the scenes name into `folder`; returns the names written.
std::vector<std::string> writeAppModels(const std::filesystem::path& folder);

}  // namespace faunix::tools
