#include "shell/OpenARMenu.h"

#include "audio/PlayAudio.h"
#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/ImageTargetTracker.h"
#include "platform/Scrollbar.h"

namespace faunix {

ENGINE_ACTIONS(OpenARMenu, Clickue)

void OpenARMenu::Clickue() {
    auto show = [this](std::size_t slot, bool active) {
        if (slot < menu.size() && menu[slot]) menu[slot]->setActive(active);
    };
    for (std::size_t slot : {0, 2, 3, 4}) show(slot, true);
    for (std::size_t slot : {1, 6}) show(slot, false);

    MainDataAnimal& data = *MainDataAnimal::current;
    data.viewData = false;

    PlayAudio::mPlayAudio->DelayStop();
    voiceover_Module_Script::Instance->AS->setEnabled(false);

    Scrollval->setValue(0);

    if (data.imageTargetFrameFilter) data.imageTargetFrameFilter->setTrackerEnabled(true);

    onCloseLibrary.raise();
}

}  // namespace faunix
