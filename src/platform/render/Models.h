#pragma once
// Models: the geometry of a mesh name. A name resolves to a glTF 2.0 binary file
// (<resources>/models/NAME.glb); the triangles of every mesh the default scene places are read
// once, with the node transforms applied and each material's base colour baked into the
// vertices. A name without a usable file gets the placeholder box (one warning per name).
//
//   loadModel(file, vertexBudget)  the file's triangles, or nullopt and *error for a file that
//                                  does not parse, has no mesh, names missing buffers or data
//                                  past them, or holds more vertices than the budget.
//   placeholderBox()               a unit box standing on y = 0 (x and z from -0.5 to 0.5).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
};

std::optional<MeshData> loadModel(const std::filesystem::path& file, std::size_t vertexBudget,
                                  std::string* error = nullptr);
const MeshData& placeholderBox();

}  // namespace engine
