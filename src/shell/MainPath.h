#pragma once
// MainPath: the folders and addresses of downloaded content for this platform.
//
//   Linkdownload     the content service's asset folder: the scene's base address (ending in a
//                    slash) with the platform folder ("android/" or "ios/") appended on creation.
//   TmpDataPath      the local folder where downloaded asset bundles are written and looked for.
//   LinkTmpDataPath  the same folder as an address for the web-request loader.
//
// All three are valid from the moment the object is created (awake); the last MainPath created
// is CurrentPath.

#include <string>

#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"

namespace faunix {

class MainPath : public engine::Component {
    ENGINE_COMPONENT(MainPath)

public:
    // The instance created last; empty once its scene is gone.
    static engine::ClassInstance<MainPath> CurrentPath;

    std::string Linkdownload;  // scene setting: the base address, ending in a slash
    std::string TmpDataPath;
    std::string LinkTmpDataPath;

    void awake() override;
};

}  // namespace faunix
