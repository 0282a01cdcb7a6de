#pragma once
// EventSystem: the interface's pointer. engine.service<EventSystem>() (a root Canvas starts it).
//
//   raycastAll(point)   the interface objects under a screen point, front-most first: objects with
//                       an enabled Image, RawImage or Text that is a ray cast target, on active objects under
//                       an enabled Canvas, inside every Mask above them and not below a CanvasGroup
//                       that lets rays through. Canvases with a higher sortingOrder come first; within
//                       one, later objects in the hierarchy are in front.
//   isPointerOverUI     whether the mouse (-1) or finger `pointerId` is over such an object.
//
// In each interface pass the pointer (finger 0, else the mouse's left button) is routed: a press
// goes to the first object, from the front-most hit upwards, with a component whose
// receivesPointerEvents() is true (onPointerDown); a release goes to the pressed object
// (onPointerUp) and, over the same object, clicks it (onPointerClick). Moving a held pointer by
// dragThreshold pixels starts a drag of the first such object from the hit upwards that is not a
// click-only control (onBeginDrag, onDrag each frame it moves); a drag cancels the click of a
// different pressed object. On release the first object from the hit upwards that takes drops
// (Component::receivesDrops) gets onDrop (with `dragged` set), then the dragged object gets
// onEndDrag. Every handler is guarded in its component's name.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;

// Mixed into controls that take presses and clicks only (Button, Toggle): a drag or drop that
// starts on them goes on to the first receiver above them (a scroll view, a draggable card).
class ClickOnlyControl {
public:
    virtual ~ClickOnlyControl() = default;
};

class EventSystem : public EngineSystem {
public:
    explicit EventSystem(Engine& owner) : engine(owner) {}

    std::vector<GameObject*> raycastAll(Vector2 screen) const;
    bool isPointerOverUI(int pointerId = -1) const;
    // Whether any interface object is under the point (as raycastAll(point) is not empty), found
    // without gathering the hits: cheap enough for every frame.
    bool hitsAnything(Vector2 screen) const;

    // Sends a press, release and click to the object as a tap on it would (to the first receiver
    // from the object upwards). False when nothing there receives pointer events.
    bool click(GameObject& object);

    // The first object, from `hit` upwards, with an enabled component that receives pointer events
    // (for drags and drops: one that is not a click-only control); nullptr when none.
    static GameObject* receiverFrom(GameObject* hit, bool forDrag = false);
    // The first object, from `hit` upwards, with an enabled component that takes drops.
    static GameObject* dropReceiverFrom(GameObject* hit);

    // The object the pointer is pressing / dragging now.
    GameObject* pressedObject() const { return pointer.pressed.get(); }
    GameObject* draggedObject() const { return pointer.dragging ? pointer.dragTarget.get() : nullptr; }

    float dragThreshold = 10;  // pixels

    void interfacePass() override;
    void sceneChanged() override { pointer = {}; }

private:
    struct PointerState {
        bool active = false;
        bool dragging = false;
        bool eligibleForClick = false;
        int pointerId = -1;
        Vector2 pressPosition;
        Vector2 lastPosition;
        Ref<GameObject> pressed;
        Ref<GameObject> dragTarget;
    };

    PointerEvent eventAt(Vector2 position, Vector2 delta) const;
    void deliver(GameObject* target, void (Component::*hook)(const PointerEvent&), const char* where,
                 const PointerEvent& event);
    void press(Vector2 position, int pointerId);
    void move(Vector2 position);
    void release(Vector2 position);
    GameObject* frontHit(Vector2 position) const;

    Engine& engine;
    PointerState pointer;
};

}  // namespace engine
