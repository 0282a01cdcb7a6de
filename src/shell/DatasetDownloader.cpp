/*
 * Fetches a dataset file in two stages: Download checks the name and claims the single slot, then
 * transfer runs as a routine on the given component, streams to a side file, checks it and moves
 * it over the stored one. _IsRunning is set before the routine starts and cleared before the
 * routine raises an event. The shared alive flag tells the routine, after its wait, whether the
 * downloader still exists.
 */
#include "shell/DatasetDownloader.h"

#include <filesystem>
#include <system_error>

#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "platform/io/Web.h"
#include "services/DownloadLimits.h"
#include "shell/DownloadAssets.h"
#include "shell/DownloadAssetsFromServer.h"

namespace faunix {

namespace fs = std::filesystem;

DatasetDownloader::DatasetDownloader(engine::Component& mono)
    : _mono(mono),
      _dataPath(mono.engine().application().persistentDataPath),
      _separator(static_cast<char>(fs::path::preferred_separator)) {}

DatasetDownloader::~DatasetDownloader() { *alive = false; }

void DatasetDownloader::Download(std::string url, std::string datasetName, std::string storagePath, bool) {
    if (_IsRunning) return;
    engine::Component& mono = _mono.require();
    // The name is appended to the folder path, so a separator or ".." in it could place the file
    // elsewhere.
    if (!DownloadAssets::isPlainFileName(datasetName)) {
        const std::string why = "'" + datasetName + "' is not a plain file name; nothing fetched";
        mono.log().warning("DatasetDownloader: " + why);
        OnError.raise(why);
        return;
    }
    _IsRunning = true;
    mono.startRoutine(transfer(std::move(url), std::move(datasetName), std::move(storagePath)), "Download");
}

engine::Routine DatasetDownloader::transfer(std::string url, std::string datasetName, std::string storagePath) {
    // The routine holds its own share of the flag, because the member itself goes with the
    // downloader.
    const std::shared_ptr<bool> living = alive;
    engine::Component& mono = _mono.require();
    std::error_code ec;
    fs::create_directories(storagePath, ec);
    // Plain joining, so storagePath must end with a separator: "data/" and "A.xml" give
    // "data/A.xml", but "data" gives "dataA.xml". The url is joined the same way.
    const std::string stored = storagePath + datasetName;
    mono.log().info("Storage path " + stored);
    mono.log().info("url path " + url + datasetName);

    const std::string downloaded = stored + ".download";
    std::shared_ptr<engine::WebRequest> request = mono.engine().web().downloadToFile(
        url + datasetName, downloaded, {mono.engine().service<DownloadLimits>().bundleBytes});
    co_await request;
    // From here on a false flag means no member may be touched; the clean-up uses locals only.
    if (!*living) {
        fs::remove(downloaded, ec);
        co_return;
    }
    _IsRunning = false;  // before the events: OnDownloaded may fetch the next file
    if (!request->succeeded()) {
        OnError.raise(request->error());
        co_return;
    }
    // Only a description is checked before saving; other files, such as the .dat data, go straight
    // to the save.
    if (datasetName.ends_with(XML)) {
        std::string why;
        const std::optional<std::string> text = engine::files::readText(downloaded);
        const std::optional<engine::Dataset> dataset =
            text ? engine::Dataset::fromXml(fs::path(datasetName).stem().string(), *text, &why) : std::nullopt;
        if (!dataset || dataset->targetNames.empty()) {
            fs::remove(downloaded, ec);
            // The reason is still empty when the text parsed but named no target, or when the file
            // could not be read.
            if (why.empty()) why = "no image target in it";
            mono.log().warning("DatasetDownloader: " + datasetName + " is not a dataset description: " + why);
            OnError.raise(datasetName + " is not a dataset description: " + why);
            co_return;
        }
    }
    if (!DownloadAssetsFromServer::saveDownloaded(mono.log(), downloaded, stored)) {
        OnError.raise(stored + " could not be written");
        co_return;
    }
    OnDownloaded.raise(stored);
}

}  // namespace faunix
