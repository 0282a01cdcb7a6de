#pragma once
// DownloadAssets: fetches one asset bundle at a time, keeps it in the local asset folder and takes
// one object template out of it.
//
//   OnDownloadAsset(link, nameFile)  ignored while a transfer runs (nothing changes). A nameFile
//                    that is not a plain file name (empty, ".", "..", a separator) is refused and
//                    logged. Otherwise the body streams to a temporary file beside the stored copy
//                    (at most DownloadLimits::bundleBytes); every 0.1 s the progress goes to
//                    DownloadAssetsFromServer::Current's label. The running mark is cleared as soon
//                    as the transfer ends. A failed transfer, or a body that is not a bundle (an
//                    HTML page answered with 200), is logged and stores nothing; a bundle replaces
//                    the stored copy whole (DownloadAssetsFromServer::saveDownloaded), the template
//                    named exactly nameFile is taken from what was fetched, and
//                    DownloadAssetRunning(stored file, progress, template or nullptr) is raised.
//
// The stored copy of an asset is storedFile(name): MainPath's TmpDataPath + "Resources/" + the
// name lower-cased — the one folder both the look-up and the save use.

#include <optional>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace faunix {

class DownloadAssets : public engine::Component {
    ENGINE_COMPONENT(DownloadAssets)

public:
    float Dlprogress = 0;  // not read
    // The stored bundle file, the transfer's progress, the template (nullptr when the bundle has
    // none of that name). The template is valid only while the listeners run.
    engine::Event<DownloadAssets, const std::string&, float, const engine::Prefab*> DownloadAssetRunning;

    bool IsRunning() const { return _IsRunning; }
    const std::string& link() const { return _link; }
    const std::string& nameFile() const { return _nameFile; }

    void OnDownloadAsset(std::string link, std::string nameFile);

    // The end of a transfer whose body is in `downloaded` (beside `stored`): a bundle replaces the
    // stored copy whole and `prefab` is its template nameFile (empty when it has none); anything
    // else is removed, logged, and false.
    bool takeApart(const std::string& downloaded, const std::string& stored, const std::string& nameFile,
                   std::optional<engine::Prefab>& prefab);

    // True for a name that can only name a file of its own folder.
    static bool isPlainFileName(const std::string& name);
    // The local asset folder (ends with "/"); empty without a MainPath.
    static std::string assetFolder();
    // The stored copy of an asset: assetFolder() + the name lower-cased.
    static std::string storedFile(const std::string& name);

private:
    engine::Routine transfer(std::string link, std::string nameFile);

    bool _IsRunning = false;
    std::string _link;
    std::string _nameFile;
};

}  // namespace faunix
