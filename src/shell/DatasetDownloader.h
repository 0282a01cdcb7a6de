#pragma once
// DatasetDownloader: fetches one file of an image-target tracking dataset (the description
// "NAME.xml" or the data "NAME.dat") into a folder, one transfer at a time, on the routines of
// the component it is given.
//
//   Download(url, datasetName, storagePath, replace)  ignored while a transfer runs. A
//       datasetName that is not a plain file name raises OnError, logged, nothing written.
//       Otherwise: storagePath is created; "Storage path " + storagePath + datasetName and
//       "url path " + url + datasetName are logged; url + datasetName streams to a temporary file
//       (at most DownloadLimits::bundleBytes). The running mark is cleared first at every end, so a
//       listener may start the next file. A failed transfer raises OnError(the transfer's text). An
//       .xml that does not read as a dataset description (no image target) raises OnError and keeps
//       the stored copy. Otherwise the file replaces the stored one whole
//       (DownloadAssetsFromServer::saveDownloaded, with its log lines; no scene instance needed):
//       OnDownloaded(storagePath + datasetName), or OnError when it could not be written.
//       `replace` has no effect: a good download always replaces the stored file.
//
// The downloader may go before its transfer ends: the transfer then ends without raising anything.

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Component;
}

namespace faunix {

class DatasetDownloader {
public:
    static constexpr const char* XML = ".xml";
    static constexpr const char* DAT = ".dat";

    explicit DatasetDownloader(engine::Component& mono);
    ~DatasetDownloader();
    DatasetDownloader(const DatasetDownloader&) = delete;
    DatasetDownloader& operator=(const DatasetDownloader&) = delete;

    engine::Event<DatasetDownloader, std::string> OnError;
    engine::Event<DatasetDownloader, std::string> OnDownloaded;
    engine::Event<DatasetDownloader, float> OnProgress;  // declared for progress reports; not raised

    bool IsRunning() const { return _IsRunning; }
    const std::string& dataPath() const { return _dataPath; }
    char separator() const { return _separator; }

    void Download(std::string url, std::string datasetName, std::string storagePath, bool replace);

private:
    engine::Routine transfer(std::string url, std::string datasetName, std::string storagePath);

    engine::Ref<engine::Component> _mono;
    std::string _dataPath;
    char _separator = '/';
    bool _IsRunning = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace faunix
