/*
 * Fetches a voice-over pack, checks it, stores it and fills the voice sets from the stored copy.
 * DownloadBundleAction starts DownloadBundleRunning, which ends by starting LoadDataFile, so
 * installing reads the file on disk and not the response. The object's name is the pack's name and
 * must be set before the action is called, along with the expected size and ETag. Both routines
 * report through the shared voice-over module: its downloading flag, its counter and its
 * catalogue. LoadDataFile ends by destroying the object, so one copy serves one request.
 */
#include "audio/DownloadBundle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "audio/DataVo.h"
#include "audio/VoicePack.h"
#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "localisation/languageData.h"
#include "platform/core/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Crypto.h"
#include "platform/io/Prefs.h"
#include "platform/io/Strings.h"
#include "platform/io/Uri.h"
#include "platform/io/Web.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "services/DownloadLimits.h"

namespace faunix {

ENGINE_ACTIONS(DownloadBundle, DownloadBundleAction)

namespace {

constexpr const char* labeledKey = "labeled";
constexpr std::size_t badgeChild = 2;

// The language button's badge: child 2; its first child holds the picture and, as its own first
// child, the progress mark.
void showTransfer(engine::GameObject& button, bool transferring) {
    engine::GameObject& look = button.child(badgeChild).child(0);
    // The picture component is disabled, not its object: the progress mark is a child of that
    // object and would vanish with it.
    if (auto* picture = look.getComponent<engine::Image>()) picture->setEnabled(!transferring);
    look.child(0).setActive(transferring);
}

}  // namespace

std::string DownloadBundle::plainMd5(std::string_view etag) {
    // 34 characters are 32 digits and two quotes. A multipart tag such as 32 digits followed by
    // "-3" also has 34, but lacks the quotes and fails the length test below.
    if (etag.size() == 34 && etag.front() == '"' && etag.back() == '"') etag = etag.substr(1, 32);
    if (etag.size() != 32) return {};
    std::string digest;
    for (const char c : etag) {
        // The cast matters: passing a negative char to isxdigit is undefined.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
        // Lower-cased because the caller compares digests as plain strings.
        digest += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return digest;
}

// The address is moved into the routine, which outlives this call.
void DownloadBundle::DownloadBundleAction(std::string url) {
    startRoutine(DownloadBundleRunning(std::move(url)), "DownloadBundleRunning");
}

engine::Routine DownloadBundle::DownloadBundleRunning(std::string url) {
    if (url != "null") {
        voiceover_Module_Script::Instance->downloading = true;
        if (engine::GameObject* button = voiceover_Module_Script::Instance->MD->tempButton.get())
            showTransfer(*button, true);

        // The body goes to a neighbouring file, so the stored pack stays untouched until the new
        // one has passed every check.
        const std::string stored = voiceover_Module_Script::Instance->packFile(name());
        const std::string downloaded = stored + ".download";
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(stored).parent_path(), ec);
        // The address came from a service's answer: only http or https, streamed to a file.
        std::shared_ptr<engine::WebRequest> request =
            engine().web().downloadToFile(url, downloaded, {engine().service<DownloadLimits>().packBytes, true});
        co_await request;

        // Looked up again after the wait instead of being held across it.
        voiceover_Module_Script& module = *voiceover_Module_Script::Instance;
        bool saved = false;
        const std::uint64_t arrived = request->downloadedBytes();
        // The checks run from cheap to costly and the first that fails decides. An expected size
        // of 5000 refuses 4999 bytes, while 0 or less skips that test; being tested for a positive
        // value first, a negative size is not cast to a huge unsigned one. Hashing the whole file
        // is left until the size fits.
        if (!request->succeeded()) {
            log().warning("The voice-over pack " + name() + " did not arrive: " + request->error());
        } else if (arrived <= shortestBody) {
            log().warning("The voice-over pack " + name() + " arrived with only " + std::to_string(arrived) + " bytes");
        } else if (expectedSize > 0 && arrived != static_cast<std::uint64_t>(expectedSize)) {
            log().warning("The voice-over pack " + name() + " arrived with " + std::to_string(arrived) +
                          " bytes, the service announced " + std::to_string(expectedSize));
        } else if (const std::string md5 = plainMd5(expectedETag);
                   !md5.empty() && engine::crypto::md5HexOfFile(downloaded) != md5) {
            log().warning("The voice-over pack " + name() + " arrived with other bytes than the service's digest " +
                          md5 + " states");
        } else {
            // The last gate: saveDownloaded may still refuse the body, and then the stored pack
            // remains the one installed below.
            saved = module.saveDownloaded(downloaded, stored);
        }
        if (!saved) std::filesystem::remove(downloaded, ec);
        request.reset();  // the stored copy is what gets installed: the body goes now
        if (!saved) {
            // Cleared here after a failure. After a success the flag stays set until LoadDataFile
            // has installed the pack, so the module counts as busy throughout.
            module.downloading = false;
            if (engine::GameObject* button = module.MD->tempButton.get()) showTransfer(*button, false);
        }
    }
    // Runs after a failed transfer and for "null" as well, so a pack stored earlier can still be
    // installed.
    startRoutine(LoadDataFile(name()), "LoadDataFile");
}

engine::Routine DownloadBundle::LoadDataFile(std::string filename) {
    voiceover_Module_Script::Instance->hitungdata = 0;
    // The lower-cased name finds the file, the prefab and the series; the name as given is kept
    // for the instance.
    const std::string name = engine::toLower(filename);
    bool installed = false;

    std::optional<engine::AssetBundle> bundle;
    const std::string stored = voiceover_Module_Script::Instance->packFile(name);
    if (std::filesystem::exists(stored)) {
        // A stored pack exists, so the whole badge goes, including a progress mark left on by a
        // successful transfer.
        if (engine::GameObject* button = voiceover_Module_Script::Instance->MD->tempButton.get())
            button->child(badgeChild).setActive(false);
        // Mapped, not read whole: a clip's bytes are read from the pack when it first plays.
        if (engine::AssetBundleLoad load = engine::AssetBundle::loadFromFile(stored); !load)
            log().warning("The stored voice-over pack " + name + " cannot be read: " + load.error);
        else
            bundle = std::move(load.bundle);
        co_await engine::nextFrame();
    }

    if (bundle) {
        co_await engine::endOfFrame();
        engine::BundleTemplates& templates = engine().service<engine::BundleTemplates>();
        // The template has to be registered before loadPrefab, which is handed this set to build
        // from.
        registerVoicePackTemplate(templates, &log());
        std::string error;
        std::optional<engine::Prefab> prefab = bundle->loadPrefab(name, templates, &error);
        engine::GameObject* instance = prefab ? &engine().instantiate(*prefab) : nullptr;
        // Each step passes null on, so a missing prefab and a missing component end in the same
        // branch as an unknown series.
        languageData* data = instance ? instance->getComponent<languageData>() : nullptr;
        const PackSeries series = seriesOfPack(name);
        if (!data || series == PackSeries::None) {
            log().warning("The voice-over pack " + name + " holds no voice-over set" +
                          (error.empty() ? "" : ": " + error));
            // The prefab may have been instantiated even though it is unusable, so it must be
            // removed here.
            if (instance) engine().destroy(*instance);
        } else {
            instance->setName(filename);
            co_await engine::nextFrame();
            voiceover_Module_Script& module = *voiceover_Module_Script::Instance;
            // Copies out of the instance's data, so it has to come before the destroy.
            fillVoiceSet(module, data->VoData(), series, PackOrigin::Downloaded);
            engine().destroy(*instance);
            co_await engine::nextFrame();
            installed = true;
        }
        bundle.reset();
        if (installed) {
            voiceover_Module_Script::Instance->downloading = false;
            // Reset to 0 at the start of this routine, so it reads 1 after a successful install
            // and 0 otherwise.
            voiceover_Module_Script::Instance->hitungdata += 1;
            co_await engine::nextFrame();
        }
    }

    voiceover_Module_Script& module = *voiceover_Module_Script::Instance;
    if (!installed) {
        // No usable stored pack: no reading until a pack loads.
        module.downloading = false;
        // Both sets become absent, not just empty, including one that an earlier pack had filled.
        module.dataVo->thrdGrade.reset();
        module.dataVo->preeSchl.reset();
        MainDataAnimal& catalogue = *module.MD;
        for (std::size_t i = 0; i < catalogue.ASAnimal.size(); ++i) {
            if (!catalogue.ASAnimal[i]) continue;
            catalogue.ASAnimal[i]->clip = nullptr;
            // ASAnimalEdu may be shorter than ASAnimal or have gaps, so both the index and the
            // entry are checked.
            if (i < catalogue.ASAnimalEdu.size() && catalogue.ASAnimalEdu[i]) catalogue.ASAnimalEdu[i]->clip = nullptr;
        }
        co_await engine::nextFrame();
    }

    voiceover_Module_Script& finished = *voiceover_Module_Script::Instance;
    engine::Prefs& prefs = engine().prefs();
    prefs.setInt(labeledKey, installed ? 1 : -1);
    // Read back from the preferences, so the module's value and the stored one agree.
    finished.Variation = prefs.getInt(labeledKey);
    finished.MD->panel(MenuSlot::LanguagePanel).setActive(false);
    finished.loader->setActive(false);
    engine().destroy(gameObject(), 2.0f);
}

}  // namespace faunix
