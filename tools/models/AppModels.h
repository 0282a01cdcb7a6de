#pragma once
// AppModels: the app's 3D models as glTF 2.0 binary files, one per model name the scenes use
// (models/AnimalFigures.h: the animals with their skeletons and clips, the foods and things).
// The output is the same bytes on every run.
//
//   cmake --build build --target make_models && build/make_models assets/Resources/models

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace faunix::tools {

// The file of one model; throws std::invalid_argument for a name without a figure.
std::vector<std::uint8_t> appModel(std::string_view name);

// Writes NAME.glb for every model into `folder`; returns the names written. Throws when a model
// the catalogue or the cards name has no figure, or a file cannot be written.
std::vector<std::string> writeAppModels(const std::filesystem::path& folder);

}  // namespace faunix::tools
