#pragma once
// OpenARMenu: back from the library's animal view to the camera view.
//
//   Clickue()   shows menu 0, 2, 3 and 4 and hides menu 1 and 6 (an unset entry is skipped);
//               ends library view (MainDataAnimal::current->viewData = false); stops the reading
//               and disables the voice-over's audio source; scrolls the list back to its start;
//               switches card tracking back on (the library switched it off); raises
//               onCloseLibrary.
// Without a PlayAudio or a voice-over module in the scene the call stops before the list and the
// tracker are reset (a logged scene error).

#include <vector>

#include "platform/Actions.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace engine {
class GameObject;
class Scrollbar;
}  // namespace engine

namespace faunix {

class OpenARMenu : public engine::Component {
    ENGINE_COMPONENT(OpenARMenu)

public:
    std::vector<engine::Ref<engine::GameObject>> menu;
    engine::Ref<engine::Scrollbar> Scrollval;  // the library list's scroll bar
    engine::Event<> onCloseLibrary;

    void Clickue();
};

}  // namespace faunix
