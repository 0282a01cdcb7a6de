/*
 * Computes where interface objects lie on the screen from anchors, pivot and size. rectFrame
 * climbs through the parents until it meets a root canvas or an object with no parent, then
 * childFrame builds the frames on the way back down. Getters read the resulting frame, and setters
 * solve the same equations backwards for anchoredPosition. No frame is cached, so a call costs a
 * walk up the tree and sees field changes at once.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

ENGINE_NO_ACTIONS(RectTransform)

namespace {

bool isRootCanvas(const GameObject& object) {
    if (!object.getComponent<Canvas>()) return false;
    // A canvas below another canvas does not count as a root, however many plain objects lie
    // between them; it is placed like any other child.
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

RectFrame screenFrame(const GameObject& object) {
    const Application& app = object.engine().application();
    return {{0, 0, static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)}, {0, 0}, {1, 1}};
}

// The frame a RectTransform's parent gives it (a root canvas's own is the scaled screen).
RectFrame parentFrame(const GameObject& object) {
    return object.parent() ? rectFrame(*object.parent()) : screenFrame(object);
}

// Where the pivot sits in the parent's local units, and the object's own local rectangle.
struct Placement {
    Vector2 pivotAt;
    Rect rect;
};

// With a parent rectangle of {-400, -300, 800, 600}, centred anchors and pivot, sizeDelta (100,
// 100) and anchoredPosition (10, 0), pivotAt is (10, 0) and rect is {-50, -50, 100, 100}. Anchors
// (0, 0) to (1, 1) with sizeDelta (-20, -20) give a size of 780 by 580 instead.
Placement place(const RectTransform& rt, const Rect& parent) {
    const Vector2 aMin{parent.x + rt.anchorMin.x * parent.width, parent.y + rt.anchorMin.y * parent.height};
    const Vector2 aMax{parent.x + rt.anchorMax.x * parent.width, parent.y + rt.anchorMax.y * parent.height};
    const Vector2 size{aMax.x - aMin.x + rt.sizeDelta.x, aMax.y - aMin.y + rt.sizeDelta.y};
    const Vector2 reference{aMin.x + (aMax.x - aMin.x) * rt.pivot.x, aMin.y + (aMax.y - aMin.y) * rt.pivot.y};
    return {reference + rt.anchoredPosition, {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y}};
}

// The point between the anchors that anchoredPosition is measured from.
Vector2 anchorReference(const RectTransform& rt, const Rect& parent) {
    return place(rt, parent).pivotAt - rt.anchoredPosition;
}

}  // namespace

Rect RectFrame::toScreen(const Rect& local) const {
    // A negative scale swaps the two edges, so the minimum and the absolute difference keep the
    // size positive: origin 100, scale -1 and local 0 to 50 give x 50, width 50.
    float x0 = origin.x + scale.x * local.xMin(), x1 = origin.x + scale.x * local.xMax();
    float y0 = origin.y + scale.y * local.yMin(), y1 = origin.y + scale.y * local.yMax();
    return {std::fmin(x0, x1), std::fmin(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

RectFrame rectFrame(const GameObject& object) {
    const RectTransform* rt = object.getComponent<RectTransform>();
    if (const Canvas* canvas = object.getComponent<Canvas>(); canvas && isRootCanvas(object)) {
        const Application& app = object.engine().application();
        const float factor = canvas->screenScale(app.screenWidth, app.screenHeight);
        const Vector2 size{static_cast<float>(app.screenWidth) / factor, static_cast<float>(app.screenHeight) / factor};
        const Vector2 pivot = rt ? rt->pivot : Vector2{.5f, .5f};
        // On a 1920 by 1080 screen with factor 2 the canvas is 960 by 540 units. A centred pivot
        // puts the origin at pixel (960, 540), so local x -480 to 480 covers pixels 0 to 1920.
        return {{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y},
                {pivot.x * size.x * factor, pivot.y * size.y * factor},
                {factor, factor}};
    }
    return childFrame(object, parentFrame(object));
}

RectFrame childFrame(const GameObject& object, const RectFrame& parent) {
    const RectTransform* rt = object.getComponent<RectTransform>();
    if (!rt) return parent;
    const Placement placed = place(*rt, parent.rect);
    const Vector3 scale = object.transform().localScale();
    // The pivot is placed with the parent's scale alone; the object's own scale enters just its
    // own frame, so scaling grows it about its pivot without moving it.
    return {placed.rect,
            {parent.origin.x + parent.scale.x * placed.pivotAt.x, parent.origin.y + parent.scale.y * placed.pivotAt.y},
            {parent.scale.x * scale.x, parent.scale.y * scale.y}};
}

Rect RectTransform::rect() const { return rectFrame(gameObject()).rect; }

Rect RectTransform::screenRect() const {
    const RectFrame frame = rectFrame(gameObject());
    return frame.toScreen(frame.rect);
}

Vector3 RectTransform::localPosition() const {
    if (isRootCanvas(gameObject())) return position();
    const Vector2 at = place(*this, parentFrame(gameObject()).rect).pivotAt;
    return {at.x, at.y, 0};
}

void RectTransform::setLocalPosition(Vector3 local) {
    if (isRootCanvas(gameObject())) return;  // driven by the canvas
    // The anchor reference does not depend on the present anchoredPosition, so the difference is
    // the exact value that place() will add back.
    anchoredPosition = Vector2{local.x, local.y} - anchorReference(*this, parentFrame(gameObject()).rect);
}

Vector3 RectTransform::position() const {
    const RectFrame frame = rectFrame(gameObject());
    return {frame.origin.x, frame.origin.y, 0};
}

Vector3 RectTransform::positionIn(const RectFrame& parent) const {
    if (isRootCanvas(gameObject())) return position();
    const Vector2 at = place(*this, parent.rect).pivotAt;
    return {parent.origin.x + parent.scale.x * at.x, parent.origin.y + parent.scale.y * at.y, 0};
}

void RectTransform::setPosition(Vector3 screen) {
    if (isRootCanvas(gameObject())) return;
    const RectFrame parent = parentFrame(gameObject());
    // A parent scaled to zero has no inverse mapping; dividing by 1 keeps anchoredPosition finite.
    const float sx = parent.scale.x != 0 ? parent.scale.x : 1.f;
    const float sy = parent.scale.y != 0 ? parent.scale.y : 1.f;
    setLocalPosition({(screen.x - parent.origin.x) / sx, (screen.y - parent.origin.y) / sy, 0});
}

}  // namespace engine
