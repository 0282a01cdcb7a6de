/*
 * Each enabling switches the listed objects off; nothing here switches them on again afterwards.
 */
#include "tracking/onenabledependency.h"

#include "platform/core/GameObject.h"

namespace faunix {

ENGINE_NO_ACTIONS(onenabledependency)

void onenabledependency::onEnable() {
    for (const engine::Ref<engine::GameObject>& covered : obj)
        if (engine::GameObject* o = covered.get()) o->setActive(false);
}

}  // namespace faunix
