// The glTF binary loader: any bytes as a model file, with a small vertex budget.
#include "FuzzInput.h"
#include "platform/render/Models.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<engine::MeshData> mesh = engine::loadModel(faunix::fuzz::bytes(data, size), 4096, &error);
    if (!mesh) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (std::uint32_t index : mesh->indices)
        if (index >= mesh->vertices.size()) __builtin_trap();  // every triangle names vertices it has
    if (mesh->frontOnly > mesh->indices.size()) __builtin_trap();
    return 0;
}
