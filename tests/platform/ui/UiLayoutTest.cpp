// Interface layout: rectangles from anchors, pivots, scale factor and scale; grid layout.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

void expectRect(const Rect& actual, const Rect& expected) {
    // Each side is checked on its own without stopping the test, so a failure shows which of the
    // four values are off.
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

GameObject& makeCanvas(Engine& e, float scaleFactor) {
    // A root object, so its canvas takes its size from the screen. With a scale factor of 2, a
    // 1920 x 1080 screen is 960 x 540 canvas units.
    GameObject& canvas = e.activeScene().createObject("Canvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>().scaleFactor = scaleFactor;
    return canvas;
}

RectTransform& addRect(GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 position, Vector2 size) {
    // The fields are plain values set after the component is added. Tests read rectangles right
    // afterwards without a step, so the layout has to be worked out from the current fields when
    // asked.
    RectTransform& rt = parent.createChild(name).addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

TEST(UiRectTest, RootCanvasFillsTheScreenInScaledUnits) {
    Engine e;
    GameObject& canvas = makeCanvas(e, 2);
    RectTransform& rt = *canvas.getComponent<RectTransform>();
    rt.sizeDelta = {10, 10};  // driven by the canvas: ignored
    // Local rectangles are measured from the pivot. It is in the middle here, so 960 x 540 units
    // start at -480, -270, while the screen rectangle is in pixels from the bottom left.
    expectRect(rt.rect(), {-480, -270, 960, 540});
    expectRect(rt.screenRect(), {0, 0, 1920, 1080});
}

TEST(UiRectTest, ACanvasWithAReferenceResolutionKeepsItsLayoutOnOtherScreens) {
    Engine e;
    GameObject& canvas = makeCanvas(e, 1);
    Canvas& c = *canvas.getComponent<Canvas>();
    c.referenceResolution = {1920, 1080};
    // Hangs from the top right corner, 20 units in. On the reference screen its left edge is at
    // 1920 - 20 - 200 = 1700 and its bottom at 1080 - 20 - 100 = 960.
    RectTransform& box = addRect(canvas, "Box", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    struct Case {
        int width, height;
        float match, scale;
        Rect screen;
    };
    // At 1280 x 720 both sides are 2/3 of the reference, so the match value makes no difference.
    // At 960 x 1080 the ratios are 0.5 by width and 1 by height. A match of 0.5 gives their
    // geometric mean, about 0.707, and not the average of 0.75.
    const Case cases[] = {
        {1920, 1080, 0.5f, 1, {1700, 960, 200, 100}},
        {1280, 720, 0.5f, 2.f / 3, {1280 - 220.f * 2 / 3, 720 - 120.f * 2 / 3, 200.f * 2 / 3, 100.f * 2 / 3}},
        {960, 1080, 1, 1, {740, 960, 200, 100}},     // by the height: as tall as before
        {960, 1080, 0, 0.5f, {850, 1020, 100, 50}},  // by the width: half as big
        {960,
         1080,
         0.5f,
         std::sqrt(0.5f),
         {960 - 220 * std::sqrt(0.5f), 1080 - 120 * std::sqrt(0.5f), 200 * std::sqrt(0.5f), 100 * std::sqrt(0.5f)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height) + " match " + std::to_string(k.match));
        // One canvas serves all the cases, so each change of screen size or match has to show at
        // once, with nothing left over from the case before.
        e.application().screenWidth = k.width;
        e.application().screenHeight = k.height;
        c.matchWidthOrHeight = k.match;
        EXPECT_FLOAT_EQ(c.screenScale(k.width, k.height), k.scale);
        const Rect r = box.screenRect();
        // A tolerance in pixels, because scales such as 2/3 and the square root of 0.5 are rounded
        // before they are multiplied.
        EXPECT_NEAR(r.x, k.screen.x, 1e-3);
        EXPECT_NEAR(r.y, k.screen.y, 1e-3);
        EXPECT_NEAR(r.width, k.screen.width, 1e-3);
        EXPECT_NEAR(r.height, k.screen.height, 1e-3);
    }
    // scaleFactor still multiplies; a screen of no size leaves the factor alone.
    c.scaleFactor = 2;
    // The screen equals the reference, so its ratio is 1 and the factor of 2 remains.
    EXPECT_FLOAT_EQ(c.screenScale(1920, 1080), 2);
    EXPECT_FLOAT_EQ(c.screenScale(0, 0), 2);
}

TEST(UiRectTest, AnchorsPivotAndScaleFactor) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        // local is in canvas units from the rectangle's own pivot, screen in pixels from the
        // bottom left of the screen.
        Rect local, screen;
    };
    // Canvas 960 x 540 units on a 1920 x 1080 screen (scale factor 2).
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {880, 530, 200, 100}},
        {"stretched, inset", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {-20, -20}, {0, 0, 940, 520}, {0, 0, 1880, 1040}},
        {"top left", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 100}, {0, -100, 100, 100}, {10, 870, 200, 200}},
        {"right edge band", {1, 0}, {1, 1}, {1, .5f}, {0, 0}, {50, 0}, {-50, -270, 50, 540}, {1820, 0, 100, 1080}},
    };
    // For "centred", the canvas centre {480, 270} plus {10, 20} puts the pivot at {490, 290}, or
    // {980, 580} in pixels. Half of 200 x 100 back from there is {880, 530}. For "stretched,
    // inset", size is added to the span between the anchors: 960 - 20 = 940 by 540 - 20 = 520.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        GameObject& canvas = makeCanvas(e, 2);
        RectTransform& rt = addRect(canvas, "R", c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        expectRect(rt.rect(), c.local);
        expectRect(rt.screenRect(), c.screen);
    }
}

TEST(UiRectTest, NestedRectsUseParentRectAndLocalScale) {
    Engine e;
    GameObject& canvas = makeCanvas(e, 2);
    RectTransform& panel = addRect(canvas, "Panel", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 200});
    // Half scale under a canvas factor of 2 makes one unit of the panel one pixel, so its 200
    // units cover 200 pixels around {960, 540}.
    panel.gameObject().transform().setLocalScale({.5f, .5f, 1});
    // No RectTransform on the holder: it passes the panel's rectangle through.
    GameObject& holder = panel.gameObject().createChild("Holder");
    // Anchored to the top right of the panel even though its direct parent is Holder. The panel's
    // corner is at {1060, 640}, so a 50-unit box with its pivot there starts at {1010, 590}.
    RectTransform& corner = addRect(holder, "Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    expectRect(panel.screenRect(), {860, 440, 200, 200});
    expectRect(corner.screenRect(), {1010, 590, 50, 50});

    // Placing by screen position moves the pivot there; local position is relative to the parent's pivot.
    corner.setPosition({500, 300, 0});
    EXPECT_FLOAT_EQ(corner.position().x, 500);
    EXPECT_FLOAT_EQ(corner.position().y, 300);
    // The pivot is the top right corner, so the box extends left and down from {500, 300}.
    expectRect(corner.screenRect(), {450, 250, 50, 50});
    // Zero means the panel's pivot, its centre. The anchor is the panel's top right corner, 100
    // units away on both axes, so anchoredPosition becomes -100, -100 while the screen position is
    // {960, 540}.
    corner.setLocalPosition({0, 0, 0});
    EXPECT_FLOAT_EQ(corner.anchoredPosition.x, -100);
    EXPECT_FLOAT_EQ(corner.anchoredPosition.y, -100);
    EXPECT_FLOAT_EQ(corner.position().x, 960);
    EXPECT_FLOAT_EQ(corner.position().y, 540);
}

TEST(UiRectTest, ObjectsOutsideACanvasArePlacedInScreenPixels) {
    Engine e;
    e.application().screenWidth = 800;
    e.application().screenHeight = 600;
    GameObject& root = e.activeScene().createObject("Loose");
    RectTransform& rt = root.addComponent<RectTransform>();
    // Without a canvas the screen stands in for the parent rectangle, and this anchor is its
    // bottom left corner.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {10, 20};
    // The size was not set here: 100 x 100 is what a new RectTransform starts with.
    expectRect(rt.screenRect(), {10, 20, 100, 100});
}

// ---- grid --------------------------------------------------------------------------------------

struct Grid {
    Engine e;
    GridLayoutGroup* group = nullptr;
    std::vector<RectTransform*> cells;

    explicit Grid(int count) {
        Engine::BuildScope build(e);
        GameObject& canvas = makeCanvas(e, 1);
        // The canvas scale is 1, so units and pixels agree and the expected corners can be read as
        // either.
        RectTransform& area = addRect(canvas, "Grid", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 300});
        group = &area.gameObject().addComponent<GridLayoutGroup>();
        group->cellSize = {100, 50};
        group->spacing = {10, 5};
        // The two padding values that are not zero are 7 on the left and 3 at the top, leaving 393
        // x 297 units for cells.
        group->padding = {7, 0, 3, 0};
        // The cells get no size or position here. They keep the default 100 x 100 until the group
        // lays them out.
        for (int i = 0; i < count; ++i)
            cells.push_back(&area.gameObject().createChild("Cell").addComponent<RectTransform>());
    }

    // A cell's top-left corner measured right and down from the group's top-left corner.
    Vector2 corner(int i) const {
        // Screen y grows upwards, so the distance down from the top is the difference of the two
        // upper edges. Each call also checks that the cell was resized to 100 x 50, so it must not
        // be used for a cell the group skips.
        const Rect g = group->getComponent<RectTransform>()->screenRect();
        const Rect c = cells[static_cast<std::size_t>(i)]->screenRect();
        EXPECT_FLOAT_EQ(c.width, 100);
        EXPECT_FLOAT_EQ(c.height, 50);
        return {c.x - g.x, g.yMax() - c.yMax()};
    }
};

TEST(UiGridLayoutTest, CornersAxesAndConstraints) {
    using C = GridLayoutGroup::Constraint;
    using K = GridLayoutGroup::Corner;
    using A = GridLayoutGroup::Axis;
    struct Case {
        const char* name;
        C constraint;
        int count;
        K corner;
        A axis;
        std::vector<Vector2> expected;  // five cells
    };
    // Cells repeat each 100 + 10 = 110 units across and each 50 + 5 = 55 down, so columns start at
    // 7, 117 and 227 and rows at 3, 58 and 113. The start corner changes the order of filling but
    // not where the block sits: from the upper right, the first of two columns to be filled is the
    // one at 117.
    const Case cases[] = {
        // 393 free units across fit three 100-wide cells with 10 between them.
        {"flexible rows from upper left",
         C::Flexible,
         0,
         K::UpperLeft,
         A::Horizontal,
         {{7, 3}, {117, 3}, {227, 3}, {7, 58}, {117, 58}}},
        {"two columns from upper right",
         C::FixedColumnCount,
         2,
         K::UpperRight,
         A::Horizontal,
         {{117, 3}, {7, 3}, {117, 58}, {7, 58}, {117, 113}}},
        {"two rows, columns first from lower left",
         C::FixedRowCount,
         2,
         K::LowerLeft,
         A::Vertical,
         {{7, 58}, {7, 3}, {117, 58}, {117, 3}, {227, 58}}},
        {"two columns from lower right",
         C::FixedColumnCount,
         2,
         K::LowerRight,
         A::Horizontal,
         {{117, 113}, {7, 113}, {117, 58}, {7, 58}, {117, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so no cell keeps a place from the layout before.
        Grid grid(5);
        grid.group->constraint = c.constraint;
        grid.group->constraintCount = c.count;
        grid.group->startCorner = c.corner;
        grid.group->startAxis = c.axis;
        grid.e.step();  // laid out in the interface pass
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const Vector2 at = grid.corner(i);
            EXPECT_FLOAT_EQ(at.x, c.expected[static_cast<std::size_t>(i)].x);
            EXPECT_FLOAT_EQ(at.y, c.expected[static_cast<std::size_t>(i)].y);
        }
    }
}

TEST(UiGridLayoutTest, SkipsInactiveChildrenAndAlignsTheBlock) {
    Grid grid(4);
    // The hidden cell leaves no gap: cells 0, 2 and 3 take the first three places of the 2 x 2
    // block.
    grid.cells[1]->gameObject().setActive(false);
    grid.group->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.group->constraintCount = 2;
    grid.group->childAlignment = TextAnchor::MiddleCenter;
    // Lays out at once, without waiting for a step.
    grid.group->layoutNow();
    // Block of 2 x 2 cells: 210 x 105, centred in 393 x 297 free units after the padding.
    const std::vector<std::pair<int, Vector2>> expected = {{0, {98.5f, 99}}, {2, {208.5f, 99}}, {3, {98.5f, 154}}};
    for (const auto& [index, at] : expected) {
        SCOPED_TRACE(index);
        EXPECT_FLOAT_EQ(grid.corner(index).x, at.x);
        EXPECT_FLOAT_EQ(grid.corner(index).y, at.y);
    }
    // Still the default size: a cell that had been laid out would be 50 high.
    EXPECT_EQ(grid.cells[1]->sizeDelta, (Vector2{100, 100}));  // left alone
}

}  // namespace
}  // namespace engine
