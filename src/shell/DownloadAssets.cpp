/*
 * Brings one bundle at a time from a link into the asset folder and hands its template to
 * listeners. OnDownloadAsset checks the name and folder and takes the running mark, transfer polls
 * the request and reports progress, and takeApart checks the body, replaces the stored copy and
 * extracts the template. The path helpers depend on MainPath::CurrentPath, which must exist before
 * a fetch.
 */
#include "shell/DownloadAssets.h"

#include <filesystem>
#include <system_error>

#include "platform/core/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/io/Strings.h"
#include "platform/io/Web.h"
#include "services/DownloadLimits.h"
#include "shell/DownloadAssetsFromServer.h"
#include "shell/MainPath.h"

namespace faunix {

ENGINE_NO_ACTIONS(DownloadAssets)

bool DownloadAssets::isPlainFileName(const std::string& name) {
    // Both slash kinds are refused on every platform, and so is a null character, at which
    // C-string file calls would cut the name short.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
        name.find('\0') == std::string::npos;
}

std::string DownloadAssets::assetFolder() {
    if (!MainPath::CurrentPath) return {};
    return MainPath::CurrentPath->TmpDataPath + "Resources/";
}

// Without a MainPath this is just the lower-cased name, a relative path, so callers check
// assetFolder first. "Lion" otherwise ends in "Resources/lion".
std::string DownloadAssets::storedFile(const std::string& name) { return assetFolder() + engine::toLower(name); }

void DownloadAssets::OnDownloadAsset(std::string link, std::string nameFile) {
    if (_IsRunning) return;
    if (!isPlainFileName(nameFile)) {
        log().warning("DownloadAssets: '" + nameFile + "' is not a plain file name; nothing fetched");
        return;
    }
    if (assetFolder().empty()) {
        log().warning("DownloadAssets: no MainPath in the scene; nothing fetched");
        return;
    }
    // Set before the routine starts, so a second call made meanwhile returns at the top.
    _IsRunning = true;
    _link = link;
    _nameFile = nameFile;
    startRoutine(transfer(std::move(link), std::move(nameFile)), "OnDownloadAsset");
}

engine::Routine DownloadAssets::transfer(std::string link, std::string nameFile) {
    const std::string stored = storedFile(nameFile);
    const std::string downloaded = stored + ".download";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(stored).parent_path(), ec);

    std::shared_ptr<engine::WebRequest> request =
        engine().web().downloadToFile(link, downloaded, {engine().service<DownloadLimits>().bundleBytes});
    // Polls instead of awaiting the request, so the label can be refreshed during the transfer.
    while (!request->isDone()) {
        // Tested on every pass, because the instance may have gone during the wait.
        if (DownloadAssetsFromServer::Current)
            DownloadAssetsFromServer::Current->progressbar(request->downloadProgress());
        co_await engine::seconds(0.1f);
    }
    // The loop ends without reporting the last value, so the final progress is sent here.
    if (DownloadAssetsFromServer::Current) DownloadAssetsFromServer::Current->progressbar(request->downloadProgress());
    // Free again before anyone hears of the result: a listener may start the next transfer.
    _IsRunning = false;

    if (!request->succeeded()) {
        log().warning("DownloadAssets: " + nameFile + " did not arrive: " + request->error());
        co_return;
    }
    std::optional<engine::Prefab> prefab;
    if (!takeApart(downloaded, stored, nameFile, prefab)) co_return;
    // The pointer leads into a local of this routine, so a listener that needs the template later
    // must copy it.
    DownloadAssetRunning.raise(stored, request->downloadProgress(), prefab ? &*prefab : nullptr);
}

bool DownloadAssets::takeApart(const std::string& downloaded, const std::string& stored, const std::string& nameFile,
                               std::optional<engine::Prefab>& prefab) {
    std::error_code ec;
    // Only a bundle is kept: an error page answered with 200 never replaces the stored copy.
    engine::AssetBundleLoad fetched = engine::AssetBundle::loadFromFile(downloaded);
    if (!fetched) {
        std::filesystem::remove(downloaded, ec);
        log().warning("DownloadAssets: " + nameFile + " is not an asset bundle: " + fetched.error);
        return false;
    }
    // The bundle was opened before the file is moved, so the template below comes from this
    // download.
    if (!DownloadAssetsFromServer::saveDownloaded(log(), downloaded, stored)) return false;

    // Clears whatever the caller passed in, so an old template can't be taken for this bundle's.
    prefab.reset();
    // Looked up first so that an absent template and one that fails to load are logged
    // differently. Either way the result is true, since the bundle is stored, and listeners get
    // nullptr.
    if (fetched.bundle->prefabTemplate(nameFile)) {
        std::string error;
        prefab = fetched.bundle->loadPrefab(nameFile, engine().service<engine::BundleTemplates>(), &error);
        if (!prefab) log().warning("DownloadAssets: " + error);
    } else {
        log().warning("DownloadAssets: the bundle " + nameFile + " holds no template named " + nameFile);
    }
    return true;
}

}  // namespace faunix
