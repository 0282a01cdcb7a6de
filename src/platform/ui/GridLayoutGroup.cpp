/*
 * Works out a grid of equal cells from the group's rectangle and writes each laid-out child's
 * anchors, size and position. A first pass counts the children, the constraint turns that count or
 * the free space into columns and rows, and a second pass places each child by its index. Nothing
 * is kept between calls, so changed settings or children show at the next layout.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

ENGINE_NO_ACTIONS(GridLayoutGroup)

namespace {

// The small subtraction keeps an exact division from rounding up: 6 items at 3 per line give 2
// lines, 7 give 3. One item on a huge line can give 0, which layoutNow() raises to 1.
int ceilCount(int items, int perLine) {
    return perLine > 0 ? static_cast<int>(std::ceil(static_cast<float>(items) / static_cast<float>(perLine) - 0.001f))
                       : 1;
}

// n cells need n * cell + (n - 1) * gap, hence the gap added to the space: 320 wide with cells of
// 100 and gaps of 10 gives 330 / 110 = 3. At least one cell is reported even when none fits.
int fitCount(float available, float cell, float gap) {
    // Avoids dividing by zero or a negative step; layoutNow() cuts the huge count down to the
    // number of children.
    if (cell + gap <= 0) return INT_MAX;
    return std::max(1, static_cast<int>(std::floor((available + gap + 0.001f) / (cell + gap))));
}

// The laid-out children: active, not being destroyed, with a RectTransform.
RectTransform* cellOf(GameObject& child) {
    if (!child.activeSelf() || child.isDestroying()) return nullptr;
    return child.getComponent<RectTransform>();
}

}  // namespace

void GridLayoutGroup::layoutNow() {
    // Laid out every frame: two passes over the children rather than a list of them.
    GameObject& self = gameObject();
    int count = 0;
    for (std::size_t i = 0; i < self.childCount(); ++i)
        if (cellOf(self.child(i))) ++count;
    // Needed before the clamps below, whose upper bound must not be less than 1.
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
            columns = fitCount(area.width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
            rows = fitCount(area.height - static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
            break;
    }

    const bool rowsFirst = startAxis == Axis::Horizontal;
    const int perLine = std::max(1, rowsFirst ? columns : rows);
    int usedColumns, usedRows;
    // The block is sized by the lines really filled, so alignment ignores empty ones: 5 children
    // with room for 3 columns and 4 rows use 3 by 2.
    if (rowsFirst) {
        usedColumns = std::clamp(columns, 1, count);
        usedRows = std::clamp(rows, 1, std::max(1, ceilCount(count, perLine)));
    } else {
        usedRows = std::clamp(rows, 1, count);
        usedColumns = std::clamp(columns, 1, std::max(1, ceilCount(count, perLine)));
    }
    const auto columnsF = static_cast<float>(usedColumns), rowsF = static_cast<float>(usedRows);
    const Vector2 needed{columnsF * cellSize.x + (columnsF - 1) * spacing.x,
                         rowsF * cellSize.y + (rowsF - 1) * spacing.y};
    const Vector2 align = anchorFractions(childAlignment);
    // Free space is shared out by the alignment fraction: 80 spare pixels at 0.5 move the block 40
    // to the right.
    const Vector2 start{
        static_cast<float>(padding.left) + (area.width - static_cast<float>(padding.horizontal()) - needed.x) * align.x,
        static_cast<float>(padding.top) + (area.height - static_cast<float>(padding.vertical()) - needed.y) * align.y};
    // Relies on the order of the Corner values: odd ones are on the right, the last two at the
    // bottom.
    const int corner = static_cast<int>(startCorner);
    const bool fromRight = corner % 2 == 1, fromBottom = corner / 2 == 1;

    for (std::size_t c = 0, i = 0; c < self.childCount(); ++c) {
        RectTransform* cell = cellOf(self.child(c));
        if (!cell) continue;
        // Counts laid-out children only, so a skipped child leaves no gap. With 3 per line, index
        // 5 is column 2, row 1 by rows, or column 1, row 2 by columns.
        const int at = static_cast<int>(i++);
        int column = rowsFirst ? at % perLine : at / perLine;
        int row = rowsFirst ? at / perLine : at % perLine;
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        // The cell's top-left corner, measured right and down from the group's top-left corner.
        const float x = start.x + (cellSize.x + spacing.x) * static_cast<float>(column);
        const float y = start.y + (cellSize.y + spacing.y) * static_cast<float>(row);
        RectTransform& rt = *cell;
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.sizeDelta = cellSize;
        // Goes from the cell's corner to its pivot and negates y, which grows upwards here: a 100
        // by 100 cell at x 110, y 0 with a centred pivot gets (160, -50).
        rt.anchoredPosition = {x + cellSize.x * rt.pivot.x, -(y + cellSize.y * (1 - rt.pivot.y))};
    }
}

}  // namespace engine
