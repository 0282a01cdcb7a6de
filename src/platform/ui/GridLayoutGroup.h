#pragma once
// GridLayoutGroup: places the active children that have a RectTransform in a grid of equal cells.
//
// Cells of cellSize with spacing between them fill the group's rectangle less its padding, row by
// row (startAxis Horizontal) or column by column (Vertical), from startCorner. constraint fixes the
// number of columns or rows to constraintCount; Flexible fits as many as the width (or height)
// takes. The block of cells is aligned in the free space by childAlignment. Each child is pinned to
// the group's top-left corner with size cellSize. Runs in every interface pass and on layoutNow().

#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class GridLayoutGroup : public Component {
    ENGINE_COMPONENT(GridLayoutGroup)

public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    RectOffset padding;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void layoutNow();

    // The frame's interface pass.
    void onGUI() override { layoutNow(); }

private:
};

}  // namespace engine
