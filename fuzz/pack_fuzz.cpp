// The voice-over pack reader: the checks a downloaded pack passes, then building the pack's
// voice-over data from every prefab as an install does.
#include "FuzzInput.h"
#include "audio/VoicePack.h"
#include "localisation/languageData.h"
#include "platform/core/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The engine and the registered templates are built once and kept for all runs, so each run
    // has to clear away what it adds.
    static engine::Engine engine;
    static engine::BundleTemplates& templates = []() -> engine::BundleTemplates& {
        engine::BundleTemplates& t = engine.service<engine::BundleTemplates>();
        faunix::registerVoicePackTemplate(t, &engine.log());
        return t;
    }();
    engine::AssetBundleLoad load = engine::AssetBundle::loadFromMemory({data, data + size});
    if (!load) return 0;
    for (const std::string& name : load.bundle->assetNames()) {
        if (!faunix::isVoicePack(*load.bundle, name)) continue;
        (void)faunix::everyListedClipDecodes(*load.bundle, name);
        std::optional<engine::Prefab> prefab = load.bundle->loadPrefab(name, templates);
        if (!prefab) continue;
        engine::GameObject& instance = engine.instantiate(*prefab);
        if (auto* voice = instance.getComponent<faunix::languageData>()) (void)voice->VoData().size();
        // Every instance made above is destroyed in the same pass, as the engine outlives the run
        // and would otherwise gather them.
        engine.destroy(instance);
        engine.step();
    }
    // The log lives in the static engine; without this, lines from earlier inputs would pile up.
    engine.log().clear();
    return 0;
}
