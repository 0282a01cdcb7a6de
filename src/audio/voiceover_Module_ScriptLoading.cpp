// The loading half of voiceover_Module_Script: where the voice-over sets come from.
//
// Folders (absolutePath / pathThumb), by platform:
//   Android, iOS   persistentDataPath + "/Resources/", URI-escaped / its file address
//   macOS player   dataPath + "/Data/StreamingAssets/Resources/" / its file address
//   others         dataPath + "/StreamingAssets/Resources/" / its file address
// A file address escapes every byte of the path but the unreserved ones and "/" (engine::uri::fileUrl),
// so a folder named with a space, "#" or "%" still reads; on Android and iOS that escapes the
// escaped root a second time, as the folder on disk is named by the escaped text.
// A stored pack is absolutePath + "sound/" + the pack name lower-cased (no extension).
//
// English loads the built-in packs "VO_english_<series>" at once; any other language asks the
// signed-URL client for each series in turn (one request at a time) and the download objects it
// makes fetch, store and install the packs (DownloadBundle).

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "audio/DataVo.h"
#include "audio/FileAddressClient.h"
#include "audio/VoicePack.h"
#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "localisation/languageData.h"
#include "platform/core/Application.h"
#include "platform/core/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"
#include "platform/io/Prefs.h"
#include "platform/io/Strings.h"
#include "platform/io/Uri.h"

namespace faunix {

namespace {

namespace fs = std::filesystem;

constexpr const char* labeledKey = "labeled";

std::string backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

}  // namespace

std::pair<std::string, std::string> voiceover_Module_Script::voiceOverFolders(const engine::Application& application) {
    using engine::Platform;
    switch (application.platform) {
        case Platform::Android:
        case Platform::IPhonePlayer: {
            const std::string root = engine::uri::escapeUriString(application.persistentDataPath + "/Resources/");
            return {root, engine::uri::fileUrl(root)};
        }
        case Platform::OSXPlayer: {
            const std::string root = application.dataPath + "/Data/StreamingAssets/Resources/";
            return {root, engine::uri::fileUrl(root)};
        }
        case Platform::Other: break;
    }
    const std::string root = application.dataPath + "/StreamingAssets/Resources/";
    return {root, engine::uri::fileUrl(root)};
}

void voiceover_Module_Script::start() {
    std::tie(absolutePath, pathThumb) = voiceOverFolders(engine().application());
    std::error_code ec;
    fs::create_directories(absolutePath, ec);
    if (ec) log().warning("Cannot create the voice-over folder " + absolutePath + ": " + ec.message());
    // The folder of older versions goes only when it is empty.
    const fs::path old = absolutePath + "/vo";
    if (fs::is_directory(old, ec)) fs::remove(old, ec);
}

std::string voiceover_Module_Script::packFile(const std::string& name) const {
    return absolutePath + "sound/" + engine::toLower(name);
}

void voiceover_Module_Script::_LoadDataFile() {
    if (MD->language != "english")
        startRoutine(GetSources(), "GetSources");
    else
        GetFromSource();
}

engine::Routine voiceover_Module_Script::GetSources() {
    loader->setActive(true);
    for (std::size_t k = 0; k < NameGradeContain.size(); ++k) {
        while (FileAddressClient::current->IsRunning()) co_await engine::nextFrame();
        nameFile = "VO_" + MD->language + "_" + NameGradeContain[k];
        FileAddressClient& client = *FileAddressClient::current;
        client.ResponseRunning.addOnce(*this, [this] { FinishDownload(); });
        client.GetAPI(engine::toLower(nameFile));
    }
}

void voiceover_Module_Script::FinishDownload() {
    // The listener is a one-shot: it is already off the event when this runs.
}

void voiceover_Module_Script::GetFromSource() {
    loader->setActive(true);
    hitungdata = 0;
    engine::Resources& resources = engine().service<engine::Resources>();
    for (std::size_t k = 0; k < NameGradeContain.size(); ++k) {
        const std::string& series = NameGradeContain[k];
        const std::string name = "VO_" + MD->language + "_" + series;
        std::optional<engine::Prefab> prefab = resources.loadPrefab(name);
        if (!prefab) {
            log().error("No built-in voice-over pack " + name);
        } else {
            engine::GameObject& instance = engine().instantiate(*prefab);
            if (languageData* data = instance.getComponent<languageData>()) {
                const PackSeries kind = series.find("3rdGrade") != std::string::npos ? PackSeries::ThirdGrade
                    : series.find("PRE-SCHOOL") != std::string::npos                 ? PackSeries::PreSchool
                                                                                     : PackSeries::None;
                fillVoiceSet(*this, data->VoData(), kind, PackOrigin::BuiltIn);
            } else {
                log().error("The built-in voice-over pack " + name + " holds no voice-over set");
            }
            engine().destroy(instance);
        }
        BtnOf->child(k).setActive(true);
        hitungdata = 1;
    }
    engine::Prefs& prefs = engine().prefs();
    prefs.setInt(labeledKey, 1);
    Variation = 1;
    downloading = false;
    MD->panel(MenuSlot::LanguagePanel).setActive(false);
    loader->setActive(false);
}

bool voiceover_Module_Script::save(const std::vector<std::uint8_t>& data, const std::string& paths) {
    const fs::path target(paths);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const std::string temp = paths + ".download";
    std::string error;
    if (!engine::files::writeAtomic(temp, data, &error)) {
        log().warning("Failed To Save Data to: " + backslashed(paths));
        log().warning("Error: " + error);
        return false;
    }
    return saveDownloaded(temp, paths);
}

bool voiceover_Module_Script::saveDownloaded(const std::string& downloaded, const std::string& paths) {
    const fs::path target(paths);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);

    // The body replaces the stored pack only once it opens as this pack, every clip it lists
    // decodes and it has every entry the stored pack has, so an error page, a cut-off transfer, a
    // damaged clip or manifest never costs the copy we have.
    const std::string asset = target.filename().string();
    std::string error;
    engine::AssetBundleLoad load = engine::AssetBundle::loadFromFile(downloaded);
    bool ok = static_cast<bool>(load);
    if (!ok) error = load.error;
    if (ok) ok = isVoicePack(*load.bundle, asset, &error);
    if (ok) ok = everyListedClipDecodes(*load.bundle, asset, &error);
    if (ok) {
        std::error_code missing;
        if (fs::is_regular_file(target, missing)) {
            engine::AssetBundleLoad stored = engine::AssetBundle::loadFromFile(target);
            if (stored && isVoicePack(*stored.bundle, asset))
                ok = coversEveryEntryOf(load.bundle->prefabData(asset)["VoData"],
                                        stored.bundle->prefabData(asset)["VoData"], &error);
        }
    }
    load.bundle.reset();
    if (ok) ok = engine::files::moveIntoPlace(downloaded, target, &error);
    if (!ok) {
        fs::remove(downloaded, ec);
        log().warning("Failed To Save Data to: " + backslashed(paths));
        log().warning("Error: " + error);
        return false;
    }
    log().warning("Save Data to: " + backslashed(paths));
    return true;
}

}  // namespace faunix
