/*
 * Moves a letter under the pointer and publishes it in the static itemBeingDragged, which
 * slot::onDrop reads. The begin step has to run first, because the end step compares the present
 * parent with the one saved there. A drop has to be handled before onEndDrag clears the shared
 * reference.
 */
#include "games/spelling/dragHendeler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace faunix {

ENGINE_NO_ACTIONS(dragHendeler)

engine::ClassInstance<engine::GameObject> dragHendeler::itemBeingDragged;

namespace {

engine::Vector3 positionOf(engine::GameObject& object) {
    if (auto* rect = object.getComponent<engine::RectTransform>()) return rect->position();
    return object.transform().position();
}

void moveTo(engine::GameObject& object, engine::Vector3 screen) {
    if (auto* rect = object.getComponent<engine::RectTransform>())
        rect->setPosition(screen);
    else
        object.transform().setPosition(screen);
}

void blockRays(engine::GameObject& object, bool block) {
    if (auto* group = object.getComponent<engine::CanvasGroup>()) group->blocksRaycasts = block;
}

}  // namespace

void dragHendeler::onBeginDrag(const engine::PointerEvent&) {
    tet = 0;
    itemBeingDragged = gameObject();
    startPosition = positionOf(gameObject());
    startParent = gameObject().parent();
    blockRays(gameObject(), false);
}

void dragHendeler::onDrag(const engine::PointerEvent& event) {
    ++tet;
    moveTo(gameObject(), {event.position.x, event.position.y, 0});
}

void dragHendeler::onEndDrag(const engine::PointerEvent&) {
    log().info("gagal");
    itemBeingDragged = nullptr;
    blockRays(gameObject(), true);
    // A slot that took the letter has changed its parent, so the old position must not overwrite
    // the new place. A letter dropped on its own slot keeps its parent and returns to
    // startPosition.
    if (gameObject().parent() == startParent.get()) moveTo(gameObject(), startPosition);
}

}  // namespace faunix
