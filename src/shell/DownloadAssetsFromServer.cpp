/*
 * Picks the address an asset bundle is loaded from, hands it to the DownloadAssets transfer and
 * places the template that comes back. GetAssetsFromHost keeps the parent and the lower-cased
 * name, and FinishDownload reads them later, when the transfer raises DownloadAssetRunning, so
 * they must not change in between. The two static savers use no instance state and report through
 * the same log lines.
 */
#include "shell/DownloadAssetsFromServer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/io/Files.h"
#include "platform/io/Strings.h"
#include "platform/io/Uri.h"
#include "platform/ui/Text.h"
#include "shell/DownloadAssets.h"
#include "shell/MainPath.h"

namespace faunix {

ENGINE_NO_ACTIONS(DownloadAssetsFromServer)

engine::ClassInstance<DownloadAssetsFromServer> DownloadAssetsFromServer::Current;

namespace {

namespace fs = std::filesystem;

std::string backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Returns false in every case, so a caller can log and report the failure in one statement. The
// backslashes appear only in the log text; the path written to keeps its slashes.
bool failed(engine::Log& log, const std::string& path, const std::string& why) {
    log.warning("Failed To Save Data to: " + backslashed(path));
    log.warning("Error: " + why);
    return false;
}

// Whether the stored copy opens as a bundle holding the template: one that does not counts as missing.
bool storedCopyServes(const std::string& file, const std::string& asset) {
    std::error_code ec;
    // The error_code overload turns a file system error into "not stored" instead of an exception.
    if (!fs::is_regular_file(file, ec)) return false;
    engine::AssetBundleLoad load = engine::AssetBundle::loadFromFile(file);
    return load && load.bundle->prefabTemplate(asset).has_value();
}

}  // namespace

void DownloadAssetsFromServer::awake() { Current = *this; }

void DownloadAssetsFromServer::GetAssetsFromHost(engine::Ref<engine::GameObject> parent, const std::string& NameFile,
                                                 bool callback) {
    DownloadAssets& transfer = _DownloadAssets.require();
    // A request during a transfer changes nothing: the running one keeps its parent and name.
    if (transfer.IsRunning()) return;
    if (!DownloadAssets::isPlainFileName(NameFile)) {
        log().warning("DownloadAssetsFromServer: '" + NameFile + "' is not a plain file name; nothing fetched");
        return;
    }
    // Fields change only past the two checks above, so a refused request leaves the previous
    // parent, name and address in place.
    if (_TextProgress) _TextProgress->text.clear();
    _Callback = callback;
    MyParent = std::move(parent);
    _TmpNameFile = engine::toLower(NameFile);

    const std::string stored = DownloadAssets::storedFile(NameFile);
    // Case matters here: for "Owl" the stored bundle must hold a template named exactly "Owl",
    // while the address on the server ends in "owl".
    if (storedCopyServes(stored, NameFile))
        pathdonload = engine::uri::fileUrl(stored);
    else
        pathdonload = (MainPath::CurrentPath ? MainPath::CurrentPath->Linkdownload : std::string()) +
            engine::uri::escapeSegment(_TmpNameFile);
    // Subscribing comes before OnDownloadAsset, so an event raised during that call would still
    // reach FinishDownload.
    if (!listening) {
        transfer.DownloadAssetRunning.add(
            *this, [this](const std::string& file, float progress, const engine::Prefab* bundles) {
                FinishDownload(file, progress, bundles);
            });
        listening = true;
    }
    transfer.OnDownloadAsset(pathdonload, NameFile);
}

void DownloadAssetsFromServer::progressbar(float progress) {
    if (!_TextProgress) return;
    // Clamping first keeps the label within 0 to 100: 1.7 shows "100%" and -0.2 shows "0%". The
    // cast drops the fraction, so 0.999 still shows "99%".
    const int percent = static_cast<int>(std::clamp(progress, 0.0f, 1.0f) * 100.0f);
    _TextProgress->text = std::to_string(percent) + "%";
}

void DownloadAssetsFromServer::FinishDownload(const std::string&, float, const engine::Prefab* bundles) {
    if (bundles) {
        engine::GameObject& copy = engine().instantiate(*bundles, MyParent.get());
        // The copy already hangs under MyParent, so a zero local position and rotation put it
        // exactly on the parent. It stays inactive until a later listener, such as the one in
        // NewCards, finds it by name and switches it on.
        copy.transform().setLocalPosition({0, 0, 0});
        copy.transform().setLocalEulerAngles({0, 0, 0});
        copy.setName(_TmpNameFile);
        copy.setActive(false);
    }
    if (loadObjectUI) loadObjectUI->setActive(false);
}

bool DownloadAssetsFromServer::save(engine::Log& log, const std::vector<std::uint8_t>& data, const std::string& path,
                                    bool replace) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // An existing file that may not be replaced gives false without a log line; a failed write
    // gives false with two.
    if (!replace && fs::exists(path, ec)) return false;
    std::string error;
    if (!engine::files::writeAtomic(path, data, &error)) return failed(log, path, error);
    log.info("Saved Data to: " + backslashed(path));
    return true;
}

bool DownloadAssetsFromServer::saveDownloaded(engine::Log& log, const std::string& downloaded,
                                              const std::string& path) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string error;
    if (!engine::files::moveIntoPlace(downloaded, path, &error)) {
        // A failed move leaves no stray download behind. The removal reports into ec, so error
        // still holds the reason for the move's failure.
        fs::remove(downloaded, ec);
        return failed(log, path, error);
    }
    log.info("Saved Data to: " + backslashed(path));
    return true;
}

}  // namespace faunix
