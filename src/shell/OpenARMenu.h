#pragma once
// OpenARMenu: back from the library's animal view to the camera view.
//
//   Clickue()   shows the menu bar, tools bar, info bar and AR overlay and hides the animal
//               controls and the library view (BackSlot; an unset entry is skipped);
//               ends library view (MainDataAnimal::current->viewData = false); stops the reading
//               and disables the voice-over's audio source; scrolls the list back to its start;
//               switches card tracking back on (the library switched it off); raises
//               onCloseLibrary.
// Without a PlayAudio or a voice-over module in the scene the call stops before the list and the
// tracker are reset (a logged scene error).

#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Scrollbar;
}  // namespace engine

namespace faunix {

// Slots of OpenARMenu::menu: what going back shows and hides. Slot 5 is not used.
enum class BackSlot : std::size_t {
    MenuBar = 0,         // shown
    AnimalControls = 1,  // hidden
    ToolsBar = 2,        // shown
    InfoBar = 3,         // shown
    AROverlay = 4,       // shown
    LibraryView = 6,     // hidden
};

class OpenARMenu : public engine::Component {
    ENGINE_COMPONENT(OpenARMenu)

public:
    std::vector<engine::Ref<engine::GameObject>> menu;  // by BackSlot
    engine::Ref<engine::Scrollbar> Scrollval;           // the library list's scroll bar
    engine::Event<OpenARMenu> onCloseLibrary;

    void Clickue();

    // The object in a slot, or nullptr when the scene has not set it.
    engine::GameObject* panelIfSet(BackSlot slot) const;
    // Puts an object in a slot (the list grows to hold it).
    void setPanel(BackSlot slot, engine::Ref<engine::GameObject> panel);
};

}  // namespace faunix
