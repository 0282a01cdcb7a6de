/*
 * Works out, when the object is created, where this platform keeps downloaded bundles and which
 * server folder they come from; other components read the results through CurrentPath.
 */
#include "shell/MainPath.h"

#include "platform/core/Actions.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/io/Uri.h"

namespace faunix {

ENGINE_NO_ACTIONS(MainPath)

engine::ClassInstance<MainPath> MainPath::CurrentPath;

void MainPath::awake() {
    CurrentPath = *this;
    const engine::Application& app = engine().application();
    // Android alone overrides this, so the desktop platforms use the "ios/" folder too.
    std::string platformFolder = "ios/";
    switch (app.platform) {
        case engine::Platform::Android:
            // No separator: a sibling folder named after the persistent folder plus "Resources".
            TmpDataPath = engine::uri::escapeUriString(app.persistentDataPath + "Resources/");
            LinkTmpDataPath = engine::uri::fileUrl(TmpDataPath);
            platformFolder = "android/";
            break;
        case engine::Platform::IPhonePlayer:
            // Here the slash makes a folder inside the persistent one: "/data/files" gives
            // "/data/files/Resources/", where Android gets "/data/filesResources/".
            TmpDataPath = engine::uri::escapeUriString(app.persistentDataPath + "/Resources/");
            LinkTmpDataPath = engine::uri::fileUrl(TmpDataPath);
            break;
        case engine::Platform::OSXPlayer:
            TmpDataPath = app.dataPath + "/Data/StreamingAssets/";
            LinkTmpDataPath = engine::uri::fileUrl(TmpDataPath);
            break;
        case engine::Platform::Other:
            TmpDataPath = app.dataPath + "/StreamingAssets/";
            LinkTmpDataPath = engine::uri::fileUrl(TmpDataPath);
            break;
    }
    // Appends in place, so awake must run once per object; a second run would end the address in
    // "ios/ios/".
    Linkdownload += platformFolder;
}

}  // namespace faunix
