#pragma once
// ClearPath: removes the sound folder that older builds kept under the persistent folder
// ("<persistent>/Resources/sound/"), once. Until the folder has existed and been removed, the check
// runs again at every start; afterwards "stInstall" holds "scinstall" and it never runs again.

#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace faunix {

class ClearPath : public engine::Component {
    ENGINE_COMPONENT(ClearPath)

public:
    std::string dir;        // the old sound folder (set at start)
    std::string stInstall;  // the stored marker, empty until the folder has been removed

    void start() override;

    static constexpr const char* stInstallKey = "stInstall";
    static constexpr const char* installedMarker = "scinstall";
};

}  // namespace faunix
