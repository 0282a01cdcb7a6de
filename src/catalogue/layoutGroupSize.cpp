/*
 * Scales a grid's cells, spacing and padding to its parent's size. Start looks up both components,
 * waits, then calls layoutEdit, which is also an action of its own and can run again to follow a
 * new parent size. layoutEdit works from the two stored references, so they must be set before it
 * runs.
 */
#include "catalogue/layoutGroupSize.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace faunix {

ENGINE_ACTIONS(layoutGroupSize, layoutEdit)

int layoutGroupSize::padding(std::int32_t tenths, float base) { return tenths * static_cast<std::int32_t>(base) / 10; }

void layoutGroupSize::start() { startRoutine(Start(), "Start"); }

engine::Routine layoutGroupSize::Start() {
    engine::GameObject* parent = gameObject().parent();
    if (!parent) throw engine::MissingReference("layoutGroupSize: '" + gameObject().path() + "' has no parent");
    // Neither lookup is checked here; a missing component throws only after the wait, in
    // layoutEdit.
    parentObj = parent->getComponent<engine::RectTransform>();
    Gl = getComponent<engine::GridLayoutGroup>();
    co_await engine::seconds(startDelay);
    layoutEdit();
}

void layoutGroupSize::layoutEdit() {
    if (!parentObj) throw engine::MissingReference("layoutGroupSize: the parent has no RectTransform");
    if (!Gl) throw engine::MissingReference("layoutGroupSize: '" + gameObject().path() + "' has no GridLayoutGroup");
    const engine::Rect parent = parentObj->rect();
    // One base serves both axes, so equal fractions give square cells: 0.25 and 0.25 of 800 make
    // 200 x 200.
    const float base = width ? parent.width : parent.height;
    Gl->cellSize = {cellsizeX * base, cellsizeY * base};
    Gl->spacing = {spasingX * base, spasingY * base};
    Gl->padding.bottom = padding(paddingbottom, base);
    Gl->padding.top = padding(paddingtop, base);
    Gl->padding.left = padding(paddingleft, base);
    Gl->padding.right = padding(paddingright, base);
}

}  // namespace faunix
