// Asset bundles: reading any bytes, then loading every asset the manifest lists by its kind.
#include "FuzzInput.h"
#include "platform/core/AssetBundle.h"

// Bytes that do not load as a bundle end the run early with 0. For the rest, each load's result is
// dropped, since a refused asset is an acceptable outcome and only a fault counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::AssetBundleLoad load = engine::AssetBundle::loadFromMemory({data, data + size});
    if (!load) return 0;
    const engine::AssetBundle& bundle = *load.bundle;
    for (const std::string& name : bundle.assetNames()) {
        std::string error;
        // Relies on every name from assetNames having a kind.
        switch (*bundle.kindOf(name)) {
            case engine::AssetKind::Text: (void)bundle.loadText(name, &error); break;
            case engine::AssetKind::Texture: (void)bundle.loadSprite(name, &error); break;
            case engine::AssetKind::Audio: (void)bundle.loadAudioClip(name, &error); break;
            case engine::AssetKind::Prefab: (void)bundle.prefabData(name).dump(); break;
        }
    }
    return 0;
}
