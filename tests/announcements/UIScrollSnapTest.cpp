/*
 * Drives a UIScrollSnap pager inside a real engine, frame by frame, and checks where the panel
 * comes to rest and which page the pager reports. Pager builds the scene, feeds in pages and
 * records reports; the tests then ask for a page by swipe, GoTo or SnapTo and run frames until the
 * motion has ended. Pages stand W + gap = 640 units apart, so page i is centred when the panel's x
 * is -640 * i, and the expected positions follow from that.
 */
#include <gtest/gtest.h>

#include "announcements/UIScrollSnap.h"
#include "app/scenes/InterfaceBuilders.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace faunix {
namespace {

using builders::uiObject;

constexpr float W = 600, H = 400, gap = 40;

// A pager as the pop-up lays it out: a viewport one page wide, the centre marker in its middle,
// the panel pinned to its left edge and the pages side by side in the panel.
struct Pager {
    // Declared first and so destroyed last: snap, panel and pages are plain pointers to objects
    // living in this engine's scene.
    engine::Engine e;
    UIScrollSnap* snap = nullptr;
    engine::RectTransform* panel = nullptr;
    std::vector<engine::RectTransform*> pages;
    std::vector<int> reported;

    explicit Pager(int count) {
        engine::Engine::BuildScope scope(e);
        engine::GameObject& canvas = builders::screenCanvas(e.activeScene());
        engine::GameObject& viewport = uiObject(canvas, "Viewport", {.5f, .5f}, {.5f, .5f}, {}, {W, H});
        engine::GameObject& center = uiObject(viewport, "Center", {.5f, .5f}, {.5f, .5f}, {}, {10, 10});
        engine::GameObject& p = uiObject(viewport, "Panel", {0, .5f}, {0, .5f}, {}, {W, H});
        panel = p.getComponent<engine::RectTransform>();
        // With the pivot on the left edge, anchoredPosition.x is the distance between the panel's
        // left edge and the viewport's, which makes it 0 on page 0.
        panel->pivot = {0, .5f};
        snap = &viewport.addComponent<UIScrollSnap>();
        snap->_Center = *center.getComponent<engine::RectTransform>();
        snap->_Panel = *panel;
        snap->_LerpSpeed = 10;
        for (int i = 0; i < count; ++i) add();
        // The listener captures this, so a Pager must stay where it was built; a copy would still
        // report into the original.
        snap->OnSelectItem.add([this](int i) { reported.push_back(i); });
    }
    void add() {
        // Centre of the next page, measured from the panel's left edge: 300, then 940, then 1580.
        // It reads pages.size() as the new index, so it must run before the push_back below.
        const float x = static_cast<float>(pages.size()) * (W + gap) + W / 2;
        engine::GameObject& page =
            uiObject(panel->gameObject(), "Page" + std::to_string(pages.size()), {0, .5f}, {0, .5f}, {x, 0}, {W, H});
        pages.push_back(page.getComponent<engine::RectTransform>());
        snap->AddItem(*pages.back());
    }
    void settle(int frames = 120) { e.runFrames(frames); }
    // One finger from `from` to `to`, with the pager's drag calls as the panel's drag events make them.
    void swipe(engine::Vector2 from, engine::Vector2 to) {
        // Each touch change gets its own frame, and both drag calls fall while the finger is down:
        // StartDrag before the move, EndDrag after it but before the lift.
        e.input().touchBegin(0, from);
        e.runFrames(1);
        snap->StartDrag();
        e.input().touchMove(0, to);
        e.runFrames(1);
        snap->EndDrag();
        e.input().touchEnd(0, to);
        e.runFrames(1);
    }
};

TEST(UIScrollSnapTest, ASwipeCountsBeyondItsThresholdAndWhenMostlySideways) {
    struct Case {
        const char* what;
        int startPage;
        engine::Vector2 travel;
        int target;
    };
    // Travel must exceed 100 px, so 100 stays and 101 turns the page. A swipe of 150 across and
    // 160 up is long enough but stays, being more vertical. Swipes past either end keep the page.
    const std::vector<Case> cases{
        {"100 px to the left", 0, {-100, 0}, 0},    {"101 px to the left", 0, {-101, 0}, 1},
        {"101 px to the right", 1, {101, 0}, 0},    {"more up than sideways", 0, {-150, 160}, 0},
        {"to the right on page 0", 0, {300, 0}, 0}, {"to the left on the last page", 2, {-300, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pager p(3);
        p.e.runFrames(1);
        p.snap->SnapTo(c.startPage);
        p.settle();
        const engine::Vector2 from{900, 500};
        p.swipe(from, {from.x + c.travel.x, from.y + c.travel.y});
        p.settle();
        EXPECT_EQ(p.snap->itemNum(), c.target);
        EXPECT_EQ(p.snap->currentSelectedItem(), c.target);
    }
}

TEST(UIScrollSnapTest, GlidesToThePageAndReportsItOnce) {
    Pager p(3);
    p.settle();
    EXPECT_EQ(p.reported, std::vector<int>{0});
    p.snap->GoTo(2);
    p.e.runFrames(1);
    const float partWay = p.panel->anchoredPosition.x;
    EXPECT_LT(partWay, 0);
    EXPECT_GT(partWay, -2 * (W + gap));  // a glide, not a jump
    p.settle();
    // The comparison tolerates rounding only, so the glide has to finish on -1280 itself and not
    // just come close.
    EXPECT_FLOAT_EQ(p.panel->anchoredPosition.x, -2 * (W + gap));
    EXPECT_FALSE(p.snap->goingTo());
    EXPECT_EQ(p.reported, (std::vector<int>{0, 2}));
    p.snap->GoTo(2);  // already there: nothing new is reported
    p.settle();
    EXPECT_EQ(p.reported, (std::vector<int>{0, 2}));

    p.snap->SnapTo(0);  // a jump lands at once
    p.e.runFrames(1);
    EXPECT_FLOAT_EQ(p.panel->anchoredPosition.x, 0);
}

TEST(UIScrollSnapTest, OnePageNeverMovesAndIdsOutsideThePagesAreIgnored) {
    Pager one(1);
    // Off its resting place on purpose: with several pages the pager would pull the panel back,
    // with one it leaves it alone.
    one.panel->anchoredPosition.x = -30;
    one.settle();
    EXPECT_FLOAT_EQ(one.panel->anchoredPosition.x, -30);
    EXPECT_TRUE(one.reported.empty());

    Pager p(2);
    p.settle();
    // Ids 0 and 1 exist here, so 2 is the first one past the end. The flags are read before a
    // frame runs, so the calls themselves must refuse the id.
    for (int id : {-1, 2, 7}) {
        p.snap->SnapTo(id);
        p.snap->GoTo(id);
        EXPECT_FALSE(p.snap->snapping());
        EXPECT_FALSE(p.snap->goingTo());
    }
    p.swipe({900, 500}, {700, 500});  // the pager still pages
    p.settle();
    EXPECT_EQ(p.snap->currentSelectedItem(), 1);
}

TEST(UIScrollSnapTest, ClearingThePagesEndsTheWatchers) {
    Pager p(3);
    p.settle();
    // Both kinds of request are started so that ClearItems meets them under way.
    p.snap->GoTo(2);
    p.snap->SnapTo(1);
    p.e.runFrames(1);
    p.snap->ClearItems();
    EXPECT_FALSE(p.snap->goingTo());
    EXPECT_FALSE(p.snap->snapping());
    p.settle();
    // New pages are followed again, not frozen by a watcher that was cut off.
    for (int i = 0; i < 2; ++i) p.snap->AddItem(*p.pages[static_cast<std::size_t>(i)]);
    // That is -540: 100 units from page 1's place at -640 but 540 from page 0's, so the pager
    // should settle on page 1.
    p.panel->anchoredPosition.x = -(W + gap) + 100;  // left near page 1
    p.settle();
    EXPECT_FLOAT_EQ(p.panel->anchoredPosition.x, -(W + gap));
    EXPECT_EQ(p.snap->currentSelectedItem(), 1);
}

}  // namespace
}  // namespace faunix
