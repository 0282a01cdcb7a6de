/*
 * Takes the letter that dragHendeler publishes, puts it under this slot and tells a listener
 * further up the tree.
 */
#include "games/spelling/slot.h"

#include "games/spelling/IHasChanged.h"
#include "games/spelling/dragHendeler.h"
#include "games/spelling/placePiece.h"
#include "platform/core/GameObject.h"

namespace faunix {

ENGINE_NO_ACTIONS(slot)

engine::GameObject* slot::item() const { return gameObject().childCount() > 0 ? &gameObject().child(0) : nullptr; }

void slot::onDrop(const engine::PointerEvent&) {
    if (emptySlot) return;
    engine::GameObject* dragged = dragHendeler::itemBeingDragged.get();
    if (!dragged) return;  // a drag begun on an empty slot carries no letter
    // The held letter has to go first, while dragged->parent() still names the old place; after
    // the next call it names this slot.
    if (engine::GameObject* held = item(); held && held != dragged) placePiece(*held, dragged->parent());
    placePiece(*dragged, &gameObject());
    for (engine::GameObject* above = gameObject().parent(); above; above = above->parent())
        for (IHasChanged* listener : above->getComponents<IHasChanged>()) {
            // Returning here limits the notice to one listener per drop.
            listener->HasChanged();
            return;
        }
}

}  // namespace faunix
