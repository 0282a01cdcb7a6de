#pragma once
// openSidebar: the slide-in side bar, driven by the animator bool "openBar" on its own object.
//
//   start         current = this; takes the object's animator; the bar starts closed.
//   OpenSideBar   flips openBar and hands the new value to the animator and to
//                 MainDataAnimal::current->viewData.
//   Disabled      closes the bar (openBar and the animator's "openBar" false).

#include "catalogue/SideBarToggle.h"
#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
}

namespace faunix {

class openSidebar : public SideBarToggle {
    ENGINE_COMPONENT(openSidebar)

public:
    // The instance that started last; empty once its scene is gone.
    static engine::ClassInstance<openSidebar> current;

    engine::Ref<engine::Animator> anims;  // openBar is SideBarToggle's

    void start() override;

    void OpenSideBar();
    void Disabled();
};

}  // namespace faunix
