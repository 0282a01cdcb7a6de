/*
 * Turns the pointer's position and button state into events on interface objects. Each pass takes
 * the input and runs press, move or release, which share one pointer record holding the press
 * target, the drag target and the last position. Targets are found in two steps: a walk of the
 * object tree collects what lies under the point, front first, and then the parents of the front
 * object are searched for a component that takes the event. Delivery goes to the matching active
 * components of that one object, each call guarded by the engine. A click made by code takes the
 * same delivery path with a temporary pointer record.
 */
#include "platform/EventSystem.h"

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Mask.h"
#include "platform/RawImage.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"

namespace engine {

namespace {

struct Hit {
    int sortingOrder;
    std::size_t sequence;  // hierarchy order: later is in front
    GameObject* object;
};

bool isRayTarget(const GameObject& object) {
    for (const Image* image : object.getComponents<Image>())
        if (image->enabled() && image->raycastTarget) return true;
    for (const Text* text : object.getComponents<Text>())
        if (text->enabled() && text->raycastTarget) return true;
    for (const RawImage* picture : object.getComponents<RawImage>())
        if (picture->enabled() && picture->raycastTarget) return true;
    return false;
}

bool hasEnabledMask(const GameObject& object) {
    for (const Mask* mask : object.getComponents<Mask>())
        if (mask->enabled()) return true;
    return false;
}

// Walks the tree parents first and numbers the hits as it goes, so a child ranks in front of its
// parent and a later sibling in front of an earlier one.
struct RayWalk {
    Vector2 point;
    std::vector<Hit> hits;
    std::size_t sequence = 0;

    void visit(GameObject& object, bool inCanvas, int sortingOrder) {
        if (!object.activeInHierarchy()) return;
        if (const Canvas* canvas = object.getComponent<Canvas>()) {
            // A disabled canvas hides its whole subtree from hits, including any canvases nested
            // in it.
            if (!canvas->enabled()) return;
            // Only the outermost canvas sets the order; a nested one keeps its root's value.
            if (!inCanvas) sortingOrder = canvas->sortingOrder;
            inCanvas = true;
        }
        for (const CanvasGroup* group : object.getComponents<CanvasGroup>())
            if (group->enabled() && !group->blocksRaycasts) return;
        if (inCanvas) {
            const bool target = isRayTarget(object);
            const bool mask = hasEnabledMask(object);
            if (target || mask) {
                const RectFrame frame = rectFrame(object);
                const bool inside = frame.toScreen(frame.rect).contains(point);
                // Leaves the mask object and all its children out, while the caller goes on with
                // the siblings.
                if (mask && !inside) return;  // clipped: nothing below can be hit here
                if (target && inside) hits.push_back({sortingOrder, sequence++, &object});
            }
        }
        for (std::size_t i = 0; i < object.childCount(); ++i) visit(object.child(i), inCanvas, sortingOrder);
    }
};

}  // namespace

std::vector<GameObject*> EventSystem::raycastAll(Vector2 screen) const {
    RayWalk walk{screen, {}};
    for (GameObject* root : engine.roots()) walk.visit(*root, false, 0);
    // Sequence numbers are unique within a walk, so no two hits compare equal and the unstable
    // sort still gives a fixed order.
    std::sort(walk.hits.begin(), walk.hits.end(), [](const Hit& a, const Hit& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder > b.sortingOrder : a.sequence > b.sequence;
    });
    std::vector<GameObject*> objects;
    objects.reserve(walk.hits.size());
    for (const Hit& hit : walk.hits) objects.push_back(hit.object);
    return objects;
}

GameObject* EventSystem::frontHit(Vector2 position) const {
    const std::vector<GameObject*> hits = raycastAll(position);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::isPointerOverUI(int pointerId) const {
    const Input& input = engine.input();
    // A negative id means the mouse. Other ids must belong to a current touch, otherwise the
    // answer is false.
    if (pointerId < 0) return frontHit(input.mousePosition()) != nullptr;
    for (const Touch& touch : input.allTouches())
        if (touch.fingerId == pointerId) return frontHit(touch.position) != nullptr;
    return false;
}

// Components are visited by index, without a copy of the list: a pointer event costs no heap
// allocation. A component added by a handler is visited too; one being destroyed is no longer on.
GameObject* EventSystem::receiverFrom(GameObject* hit, bool forDrag) {
    // The nearest object wins, starting with the hit itself, so a label inside a button leads to
    // the button. For drags, click-only controls are passed over, which lets a drag that begins on
    // one reach a draggable parent.
    for (GameObject* o = hit; o; o = o->parent())
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            const Component& c = o->component(i);
            if (c.receivesPointerEvents() && c.isActiveAndEnabled() &&
                !(forDrag && dynamic_cast<const ClickOnlyControl*>(&c)))
                return o;
        }
    return nullptr;
}

GameObject* EventSystem::dropReceiverFrom(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            const Component& c = o->component(i);
            if (c.receivesDrops() && c.isActiveAndEnabled()) return o;
        }
    return nullptr;
}

PointerEvent EventSystem::eventAt(Vector2 position, Vector2 delta) const {
    PointerEvent event;
    event.position = position;
    event.delta = delta;
    event.pressPosition = pointer.pressPosition;
    event.pointerId = pointer.pointerId;
    event.pressed = pointer.pressed;
    // The dragged object is filled in only once the drag has begun; before that, a drag target is
    // merely a candidate.
    if (pointer.dragging) event.dragged = pointer.dragTarget;
    return event;
}

void EventSystem::deliver(GameObject* target, void (Component::*hook)(const PointerEvent&), const char* where,
                          const PointerEvent& event) {
    if (!target) return;
    // A handler may destroy the target, so the reference is tested before each further component
    // is touched.
    const Ref<GameObject> alive(target);
    for (std::size_t i = 0; alive && i < target->componentCount(); ++i) {
        Component& c = target->component(i);
        // A drop reaches a component only if it accepts both pointer events and drops.
        if (c.receivesPointerEvents() && c.isActiveAndEnabled())
            if (hook != &Component::onDrop || c.receivesDrops()) engine.guard(c, where, [&] { (c.*hook)(event); });
    }
}

// Sends down, up and click to the nearest receiver at or above the object, without a hit test, so
// an object covered by another can still be clicked. Returns false when nobody up the parent chain
// takes pointer events.
bool EventSystem::click(GameObject& object) {
    GameObject* target = receiverFrom(&object);
    if (!target) return false;
    Vector2 at;
    if (object.getComponent<RectTransform>()) {
        const RectFrame frame = rectFrame(object);
        at = frame.toScreen(frame.rect).center();
    }
    // The real pointer state is set aside and restored, so a click made by code during a press or
    // drag does not end it.
    const PointerState saved = pointer;
    pointer = {};
    pointer.pointerId = 0;
    pointer.pressPosition = at;
    pointer.pressed = target;
    const PointerEvent event = eventAt(at, {});
    deliver(target, &Component::onPointerDown, "onPointerDown", event);
    deliver(target, &Component::onPointerUp, "onPointerUp", event);
    deliver(target, &Component::onPointerClick, "onPointerClick", event);
    pointer = saved;
    return true;
}

void EventSystem::interfacePass() {
    const Input& input = engine.input();
    const bool down = input.getMouseButtonDown(0);
    const bool up = input.getMouseButtonUp(0);
    if (!down && !up && !pointer.active) return;
    int pointerId = -1;
    // Finger 0 is handled as the main pointer; without it the id stays -1, for the mouse.
    for (const Touch& touch : input.allTouches())
        if (touch.fingerId == 0) pointerId = 0;
    const Vector2 position = input.mousePosition();
    if (down) {
        // The old press is closed at its last known position, so its receiver gets the up event,
        // and any drag its end, before the new press overwrites the state.
        if (pointer.active) release(pointer.lastPosition);  // a release we never saw
        press(position, pointerId);
    } else if (pointer.active) {
        // Moving before releasing lets a drag begin even when the pointer travels and lifts within
        // one frame.
        move(position);
        if (up) release(position);
    }
}

void EventSystem::press(Vector2 position, int pointerId) {
    GameObject* hit = frontHit(position);
    pointer = {};
    pointer.active = true;
    pointer.eligibleForClick = true;
    pointer.pointerId = pointerId;
    pointer.pressPosition = position;
    pointer.lastPosition = position;
    pointer.pressed = receiverFrom(hit);
    // Found separately from the press target, as the two differ when a click-only control sits
    // inside something draggable.
    pointer.dragTarget = receiverFrom(hit, true);
    deliver(pointer.pressed.get(), &Component::onPointerDown, "onPointerDown", eventAt(position, {}));
}

void EventSystem::move(Vector2 position) {
    const Vector2 delta = position - pointer.lastPosition;
    // Squared lengths are compared to avoid a square root. With a threshold of 10, a distance of
    // (6, 8) gives 36 + 64 = 100 and starts the drag.
    if (!pointer.dragging && pointer.dragTarget &&
        (position - pointer.pressPosition).sqrMagnitude() >= dragThreshold * dragThreshold) {
        pointer.dragging = true;
        deliver(pointer.dragTarget.get(), &Component::onBeginDrag, "onBeginDrag", eventAt(position, delta));
    }
    if (pointer.dragging && delta != Vector2{}) {
        // When the drag belongs to another object, the pressed one gets its up event early and
        // loses its click. If both are the same object, it stays pressed and can still be clicked
        // on release.
        if (pointer.pressed && pointer.pressed.get() != pointer.dragTarget.get()) {
            deliver(pointer.pressed.get(), &Component::onPointerUp, "onPointerUp", eventAt(position, delta));
            pointer.pressed.reset();
            pointer.eligibleForClick = false;
        }
        deliver(pointer.dragTarget.get(), &Component::onDrag, "onDrag", eventAt(position, delta));
    }
    pointer.lastPosition = position;
}

void EventSystem::release(Vector2 position) {
    GameObject* hit = frontHit(position);
    const PointerEvent event = eventAt(position, {});
    GameObject* pressed = pointer.pressed.get();
    deliver(pressed, &Component::onPointerUp, "onPointerUp", event);
    // The press target is tested again because the onPointerUp handler may have destroyed it. A
    // click also needs the release to lead to the same receiver as the press.
    if (pressed && pointer.eligibleForClick && pointer.pressed && receiverFrom(hit) == pressed)
        deliver(pressed, &Component::onPointerClick, "onPointerClick", event);
    if (pointer.dragging) {
        // The drop comes before the end of the drag, so the receiver acts before the dragged
        // object's onEndDrag handler runs.
        deliver(dropReceiverFrom(hit), &Component::onDrop, "onDrop", event);
        deliver(pointer.dragTarget.get(), &Component::onEndDrag, "onEndDrag", event);
    }
    // Clearing the record makes the pointer inactive, so later passes do nothing until the next
    // press.
    pointer = {};
}

}  // namespace engine
