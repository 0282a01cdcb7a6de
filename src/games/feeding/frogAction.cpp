/*
 * Turns a mosquito leaving the trigger volume into one catch. The shared count is both the index
 * of the next mosquito to hide and the value given to the animator, so the list order, not the
 * collider that left, decides which one disappears.
 */
#include "games/feeding/frogAction.h"

#include <string>

#include "games/feeding/MainData.h"
#include "platform/core/GameObject.h"
#include "platform/world/Animator.h"
#include "platform/world/Collider.h"

namespace faunix {

ENGINE_NO_ACTIONS(frogAction)

bool frogAction::ownCollidersOn() const {
    const engine::GameObject& own = gameObject();
    // Looks at this object's own components, not its children's; with no collider among them the
    // answer is true.
    for (std::size_t i = 0; i < own.componentCount(); ++i)
        if (auto* collider = dynamic_cast<const engine::Collider*>(&own.component(i)))
            if (!collider->isActiveAndEnabled()) return false;
    return true;
}

void frogAction::onTriggerExit(engine::Collider& other) {
    if (!other.gameObject().compareTag("mosquito")) return;
    if (!other.isActiveAndEnabled() || !ownCollidersOn()) return;
    if (MainData::frogAnimCount.get() > 4) return;
    const auto caught = static_cast<std::size_t>(MainData::frogAnimCount.get());
    if (caught >= mosquito.size())
        throw engine::IndexOutOfRange("frogAction: no mosquito " + std::to_string(caught) + " (" +
                                      std::to_string(mosquito.size()) + " set)");
    mosquito[caught].require().setActive(false);
    // Raised after the hiding: at count 2, mosquito[2] goes, then the animator gets 3.
    MainData::frogAnimCount += 1;
    anim.require().setInteger("mosquito", MainData::frogAnimCount.get());
}

}  // namespace faunix
