/*
 * Turns the primary button and the pointer's position into events on interface objects.
 * interfacePass reads the input and drives press, move and release, which share the `pointer`
 * state from button down to button up. press and release ask frontHit for the object in front,
 * walk up from it to one that takes the event, and pass that to deliver, which calls the hook on
 * the object's components. click skips the ray cast and sends down, up and click to a given
 * object's receiver, using a temporary pointer state.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

// A graphic that takes rays: an enabled Image, Text or RawImage with raycastTarget set.
bool takesRays(const Component& c) {
    if (const Image* image = c.as<Image>()) return image->raycastTarget;
    if (const Text* text = c.as<Text>()) return text->raycastTarget;
    if (const RawImage* picture = c.as<RawImage>()) return picture->raycastTarget;
    return false;
}

bool insideOnScreen(const GameObject& object, Vector2 point) {
    const RectFrame frame = rectFrame(object);
    return frame.toScreen(frame.rect).contains(point);
}

struct Hit {
    int sortingOrder = 0;
    std::vector<std::size_t> order;  // root index, then sibling indices down to the object
    GameObject* object = nullptr;
};

// Whether a ray at `point` reaches `target` (a ray-cast graphic's object under the point), and
// the sorting order of its outermost canvas. Walks up from the target: every canvas above must
// be enabled, no canvas group may let rays through, and every enabled mask at or below the
// outermost canvas must hold the point.
bool reaches(const GameObject& target, Vector2 point, int& sortingOrder) {
    const GameObject* outermost = nullptr;
    for (const GameObject* o = &target; o; o = o->parent()) {
        if (const Canvas* canvas = o->getComponent<Canvas>()) {
            if (!canvas->enabled()) return false;
            outermost = o;
            // Overwritten at each canvas on the way up, so the outermost one's order is what
            // remains; a nested canvas's own value has no effect on hits.
            sortingOrder = canvas->sortingOrder;
        }
        if (o->anyComponent<CanvasGroup>([](const CanvasGroup& g) { return g.enabled() && !g.blocksRaycasts; }))
            return false;
    }
    if (!outermost) return false;
    // A second walk, because masks count only up to the outermost canvas, which is known only
    // after the first. The target's own mask is skipped. The loop needs no null check: `outermost`
    // was found on this same parent chain.
    for (const GameObject* o = &target;; o = o->parent()) {
        if (o != &target && o->anyComponent<Mask>([](const Mask& m) { return m.enabled(); }) &&
            !insideOnScreen(*o, point))
            return false;
        if (o == outermost) return true;
    }
}

}  // namespace

std::vector<GameObject*> EventSystem::raycastAll(Vector2 screen) const {
    // Only the graphics that take rays are looked at, not every object under every canvas.
    std::vector<Hit> hits;
    for (Component* c : engine.liveComponents()) {
        if (!c || !takesRays(*c)) continue;
        GameObject& object = c->gameObject();
        bool seen = false;
        // An object may carry several graphics that take rays; it is listed once.
        for (const Hit& hit : hits) seen = seen || hit.object == &object;
        if (seen || !insideOnScreen(object, screen)) continue;
        Hit hit;
        hit.object = &object;
        if (reaches(object, screen, hit.sortingOrder)) hits.push_back(std::move(hit));
    }
    if (hits.empty()) return {};

    // Hierarchy order: later objects (in a walk of the roots, parents first) are in front.
    const std::vector<GameObject*> roots = engine.roots();
    for (Hit& hit : hits) {
        // Collected from the object up to its root, then reversed so that comparison starts at the
        // root. A root that is not in `roots` gets the index roots.size(), which puts it after the
        // listed ones.
        for (const GameObject* o = hit.object; o; o = o->parent())
            hit.order.push_back(
                o->parent() ? o->siblingIndex()
                            : static_cast<std::size_t>(std::find(roots.begin(), roots.end(), o) - roots.begin()));
        std::reverse(hit.order.begin(), hit.order.end());
    }
    // Front first, as frontHit relies on. Paths compare element by element: {0, 2, 1} is in front
    // of {0, 2}, and both are in front of {0, 1, 5}. So a child covers its parent, and a later
    // sibling covers an earlier one's whole subtree.
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder > b.sortingOrder : a.order > b.order;
    });
    std::vector<GameObject*> objects;
    objects.reserve(hits.size());
    for (const Hit& hit : hits) objects.push_back(hit.object);
    return objects;
}

// Same tests as raycastAll, but it stops at the first hit: which object is in front doesn't matter
// here, so nothing is collected or sorted.
bool EventSystem::hitsAnything(Vector2 screen) const {
    for (Component* c : engine.liveComponents()) {
        if (!c || !takesRays(*c)) continue;
        int sortingOrder = 0;
        if (insideOnScreen(c->gameObject(), screen) && reaches(c->gameObject(), screen, sortingOrder)) return true;
    }
    return false;
}

GameObject* EventSystem::frontHit(Vector2 position) const {
    const std::vector<GameObject*> hits = raycastAll(position);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::isPointerOverUI(int pointerId) const {
    const Input& input = engine.input();
    // A negative id stands for the mouse; other ids are looked up among the touches, and an
    // unknown one is over nothing.
    if (pointerId < 0) return frontHit(input.mousePosition()) != nullptr;
    for (const Touch& touch : input.allTouches())
        if (touch.fingerId == pointerId) return frontHit(touch.position) != nullptr;
    return false;
}

// Components are visited by index, without a copy of the list: a pointer event costs no heap
// allocation. A component added by a handler is visited too; one being destroyed is no longer on.
GameObject* EventSystem::receiverFrom(GameObject* hit, bool forDrag) {
    for (GameObject* o = hit; o; o = o->parent())
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            const Component& c = o->component(i);
            // For drags, click-only components are passed over one by one, so a press on a button
            // can have the button as `pressed` and an object above it as `dragTarget`. An object
            // with another receiving component beside its button still qualifies.
            if (c.receivesPointerEvents() && c.isActiveAndEnabled() && !(forDrag && c.as<ClickOnlyControl>())) return o;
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

// Reads the shared `pointer` state, so callers must update that first. `dragged` is filled in only
// once a drag has begun.
PointerEvent EventSystem::eventAt(Vector2 position, Vector2 delta) const {
    PointerEvent event;
    event.position = position;
    event.delta = delta;
    event.pressPosition = pointer.pressPosition;
    event.pointerId = pointer.pointerId;
    event.pressed = pointer.pressed;
    if (pointer.dragging) event.dragged = pointer.dragTarget;
    return event;
}

void EventSystem::deliver(GameObject* target, void (Component::*hook)(const PointerEvent&), const char* where,
                          const PointerEvent& event) {
    if (!target) return;
    // A handler may destroy the target, so the reference is tested before each look at its
    // component list.
    const Ref<GameObject> alive(target);
    for (std::size_t i = 0; alive && i < target->componentCount(); ++i) {
        Component& c = target->component(i);
        // Checked just before each call, so a component switched off by an earlier handler no
        // longer gets this event.
        if (c.receivesPointerEvents() && c.isActiveAndEnabled())
            if (hook != &Component::onDrop || c.receivesDrops()) engine.guard(c, where, [&] { (c.*hook)(event); });
    }
}

bool EventSystem::click(GameObject& object) {
    GameObject* target = receiverFrom(&object);
    if (!target) return false;
    Vector2 at;
    if (object.getComponent<RectTransform>()) {
        const RectFrame frame = rectFrame(object);
        at = frame.toScreen(frame.rect).center();
    }
    // The real pointer's state is put aside and restored afterwards, so a click made from code in
    // the middle of a press or drag doesn't end it.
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
    // Without a press in progress, plain movement raises no events and costs no ray cast.
    if (!down && !up && !pointer.active) return;
    int pointerId = -1;
    for (const Touch& touch : input.allTouches())
        if (touch.fingerId == 0) pointerId = 0;
    const Vector2 position = input.mousePosition();
    if (down) {
        if (pointer.active) release(pointer.lastPosition);  // a release we never saw
        press(position, pointerId);
    } else if (pointer.active) {
        // Moving comes before releasing, so the last stretch of movement can still start or
        // continue a drag before the button's release ends it.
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
    // Both receivers are settled here for the whole gesture; later movement over other objects
    // doesn't change who gets the drag. `pressed` must be set before eventAt copies it into the
    // event.
    pointer.pressed = receiverFrom(hit);
    pointer.dragTarget = receiverFrom(hit, true);
    deliver(pointer.pressed.get(), &Component::onPointerDown, "onPointerDown", eventAt(position, {}));
}

void EventSystem::move(Vector2 position) {
    const Vector2 delta = position - pointer.lastPosition;
    // Distance is measured from the press position, so slow movement adds up over several passes.
    // Squares are compared to avoid a root: with a threshold of 10, a pointer 6 across and 8 up
    // gives 36 + 64 = 100 and starts the drag.
    if (!pointer.dragging && pointer.dragTarget &&
        (position - pointer.pressPosition).sqrMagnitude() >= dragThreshold * dragThreshold) {
        pointer.dragging = true;
        deliver(pointer.dragTarget.get(), &Component::onBeginDrag, "onBeginDrag", eventAt(position, delta));
    }
    if (pointer.dragging && delta != Vector2{}) {
        // When the drag belongs to another object, the pressed one gets its onPointerUp now and
        // loses its click. Clearing `pressed` keeps release from sending a second one. If both are
        // the same object, it stays pressed and may still be clicked.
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
    // `pointer.pressed` is tested again because the onPointerUp handler may have destroyed the
    // object. The click also needs the release to land on the same receiver as the press.
    if (pressed && pointer.eligibleForClick && pointer.pressed && receiverFrom(hit) == pressed)
        deliver(pressed, &Component::onPointerClick, "onPointerClick", event);
    if (pointer.dragging) {
        // The drop comes before the end of the drag, so the drop receiver acts before the dragged
        // object's onEndDrag handlers run.
        deliver(dropReceiverFrom(hit), &Component::onDrop, "onDrop", event);
        deliver(pointer.dragTarget.get(), &Component::onEndDrag, "onEndDrag", event);
    }
    // Ends the gesture: interfacePass then ignores movement until the next button down.
    pointer = {};
}

}  // namespace engine
