#pragma once
// LibraryMenu: the AR menu as the library view sees it. Opening an animal asks the menu to close
// its notices, overlays and tools panels; the menu owns them and closes them itself. The shell's
// ARMenu is the menu; it registers itself here as it registers itself as ARMenu::curr.

#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace faunix {

class LibraryMenu : public engine::Component {
public:
    // The menu started last; empty once its scene is gone.
    static inline engine::ClassInstance<LibraryMenu> current;

    virtual void closeForLibrary() = 0;
};

}  // namespace faunix
