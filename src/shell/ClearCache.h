#pragma once
// ClearCache: the one-time wipe after a new build is installed.
//
// When created (awake), if _thisBuildNeedClearCache is on and the stored "AppVersion" is not this
// build's version text: clears the whole preference store, stores the version text under
// "AppVersion" and deletes the persistent data folder with everything in it, except the files of
// the preference store itself when they live there (they now hold the new "AppVersion"; deleting
// a database under its open connection would lose it and wipe again at every start).

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace faunix {

class AppsVersion;

class ClearCache : public engine::Component {
    ENGINE_COMPONENT(ClearCache)

public:
    static constexpr const char* PLAYPREF_APPVERSION = "AppVersion";

    engine::Ref<AppsVersion> _appVersion;   // the scene's AppsVersion (required when enabled)
    bool _thisBuildNeedClearCache = false;  // scene setting

    void awake() override;

private:
    void deletePersistentFolder();
};

}  // namespace faunix
