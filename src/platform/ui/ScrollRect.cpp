/*
 * Moves a content rectangle under a view by dragging, gliding, springing back and scroll bars.
 * Drag events place the content straight away, and lateUpdate measures the drag's speed, then
 * after release uses that velocity to glide or pulls the content back in bounds. Both rely on
 * offsetFor, which tells how far a planned move would leave the content outside the view. All
 * distances are screen pixels, and moveContent turns them into a new anchoredPosition through
 * RectTransform. Without content the methods do nothing or return zero.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace engine {

ENGINE_NO_ACTIONS(ScrollRect)

namespace {

float& axisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float axisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float minOf(const Rect& r, int axis) { return axis == 0 ? r.xMin() : r.yMin(); }
float maxOf(const Rect& r, int axis) { return axis == 0 ? r.xMax() : r.yMax(); }
float sizeOf(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

Vector2 flat(Vector3 v) { return {v.x, v.y}; }

// How far a stretched edge moves for `overStretching` pixels of pointer travel.
float rubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result grows ever more slowly and stays below viewSize: in a view of 200, 100 pixels of
    // overshoot give about 43.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * mathf::sign(overStretching);
}

}  // namespace

Rect ScrollRect::viewBounds() const {
    if (viewport) return viewport->screenRect();
    const RectFrame frame = rectFrame(gameObject());
    return frame.toScreen(frame.rect);
}

Rect ScrollRect::contentBounds() const {
    Rect bounds = content->screenRect();
    const Rect view = viewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        // Content smaller than the view is treated as filling it, with the spare room shared out
        // by its pivot. For a view of 300 and content of 100, pivot 0 grows it by 200 to the right
        // and pivot 1 by 200 to the left, so it rests against its pivot's side.
        const float excess = sizeOf(view, axis) - sizeOf(bounds, axis);
        if (excess <= 0) continue;
        const float pivot = axisOf(content->pivot, axis);
        if (axis == 0) {
            bounds.x -= excess * pivot;
            bounds.width += excess;
        } else {
            bounds.y -= excess * pivot;
            bounds.height += excess;
        }
    }
    return bounds;
}

float ScrollRect::normalized(int axis) const {
    if (!content) return 0;
    const Rect view = viewBounds();
    const Rect bounds = content->screenRect();
    const float hidden = sizeOf(bounds, axis) - sizeOf(view, axis);
    // With nothing hidden there is no range to divide by, so the answer is just one end or the
    // other.
    if (hidden <= 0.001f) return minOf(view, axis) > minOf(bounds, axis) ? 1.f : 0.f;
    return (minOf(view, axis) - minOf(bounds, axis)) / hidden;
}

void ScrollRect::setNormalized(int axis, float position) {
    if (!content) return;
    const Rect view = viewBounds();
    const Rect bounds = content->screenRect();
    const float hidden = sizeOf(bounds, axis) - sizeOf(view, axis);
    // The inverse of normalized(): with the view at 0 to 300 and content 500 wide, 200 is hidden,
    // and position 0.5 wants the content's low edge at -100. The position is not clamped, so
    // values outside 0 to 1 go past the ends.
    const float wantedMin = minOf(view, axis) - position * hidden;
    Vector2 delta;
    axisOf(delta, axis) = wantedMin - minOf(bounds, axis);
    // Setting the position the content already has neither stops a glide nor raises the event.
    if (std::fabs(axisOf(delta, axis)) > 0.01f) {
        moveContent(delta);
        velocity = {};
        updateScrollbars();
        onValueChanged.raise(normalizedPosition());
    }
}

Vector2 ScrollRect::normalizedPosition() const { return {normalized(0), normalized(1)}; }
void ScrollRect::setNormalizedPosition(Vector2 position) {
    // Each axis raises its own event, so a change of both raises two, the first before y has
    // moved.
    setNormalized(0, position.x);
    setNormalized(1, position.y);
}
float ScrollRect::horizontalNormalizedPosition() const { return normalized(0); }
void ScrollRect::setHorizontalNormalizedPosition(float position) { setNormalized(0, position); }
float ScrollRect::verticalNormalizedPosition() const { return normalized(1); }
void ScrollRect::setVerticalNormalizedPosition(float position) { setNormalized(1, position); }

Vector2 ScrollRect::offsetFor(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    const Rect view = viewBounds();
    const Rect bounds = contentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        // A negative minOffset means a gap at the low edge, a positive maxOffset one at the high
        // edge. With the view at 0 to 300 and content at 0 to 500, a delta of 20 opens a gap of 20
        // and gives -20. The grown bounds are at least as large as the view, so both gaps cannot
        // occur at once.
        const float minOffset = minOf(view, axis) - (minOf(bounds, axis) + axisOf(delta, axis));
        const float maxOffset = maxOf(view, axis) - (maxOf(bounds, axis) + axisOf(delta, axis));
        if (minOffset < -0.001f)
            axisOf(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            axisOf(offset, axis) = maxOffset;
    }
    return offset;
}

void ScrollRect::moveContent(Vector2 delta) {
    const Vector3 at = content->position();
    content->setPosition({at.x + delta.x, at.y + delta.y, at.z});
}

void ScrollRect::onBeginDrag(const PointerEvent& event) {
    if (!content) return;
    isDragging = true;
    velocity = {};
    pointerStart = event.position;
    contentStart = flat(content->position());
}

void ScrollRect::onDrag(const PointerEvent& event) {
    if (!isDragging || !content) return;
    const Vector2 current = flat(content->position());
    // Measured from the start of the drag, not added up event by event, so after overshooting an
    // edge the content meets the pointer again when it comes back.
    Vector2 wanted = contentStart + (event.position - pointerStart);
    if (!horizontal) wanted.x = current.x;
    if (!vertical) wanted.y = current.y;
    const Vector2 offset = offsetFor(wanted - current);
    if (movementType == MovementType::Clamped) {
        wanted += offset;
    } else if (movementType == MovementType::Elastic) {
        // Adding the offset puts the content on the edge, and subtracting the rubber delta lets
        // part of the overshoot through: 100 pixels too far in a view of 200 shows as about 43.
        const Rect view = viewBounds();
        for (int axis = 0; axis < 2; ++axis)
            if (axisOf(offset, axis) != 0)
                axisOf(wanted, axis) =
                    axisOf(wanted, axis) + axisOf(offset, axis) - rubberDelta(axisOf(offset, axis), sizeOf(view, axis));
    }
    moveContent(wanted - current);
}

// The velocity is kept, so lateUpdate can carry on the glide.
void ScrollRect::onEndDrag(const PointerEvent&) { isDragging = false; }

void ScrollRect::onEnable() {
    // Listeners are attached just here, so a bar linked while the component is enabled does not
    // move the content until the next enable.
    for (Scrollbar* bar : {horizontalScrollbar.get(), verticalScrollbar.get()}) {
        if (!bar) continue;
        const int axis = bar == horizontalScrollbar.get() ? 0 : 1;
        bar->onValueChanged.add(*this, [this, axis](float v) { setNormalized(axis, v); });
    }
    // The stored position may be out of date after a pause, and the first drag frame would read
    // the jump as speed.
    hasPrevious = false;
}

void ScrollRect::onDisable() {
    if (Scrollbar* bar = horizontalScrollbar.get()) bar->onValueChanged.removeOwner(*this);
    if (Scrollbar* bar = verticalScrollbar.get()) bar->onValueChanged.removeOwner(*this);
    isDragging = false;
    velocity = {};
}

void ScrollRect::lateUpdate() {
    if (!content) return;
    const float dt = time().deltaTime;
    // Speeds are found by dividing by dt, so a frame in which no time passes is skipped.
    if (dt <= 0) return;
    const Vector2 before = flat(content->position());
    Vector2 offset = offsetFor({});
    if (!isDragging && (offset != Vector2{} || velocity != Vector2{})) {
        Vector2 move;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axisOf(velocity, axis);
            if (movementType == MovementType::Elastic && axisOf(offset, axis) != 0) {
                // Covers a share of the remaining distance per frame: dt 0.02 with elasticity 0.1
                // moves a fifth of it. The cap at 1 prevents overshooting, and the lower limit on
                // elasticity prevents division by zero.
                axisOf(move, axis) = axisOf(offset, axis) * std::fmin(1.f, dt / std::fmax(elasticity, 1e-4f));
                v = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, a speed of 100 drops to 13.5 after one second. Without the cut-off below
                // 1 the glide would creep on for a long time.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                axisOf(move, axis) = v * dt;
            } else {
                v = 0;
            }
        }
        if (!horizontal) move.x = velocity.x = 0;
        if (!vertical) move.y = velocity.y = 0;
        if (movementType == MovementType::Clamped) {
            // Checks where the move would end: 12 pixels with 5 left to the edge gives -7 back, so
            // the content moves 5 and stops.
            const Vector2 back = offsetFor(move);
            for (int axis = 0; axis < 2; ++axis)
                if (axisOf(back, axis) != 0) {
                    axisOf(move, axis) += axisOf(back, axis);
                    axisOf(velocity, axis) = 0;
                }
        }
        if (move != Vector2{}) moveContent(move);
    }
    const Vector2 after = flat(content->position());
    if (isDragging && inertia && hasPrevious)
        velocity = Vector2::lerp(velocity, (after - previousPosition) / dt, dt * 10);
    previousPosition = after;
    hasPrevious = true;
    updateScrollbars();
    if (after != before) onValueChanged.raise(normalizedPosition());
}

void ScrollRect::updateScrollbars() {
    if (!content) return;
    const Rect view = viewBounds();
    const Rect bounds = content->screenRect();
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    for (int axis = 0; axis < 2; ++axis) {
        if (!bars[axis]) continue;
        const float contentSize = sizeOf(bounds, axis);
        // The handle shows the visible share, such as 0.6 for a view of 300 over content of 500;
        // content without size gives a full bar.
        bars[axis]->size = contentSize > 0 ? mathf::clamp01(sizeOf(view, axis) / contentSize) : 1.f;
        bars[axis]->setValue(normalized(axis));
    }
}

}  // namespace engine
