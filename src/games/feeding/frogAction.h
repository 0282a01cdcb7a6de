#pragma once
// frogAction: the frog's catch, on the frog's model beside its trigger volume.
//
//   onTriggerExit(other)  a collider tagged "mosquito" that moved out of the volume: while
//                         MainData::frogAnimCount is 4 or less, mosquito[frogAnimCount] is hidden,
//                         the count goes up by one and the animator's integer "mosquito" follows
//                         it. At 5 nothing more happens: five catches per showing.
//
// An exit counts only while both colliders stay on. The engine also ends a contact when one of its
// colliders is switched off, deactivated or destroyed; such exits (the frog's own catch hiding a
// mosquito inside the volume, a frog or mosquito card lost) are not catches.
//
// `mosquito` needs at least five entries: a catch past its end fails, logged, and counts nothing.

#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
}  // namespace engine

namespace faunix {

class frogAction : public engine::Component {
    ENGINE_COMPONENT(frogAction)

public:
    std::vector<engine::Ref<engine::GameObject>> mosquito;  // in the order they disappear
    engine::Ref<engine::Animator> anim;

    void onTriggerExit(engine::Collider& other) override;

private:
    bool ownCollidersOn() const;
};

}  // namespace faunix
