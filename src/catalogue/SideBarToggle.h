#pragma once
// SideBarToggle: what the catalogue needs of the side bar's toggle, its open flag. The shell's
// openSidebar is the toggle; the catalogue, below the shell, reaches it through this base.

#include "platform/core/Component.h"

namespace faunix {

class SideBarToggle : public engine::Component {
public:
    bool openBar = false;  // the bar is open (its animator's "openBar" follows)
};

}  // namespace faunix
