#pragma once
// InformationMenu: the animal list of the library view.
//
//   Click(obj)   a list cell was tapped. Tapping the selected animal again while nothing is being
//                read out does nothing. Otherwise: the pending read-out is cancelled and the
//                voice-over stopped; obj's name becomes the selection (MD->animalSelected, and
//                MD->selection = the last catalogue index with that Name among the first
//                animalname.size()); only the tapped cell shows its first child (none of them in
//                Japanese); voiceOver() follows 1 s later; the choice is reported to analytics.
//   voiceOver()  the AR screen makes way for the library view (MD->makeWayForLibrary), the list
//                marker moves to the selection and the catalogue's SelectItem starts.

#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

namespace faunix {

class MainDataAnimal;

class InformationMenu : public engine::Component {
    ENGINE_COMPONENT(InformationMenu)

public:
    static constexpr float voiceOverDelay = 1.0f;

    engine::Ref<MainDataAnimal> MD;
    std::vector<engine::Ref<engine::GameObject>> m_ChildBtn;  // the first child of each list cell

    void Click(const engine::Ref<engine::GameObject>& obj);
    void voiceOver();
};

}  // namespace faunix
