/*
 * Toggles the side bar by flipping one flag and passing it to the catalogue and the animator.
 * start must have run before either action, because it fetches the animator they both use.
 */
#include "shell/openSidebar.h"

#include "catalogue/MainDataAnimal.h"
#include "platform/core/GameObject.h"
#include "platform/world/Animator.h"

namespace faunix {

ENGINE_ACTIONS(openSidebar, OpenSideBar, Disabled)

engine::ClassInstance<openSidebar> openSidebar::current;

void openSidebar::start() {
    current = *this;
    anims = getComponent<engine::Animator>();
    openBar = false;
}

void openSidebar::OpenSideBar() {
    openBar = !openBar;
    MainDataAnimal::current->viewData = openBar;
    anims->setBool("openBar", openBar);
}

void openSidebar::Disabled() {
    openBar = false;
    anims->setBool("openBar", false);
}

}  // namespace faunix
