#pragma once
// RectTransform: the rectangle of an interface object, placed inside its parent's rectangle.
//
//   anchors      anchorMin/anchorMax are fractions of the parent's rectangle; equal anchors pin the
//                object to a point, different ones stretch it with the parent.
//   size         the anchors' span plus sizeDelta.
//   pivot        the point of the object (fractions of its own size) that anchoredPosition places,
//                measured from the pivot-weighted point between the anchors.
//
// Positions are derived from these fields only; the object's Transform contributes its localScale
// (x and y), not its position. Use localPosition()/position() here to place interface objects the
// way a transform would (local: the pivot relative to the parent's pivot; world: screen pixels).
// A root Canvas's own RectTransform is driven by the canvas: it always fills the screen.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class GameObject;
struct RectFrame;

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)

public:
    Vector2 anchorMin{.5f, .5f};
    Vector2 anchorMax{.5f, .5f};
    Vector2 pivot{.5f, .5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The local rectangle, relative to the pivot (x = -pivot.x * width), in canvas units.
    Rect rect() const;
    // The rectangle on the screen in pixels, origin bottom left.
    Rect screenRect() const;

    // The pivot relative to the parent's pivot, in the parent's units (z is always 0).
    Vector3 localPosition() const;
    void setLocalPosition(Vector3 local);
    // The pivot in screen pixels (z is always 0).
    Vector3 position() const;
    // The same, given the frame of this object's parent (rectFrame(parent)): for many siblings at
    // once without walking up the tree for each.
    Vector3 positionIn(const RectFrame& parentFrame) const;
    void setPosition(Vector3 screen);
};

// An object's interface frame: its local rectangle and the mapping from its local units to screen
// pixels (screen = origin + scale * local). An object without a RectTransform shares its parent's
// frame; one outside any canvas is placed in the screen (one unit per pixel).
struct RectFrame {
    Rect rect;
    Vector2 origin;
    Vector2 scale{1, 1};

    Rect toScreen(const Rect& local) const;
};
RectFrame rectFrame(const GameObject& object);
// The frame of an object below a canvas, from its parent's frame (what rectFrame gives when the
// parent's frame is `parent`): lets a walk down the tree place each object in constant time.
RectFrame childFrame(const GameObject& object, const RectFrame& parent);

}  // namespace engine
