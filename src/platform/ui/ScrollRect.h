#pragma once
// ScrollRect: a view that scrolls its content rectangle by dragging.
//
// The content moves with the pointer along the enabled axes. Clamped keeps it covering the view
// (the viewport, else this object's own rectangle); Elastic lets it stretch past the edges while
// dragged and springs back afterwards; Unrestricted lets it go anywhere. With inertia the content
// glides on after a drag, slowing by decelerationRate per second. normalizedPosition is (0, 0)
// with the content at its left/bottom end and (1, 1) at its right/top end. Linked scroll bars
// follow the content and move it when they are changed.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component {
    ENGINE_COMPONENT(ScrollRect)

public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vector2 velocity;  // pixels per second
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Event<ScrollRect, Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float position);
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float position);
    bool dragging() const { return isDragging; }
    void stopMovement() { velocity = {}; }

    bool receivesPointerEvents() const override { return true; }
    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    Rect viewBounds() const;
    Rect contentBounds() const;  // grown to the view's size when smaller
    float normalized(int axis) const;
    void setNormalized(int axis, float position);
    Vector2 offsetFor(Vector2 delta) const;  // the move that brings the content back in bounds
    void moveContent(Vector2 delta);
    void updateScrollbars();

    bool isDragging = false;
    Vector2 pointerStart;
    Vector2 contentStart;
    Vector2 previousPosition;
    bool hasPrevious = false;
};

}  // namespace engine
