#pragma once
// DownloadAssetsFromServer: chooses where an asset bundle comes from (the stored copy, or the
// content service's asset folder), shows the transfer's progress and places the template it
// brings; also the whole-or-nothing file writer the dataset download uses.
//
//   GetAssetsFromHost(parent, NameFile, callback)  while a transfer runs: nothing changes. A
//              NameFile that is not a plain file name is refused and logged. Otherwise: the label
//              is emptied, callback, parent and TmpNameFile (lower-cased) are kept; the source is
//              the stored copy when it opens as a bundle with the template NameFile (its file
//              address), else MainPath's Linkdownload + the lower-cased name; FinishDownload
//              listens to the transfer (subscribed once, however many requests follow).
//   progressbar(progress)  label = the whole percent, truncated, + "%" (0.456 shows "45%").
//   FinishDownload(...)    a template that arrived is copied under MyParent at local position and
//              rotation zero, named TmpNameFile and left inactive; the indicator is hidden.
//   save(data, path, replace)  creates the folder; when the file is missing or replace is set,
//              writes it whole ("Saved Data to: " + the path with "/" as "\"); a failure logs
//              "Failed To Save Data to: " + that path and "Error: " + why. Returns whether it
//              wrote. Works without a scene instance.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Log;
class Text;
struct Prefab;
}  // namespace engine

namespace faunix {

class DownloadAssets;

class DownloadAssetsFromServer : public engine::Component {
    ENGINE_COMPONENT(DownloadAssetsFromServer)

public:
    static engine::ClassInstance<DownloadAssetsFromServer> Current;

    engine::Ref<DownloadAssets> _DownloadAssets;
    engine::Ref<engine::Text> _TextProgress;
    engine::Ref<engine::GameObject> loadObjectUI;
    engine::Ref<engine::GameObject> MyParent;  // where the placed copy goes (its transform)
    std::string pathdonload;
    bool _Callback = false;  // kept from the request; not read

    const std::string& TmpNameFile() const { return _TmpNameFile; }

    void awake() override;
    void GetAssetsFromHost(engine::Ref<engine::GameObject> parent, const std::string& NameFile, bool callback);
    void progressbar(float progress);
    void FinishDownload(const std::string& file, float progress, const engine::Prefab* bundles);

    static bool save(engine::Log& log, const std::vector<std::uint8_t>& data, const std::string& path, bool replace);
    // The same for a body that arrived in a file of the target's folder: moved into place whole
    // (or removed), with the same log lines.
    static bool saveDownloaded(engine::Log& log, const std::string& downloaded, const std::string& path);

private:
    std::string _TmpNameFile;
    bool listening = false;
};

}  // namespace faunix
