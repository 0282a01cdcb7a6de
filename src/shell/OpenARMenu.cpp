/*
 * Returns from the library's animal view to the camera view in a single pass over the panels, the
 * shared library flag, the sound, the list and card tracking. onCloseLibrary is raised last, so
 * its listeners find the view already switched.
 */
#include "shell/OpenARMenu.h"

#include "audio/PlayAudio.h"
#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Scrollbar.h"

namespace faunix {

ENGINE_ACTIONS(OpenARMenu, Clickue)

engine::GameObject* OpenARMenu::panelIfSet(BackSlot slot) const {
    return engine::slotIfSet(menu, static_cast<std::size_t>(slot));
}

void OpenARMenu::setPanel(BackSlot slot, engine::Ref<engine::GameObject> panel) {
    // The enum value is the list index: setting LibraryView, which is 6, on an empty list takes
    // seven entries.
    engine::setSlot(menu, static_cast<std::size_t>(slot), std::move(panel));
}

void OpenARMenu::Clickue() {
    auto show = [this](BackSlot slot, bool active) {
        if (engine::GameObject* panel = panelIfSet(slot)) panel->setActive(active);
    };
    for (BackSlot slot : {BackSlot::MenuBar, BackSlot::ToolsBar, BackSlot::InfoBar, BackSlot::AROverlay})
        show(slot, true);
    for (BackSlot slot : {BackSlot::AnimalControls, BackSlot::LibraryView}) show(slot, false);

    MainDataAnimal& data = *MainDataAnimal::current;
    data.viewData = false;

    PlayAudio::mPlayAudio->DelayStop();
    voiceover_Module_Script::Instance->AS->setEnabled(false);

    Scrollval->setValue(0);

    // The tracker is optional: without one, the call still goes on to raise the event.
    if (data.imageTargetFrameFilter) data.imageTargetFrameFilter->setTrackerEnabled(true);

    onCloseLibrary.raise();
}

}  // namespace faunix
