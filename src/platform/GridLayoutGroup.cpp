/*
 * Computes a grid from the group's rectangle and writes anchors, size and position into each
 * child. A pass collects the children in sibling order, settles columns and rows, aligns the block
 * those cells cover, then turns each index into a cell. Nothing carries over from the previous
 * pass, so a changed setting or child takes effect at the next one.
 */
#include "platform/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace engine {

ENGINE_NO_ACTIONS(GridLayoutGroup)

namespace {

int ceilCount(int items, int perLine) {
    return perLine > 0 ? static_cast<int>(std::ceil(items / static_cast<float>(perLine) - 0.001f)) : 1;
}

// n cells take n * cell + (n - 1) * gap, so n is at most (available + gap) / (cell + gap): 320
// wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. A step of zero or less sets no limit;
// layoutNow() clamps the result.
int fitCount(float available, float cell, float gap) {
    if (cell + gap <= 0) return INT_MAX;
    return std::max(1, static_cast<int>(std::floor((available + gap + 0.001f) / (cell + gap))));
}

}  // namespace

void GridLayoutGroup::layoutNow() {
    std::vector<RectTransform*>& children = cells;  // kept between passes: no allocation per frame
    children.clear();
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
        GameObject& child = gameObject().child(i);
        if (!child.activeSelf() || child.isDestroying()) continue;
        if (RectTransform* rt = child.getComponent<RectTransform>()) children.push_back(rt);
    }
    const int count = static_cast<int>(children.size());
    // Leaving here also keeps the clamps below valid, as their upper bound `count` must not be
    // under 1.
    if (count == 0) return;

    const Rect area = rectFrame(gameObject()).rect;
    int columns = 1, rows = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = std::max(1, constraintCount);
            rows = ceilCount(count, columns);
            break;
        case Constraint::FixedRowCount:
            rows = std::max(1, constraintCount);
            columns = ceilCount(count, rows);
            break;
        case Constraint::Flexible:
            columns = fitCount(area.width - padding.horizontal(), cellSize.x, spacing.x);
            rows = fitCount(area.height - padding.vertical(), cellSize.y, spacing.y);
            break;
    }

    const bool rowsFirst = startAxis == Axis::Horizontal;
    const int perLine = std::max(1, rowsFirst ? columns : rows);
    int usedColumns, usedRows;
    if (rowsFirst) {
        // Only occupied cells count for the alignment: 2 children in 5 columns make a block 2
        // wide.
        usedColumns = std::clamp(columns, 1, count);
        usedRows = std::clamp(rows, 1, std::max(1, ceilCount(count, perLine)));
    } else {
        usedRows = std::clamp(rows, 1, count);
        usedColumns = std::clamp(columns, 1, std::max(1, ceilCount(count, perLine)));
    }
    const Vector2 needed{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                         usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    const Vector2 align = anchorFractions(childAlignment);
    // The fraction shares out the free space: 400 wide with a block of 320 leaves 80, so 0.5
    // starts it at 40.
    const Vector2 start{padding.left + (area.width - padding.horizontal() - needed.x) * align.x,
                        padding.top + (area.height - padding.vertical() - needed.y) * align.y};
    const int corner = static_cast<int>(startCorner);
    // Relies on the order of Corner: odd values are the right corners, 2 and 3 the lower ones.
    const bool fromRight = corner % 2 == 1, fromBottom = corner / 2 == 1;

    for (int i = 0; i < count; ++i) {
        int column = rowsFirst ? i % perLine : i / perLine;
        int row = rowsFirst ? i / perLine : i % perLine;
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        // The cell's top-left corner, measured right and down from the group's top-left corner.
        const float x = start.x + (cellSize.x + spacing.x) * column;
        const float y = start.y + (cellSize.y + spacing.y) * row;
        RectTransform& rt = *children[static_cast<std::size_t>(i)];
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.sizeDelta = cellSize;
        // Anchored positions grow upwards, hence the minus, and the pivot is measured from the
        // bottom, hence 1 - pivot.y. For a cell of 100 at x 110, y 0 with a centred pivot this
        // gives (160, -50).
        rt.anchoredPosition = {x + cellSize.x * rt.pivot.x, -(y + cellSize.y * (1 - rt.pivot.y))};
    }
}

}  // namespace engine
