// Immediate-mode interface calls: invisible buttons hit from the frame's pointer, recorded draws.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Gui.h"

namespace engine {
namespace {

// Two overlapping invisible buttons and a label, drawn every interface pass.
class GuiPanel : public Component {
    ENGINE_COMPONENT(GuiPanel)

public:
    int firstHits = 0;
    int secondHits = 0;

    void onGUI() override {
        Gui& gui = engine().service<Gui>();
        gui.depth = 1;
        gui.label({0, 0, 300, 40}, "Score");
        gui.depth = 0;
        gui.drawTexture({100, 100, 200, 100}, texture);
        if (gui.button({100, 100, 200, 100})) ++firstHits;   // GUI rects: origin top left, y down
        if (gui.button({150, 100, 200, 100})) ++secondHits;  // overlaps the first one's right half
    }

    std::shared_ptr<Texture> texture = std::make_shared<Texture>(2, 2, "dot");
};
ENGINE_NO_ACTIONS(GuiPanel)

struct GuiScene {
    Engine e;
    GuiPanel* panel = nullptr;

    GuiScene() {
        e.application().screenHeight = 1000;
        Engine::BuildScope build(e);
        panel = &e.activeScene().createObject("Hud").addComponent<GuiPanel>();
    }
    // Screen input has the origin bottom left.
    void press(Vector2 gui) {
        e.input().mouseDown(0, {gui.x, 1000 - gui.y});
        e.step();
    }
    void release(Vector2 gui) {
        e.input().mouseUp(0, {gui.x, 1000 - gui.y});
        e.step();
    }
};

TEST(UiGuiTest, ButtonHitNeedsPressAndReleaseInside) {
    struct Case {
        const char* name;
        Vector2 down, up;
        int first, second;
    };
    const Case cases[] = {
        {"inside the first only", {120, 150}, {130, 160}, 1, 0},
        {"inside both: the first call takes it", {200, 150}, {210, 150}, 1, 0},
        {"pressed outside, released inside", {50, 150}, {120, 150}, 0, 0},
        {"pressed inside, released outside", {120, 150}, {120, 250}, 0, 0},
        {"pressed in the first, released in the second only", {120, 150}, {320, 150}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiScene s;
        s.press(c.down);
        EXPECT_EQ(s.panel->firstHits, 0);  // a press alone is no hit
        s.release(c.up);
        EXPECT_EQ(s.panel->firstHits, c.first);
        EXPECT_EQ(s.panel->secondHits, c.second);
        s.e.step();  // the release counts in its own frame only
        EXPECT_EQ(s.panel->firstHits, c.first);
    }
}

TEST(UiGuiTest, FingerZeroWorksAsThePointer) {
    GuiScene s;
    s.e.input().touchBegin(0, {300, 1000 - 150});
    s.e.step();
    s.e.input().touchEnd(0, {300, 1000 - 150});
    s.e.step();
    // x 300 is just past the first button (100 up to 300) and inside the second.
    EXPECT_EQ(s.panel->firstHits, 0);
    EXPECT_EQ(s.panel->secondHits, 1);
}

TEST(UiGuiTest, RecordsThisFramesDrawsWithDepth) {
    GuiScene s;
    s.e.step();
    s.e.step();
    const std::vector<GuiDraw>& draws = s.e.service<Gui>().draws();
    ASSERT_EQ(draws.size(), 4u);  // this frame's calls only
    EXPECT_EQ(draws[0].kind, GuiDraw::Kind::Label);
    EXPECT_EQ(draws[0].text, "Score");
    EXPECT_EQ(draws[0].depth, 1);
    EXPECT_EQ(draws[1].kind, GuiDraw::Kind::Texture);
    EXPECT_EQ(draws[1].texture, s.panel->texture);
    EXPECT_EQ(draws[1].depth, 0);
    EXPECT_EQ(draws[2].rect, (Rect{100, 100, 200, 100}));
}

TEST(UiGuiTest, ALabelKeepsItsStyleAndAFrameStartsClean) {
    // Records are kept and overwritten frame to frame: nothing of the last frame may show through.
    Engine e;
    Gui& gui = e.service<Gui>();
    GuiStyle bold{"LiberationSans-Bold", 30, Color::black(), TextAnchor::MiddleRight, false};
    auto picture = std::make_shared<Texture>(2, 2, "p");
    e.step();
    gui.label({0, 0, 10, 10}, "styled", bold);
    gui.drawTexture({0, 0, 5, 5}, picture);
    ASSERT_EQ(gui.draws().size(), 2u);
    ASSERT_TRUE(gui.draws()[0].style.has_value());
    EXPECT_EQ(*gui.draws()[0].style, bold);

    e.step();
    gui.drawTexture({1, 1, 5, 5}, nullptr);
    gui.label({2, 2, 10, 10}, "plain");
    const std::vector<GuiDraw>& now = gui.draws();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].kind, GuiDraw::Kind::Texture);
    EXPECT_EQ(now[0].texture, nullptr);
    EXPECT_TRUE(now[0].text.empty());
    EXPECT_FALSE(now[0].style.has_value());
    EXPECT_EQ(now[1].text, "plain");
    EXPECT_EQ(now[1].texture, nullptr);
    EXPECT_FALSE(now[1].style.has_value());
    e.step();
    EXPECT_TRUE(gui.draws().empty());
}

TEST(GuiRichText, TagsAreTakenOutAndTheFirstSizeIsKept) {
    struct Case {
        const char* text;
        const char* plain;
        int size;
    };
    const Case cases[] = {
        {"<size=16.64>Read Out</size>", "Read Out", 17},
        {"<b>Bold</b> and <i>it</i> <color=#ff0000>red</color>", "Bold and it red", 0},
        {"<size=20>a</size><size=30>b</size>", "ab", 20},
        {"1 < 2 > 0 <br> <size=x>y</size> <unknown>", "1 < 2 > 0 <br> <size=x>y <unknown>", 0},
        {"unclosed <size=12", "unclosed <size=12", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RichText r = stripRichText(c.text);
        EXPECT_EQ(r.text, c.plain);
        EXPECT_EQ(r.size, c.size);
    }
    // The first readable colour tag colours the label; one it cannot read stays as text.
    const RichText coloured = stripRichText("<color=#00ff0080>g</color><color=red>r</color>");
    EXPECT_EQ(coloured.text, "gr");
    ASSERT_TRUE(coloured.hasColor);
    EXPECT_FLOAT_EQ(coloured.color.g, 1.f);
    EXPECT_NEAR(coloured.color.a, 128.f / 255.f, 1e-6);
    const RichText unread = stripRichText("<color=#zz>x");
    EXPECT_EQ(unread.text, "<color=#zz>x");
    EXPECT_FALSE(unread.hasColor);
}

}  // namespace
}  // namespace engine
