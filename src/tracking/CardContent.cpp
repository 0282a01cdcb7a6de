/*
 * Stateless helpers for card components: hooking a card to its image target, switching the visible
 * and touchable parts of a whole tree, and reading the voice-over loading state.
 */
#include "tracking/CardContent.h"

#include <string>

#include "audio/voiceover_Module_Script.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/GameObject.h"
#include "platform/world/Collider.h"
#include "platform/world/Renderer.h"

namespace faunix {

engine::ImageTarget& subscribeToTarget(engine::Component& card, std::function<void()> found,
                                       std::function<void()> lost) {
    engine::ImageTarget* target = card.getComponent<engine::ImageTarget>();
    // Checked before either handler is added, so a card that fails here is left with no
    // subscription.
    if (!target)
        throw engine::MissingReference(std::string(card.className()) + ": '" + card.gameObject().path() +
                                       "' has no ImageTarget");
    target->onTargetFound.add(card, std::move(found));
    target->onTargetLost.add(card, std::move(lost));
    return *target;
}

void switchCardContent(engine::GameObject& target, bool on) {
    target.forEachInTree([on](engine::GameObject& object) {
        for (std::size_t i = 0; i < object.componentCount(); ++i) {
            engine::Component& c = object.component(i);
            // Testing for the base classes catches every kind of renderer and collider. Other
            // components keep their state, and the objects' own active flags are not touched.
            if (dynamic_cast<engine::Renderer*>(&c) || dynamic_cast<engine::Collider*>(&c)) c.setEnabled(on);
        }
    });
}

bool voiceOverLoading() {
    const voiceover_Module_Script* voice = voiceover_Module_Script::Instance.get();
    // A loader that is itself active but sits below an inactive parent counts as not loading.
    return voice && voice->loader && voice->loader->activeInHierarchy();
}

}  // namespace faunix
