// menuBtnAnimal: the secondary library scene's menu (title clips by language, labels from the
// language data file with the left-to-right heights and the right-to-left wrap, the tools toggle,
// the way back), and the grid sizing components.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/cellsizesetup.h"
#include "catalogue/layoutGroupSize.h"
#include "catalogue/menuBtnAnimal.h"
#include "localisation/LocalisationFixture.h"
#include "platform/core/AudioClip.h"
#include "platform/core/SceneManager.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace faunix::testing {
namespace {

// Tests the secondary library scene's menu and, further down, the components that size grids. The
// menu tests write a language file and set preferences where needed, call build(), and then step
// the engine so that start picks the title clips and the labels are filled once the file has been
// read. Later calls go straight to the button handlers. The grid tests use a separate fixture with
// its own engine, build a parent and child rectangle, add one sizing component and compare the
// cell sizes after it has run.
class MenuBtnAnimalTest : public LocalisationFixture {
protected:
    // Label k gets "ui"[34 + k]; the file's "ui" has 34 fillers, then `texts`.
    void writeLanguageData(const std::string& language, const std::vector<std::string>& texts, bool rtl = false) {
        // The JSON is joined by hand without escaping, so the texts must not contain quotes or
        // backslashes. Each filler ends in a comma, so at least one text has to follow for the
        // list to be valid.
        std::string ui;
        for (int i = 0; i < 34; ++i) ui += "\"filler\",";
        for (std::size_t i = 0; i < texts.size(); ++i) ui += (i ? ",\"" : "\"") + texts[i] + "\"";
        write(info_folder() / ("LanguageData" + language + ".txt"),
              std::string("{\"rtl\":") + (rtl ? "true" : "false") + ",\"ui\":[" + ui + "]}");
    }

    // The menu with `labels` labels (each 300 x 80 on a canvas), two title sources, a tool bar with
    // its two indicators and two tool panels.
    void build(int labels = 3) {
        // Holds the new components back until the scope closes, so the menu's lists and references
        // are filled before it wakes.
        engine::Engine::BuildScope scope(e);
        engine::Scene& scene = e.activeScene();
        engine::GameObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<engine::RectTransform>();
        auto& c = canvas.addComponent<engine::Canvas>();
        // A scale other than 1 makes the canvas scale visible in the wrap width that the
        // right-to-left test computes.
        c.scaleFactor = 2;
        menu = &scene.createObject("Menu").addComponent<menuBtnAnimal>();
        menu->cnvs = c;
        for (int k = 0; k < labels; ++k) {
            engine::GameObject& l = canvas.createChild("Label" + std::to_string(k));
            l.addComponent<engine::RectTransform>().sizeDelta = {300, 80};
            menu->textEditObj.push_back(l.addComponent<engine::Text>());
        }
        for (int i = 0; i < 2; ++i) {
            menu->ASAnimal.push_back(
                scene.createObject("Title" + std::to_string(i)).addComponent<engine::AudioSource>());
            // Each clip is named after its language and its index, such as "ko1", so a test can
            // read the chosen list and position from the name alone.
            for (auto* list : {&menu->ACEnglish, &menu->ACKorean, &menu->ACItalian})
                list->push_back(std::make_shared<engine::AudioClip>(std::string(list == &menu->ACEnglish      ? "en"
                                                                                    : list == &menu->ACKorean ? "ko"
                                                                                                              : "it") +
                                                                        std::to_string(i),
                                                                    8000, 1, std::vector<float>(80)));
        }
        engine::GameObject& bar = canvas.createChild("ToolBar");
        // Three children, so the indicator of a tool has the same index as its panel in panelAR: 1
        // or 2. The bar itself takes index 0 there.
        for (int k = 0; k < 3; ++k) bar.createChild("Indicator" + std::to_string(k)).setActive(false);
        menu->panelAR = {bar, canvas.createChild("Tool1"), canvas.createChild("Tool2")};
        menu->panelAR[1]->setActive(false);
        menu->panelAR[2]->setActive(false);
        engine::GameObject& vr = canvas.createChild("VRButton");
        menu->vrbtn = vr;
        auto& mask = canvas.createChild("ToolsMask").addComponent<engine::Mask>();
        // The mask starts off and the stereo button starts on, so the iPad test sees both of them
        // change.
        mask.setEnabled(false);
        menu->rectTools = mask;
    }
    // Start, then the file's answer.
    void run() {
        e.step();
        // The labels are filled some time after start, when the file has been read, so one step is
        // not enough for tests that look at texts or heights.
        e.runFor(0.2);
    }
    engine::Text& label(std::size_t k) const { return *menu->textEditObj[k]; }
    float height(std::size_t k) const {
        return label(k).gameObject().getComponent<engine::RectTransform>()->rect().height;
    }

    menuBtnAnimal* menu = nullptr;
};

TEST_F(MenuBtnAnimalTest, TitleClipsFollowTheStoredLanguage) {
    struct Case {
        std::string language;
        std::string clip;
    };
    // An empty language and one without a clip list here both end up with the English clips. The
    // language field differs: the empty one becomes "english", while "portuguese" stays as stored.
    for (const Case& c : {Case{"korean", "ko1"}, Case{"italian", "it1"}, Case{"", "en1"}, Case{"english", "en1"},
                          Case{"portuguese", "en1"}}) {
        SCOPED_TRACE(c.language);
        // Stored before the step, because start reads the language and chooses the clips there.
        e.prefs().setString("Language", c.language);
        build();
        e.step();
        EXPECT_EQ(menu->ASAnimal[1]->clip->name(), c.clip);
        EXPECT_EQ(menu->language, c.language.empty() ? "english" : c.language);
        // Removes this pass's menu and steps once, so that in the next pass the root named "Menu"
        // is the new one.
        e.activeScene().findRoot("Menu")->destroy();
        e.step();
    }
}

TEST_F(MenuBtnAnimalTest, LeftToRightLabelsShrinkPastTwentyCharacters) {
    // The first text has 21 characters and its label shrinks from 80 to 32, which is 0.4 of the
    // height. The second has exactly 20 and keeps 80, so the limit itself still counts as short.
    writeLanguageData("english", {"A label of twenty-one", "Twenty characters ok", "Line<br>two"});
    build();
    run();
    EXPECT_FLOAT_EQ(menu->sizebtntools, 80);
    EXPECT_FALSE(menu->rtllanguage);
    EXPECT_EQ(label(0).text, "A label of twenty-one");
    EXPECT_FLOAT_EQ(height(0), 32);
    EXPECT_FLOAT_EQ(height(1), 80);
    // Shrinking changes the height alone; the width stays at 300.
    EXPECT_FLOAT_EQ(label(0).gameObject().getComponent<engine::RectTransform>()->rect().width, 300);
    // In a left-to-right language of this menu the "<br>" does become a line break, unlike the
    // titles in the catalogue.
    EXPECT_EQ(label(2).text, "Line\ntwo");
    EXPECT_FLOAT_EQ(height(2), 80);
}

TEST_F(MenuBtnAnimalTest, LabelTwelveIsAlignedUpperLeft) {
    std::vector<std::string> texts(13, "text");
    writeLanguageData("english", texts);
    // 13 labels are needed for index 12 to exist.
    build(13);
    // Labels 11 and 12 start with the same alignment, so the change on label 12 alone shows that
    // the rule is tied to that index.
    label(12).alignment = engine::TextAnchor::MiddleCenter;
    label(11).alignment = engine::TextAnchor::MiddleCenter;
    run();
    EXPECT_EQ(label(12).alignment, engine::TextAnchor::UpperLeft);
    EXPECT_EQ(label(11).alignment, engine::TextAnchor::MiddleCenter);
}

TEST_F(MenuBtnAnimalTest, RightToLeftLabelTwoIsWrappedAtTheScreensFontSize) {
    e.prefs().setString("Language", "arabic");
    // The font size follows the screen height: 2000 gives the size of 50 checked below. It must be
    // set before the labels are filled.
    e.application().screenHeight = 2000;
    const std::string word = "\xd9\x83\xd9\x84\xd8\xa8";  // an Arabic word
    std::string longText;
    // Thirty words make a line far wider than the label, so the wrap has to break it.
    for (int i = 0; i < 30; ++i) longText += (i ? " " : "") + word;
    writeLanguageData("arabic", {word + "<br>" + word, word + ">br<" + word, longText}, true);
    build();
    // build() leaves the Arabic list empty, so it borrows the English clips before start chooses
    // the title clips.
    menu->ACArabic = menu->ACEnglish;
    run();
    EXPECT_TRUE(menu->rtllanguage);
    EXPECT_EQ(menu->arabicStyle.fontSize, 50);
    EXPECT_EQ(label(2).alignment, engine::TextAnchor::UpperRight);
    // Both "<br>" and ">br<" are replaced by a line break before shaping, so the first two labels
    // end up with the same text.
    EXPECT_EQ(label(0).text, shaper().convert(word + "\n" + word));
    EXPECT_EQ(label(1).text, shaper().convert(word + "\n" + word));
    EXPECT_FLOAT_EQ(height(0), 80);  // right-to-left labels keep their height
    // The wrap width is the label's width times the canvas scale times 0.85: 300 * 2 * 0.85 = 510.
    // The menu's own style is passed in, so the font size set during run() is used here too.
    const std::string wrapped = shaper().convertWithWordWrap(longText, 300 * 2 * 0.85f, menu->arabicStyle);
    EXPECT_EQ(label(2).text, wrapped);
    // Makes sure the text really was broken. Without a break, the comparison above would also pass
    // for a menu that never wraps.
    EXPECT_NE(wrapped.find('\n'), std::string::npos);
}

TEST_F(MenuBtnAnimalTest, AMissingLanguageFileLeavesTheLabels) {
    // No language file is written in this test, so the labels must keep both their text and their
    // height.
    build();
    label(0).text = "before";
    run();
    EXPECT_EQ(label(0).text, "before");
    EXPECT_FLOAT_EQ(height(0), 80);
}

TEST_F(MenuBtnAnimalTest, OnAnIpadTheStereoButtonHidesAndTheToolMaskComesOn) {
    // The device model has to be set before the step, as start decides from it whether to hide the
    // button and turn on the mask.
    e.application().deviceModel = "iPad13,4";
    build();
    e.step();
    EXPECT_FALSE(menu->vrbtn->activeSelf());
    EXPECT_TRUE(menu->rectTools->enabled());
}

TEST_F(MenuBtnAnimalTest, ToolsToggleOpensOneToolAndClosesTheOther) {
    build();
    e.step();
    // The index here is that of the panel, which is one more than the tool type: toolsbtnfcn(0)
    // works on panel 1 and toolsbtnfcn(1) on panel 2.
    auto open = [this](std::size_t t) { return menu->panelAR[t]->activeSelf(); };
    auto indicator = [this](std::size_t t) { return menu->panelAR[0]->child(t).activeSelf(); };
    menu->toolsbtnfcn(1);
    EXPECT_TRUE(open(2));
    EXPECT_TRUE(indicator(2));
    EXPECT_FALSE(open(1));
    EXPECT_FALSE(indicator(1));
    // The same type a second time closes the tool again and leaves the other one closed.
    menu->toolsbtnfcn(1);
    EXPECT_FALSE(open(2));
    EXPECT_FALSE(indicator(2));
    EXPECT_FALSE(open(1));
    menu->toolsbtnfcn(0);
    menu->toolsbtnfcn(5);  // any non-zero type is tool 2: it opens and closes tool 1
    EXPECT_TRUE(open(2));
    EXPECT_FALSE(open(1));
    EXPECT_FALSE(indicator(1));
}

TEST_F(MenuBtnAnimalTest, BackToMainOpensTheMainScene) {
    bool built = false;
    // The main scene is registered with a builder that merely sets a flag, which is enough to see
    // that it was opened.
    e.scenes().add("CardBoardPlusNewAnimal", [&built](engine::Scene&) { built = true; });
    build();
    engine::GameObject& chain = e.activeScene().createObject("Chain");
    engine::GameObject& interaction = e.activeScene().createObject("Interaction");
    // Starts hidden, so the check after backToMain shows that the call turned it on.
    interaction.setActive(false);
    menu->panelChain = chain;
    menu->panelInteraction = interaction;
    e.step();
    menu->backToMain();
    // Checked before the steps below, while the scene that holds this object is still the active
    // one.
    EXPECT_TRUE(interaction.activeSelf());
    // The scene does not change inside backToMain. The test allows two steps before it expects the
    // new scene to be built and active.
    e.step();
    e.step();
    EXPECT_TRUE(built);
    EXPECT_EQ(e.activeScene().name(), "CardBoardPlusNewAnimal");
}

TEST_F(MenuBtnAnimalTest, PanelHandlers) {
    build();
    e.step();
    engine::GameObject& panel = e.activeScene().createObject("Panel");
    menu->closeMenu(panel);
    EXPECT_FALSE(panel.activeSelf());
    menu->openMenu(panel);
    EXPECT_TRUE(panel.activeSelf());
    // closePanel destroys the object, whereas closeMenu just hides it so that openMenu can show it
    // again. The step lets the removal take effect.
    menu->closePanel(panel);
    e.step();
    EXPECT_EQ(e.activeScene().findRoot("Panel"), nullptr);
}

// ---- grid sizing ----

class GridSizingTest : public ::testing::Test {
protected:
    // A parent rectangle of the given size on a canvas (with a grid of its own when asked), with a
    // child carrying a grid.
    engine::GameObject& build(engine::Vector2 parentSize, engine::Vector2 childSize = {100, 100},
                              bool parentGrid = false) {
        // The components wake when this scope closes on return, so sizing components that the
        // tests add afterwards find finished rectangles and grids.
        engine::Engine::BuildScope scope(e);
        engine::GameObject& canvas = e.activeScene().createObject("Canvas");
        canvas.addComponent<engine::RectTransform>();
        canvas.addComponent<engine::Canvas>();
        parent = &canvas.createChild("Parent");
        parent->addComponent<engine::RectTransform>().sizeDelta = parentSize;
        if (parentGrid) parent->addComponent<engine::GridLayoutGroup>();
        engine::GameObject& child = parent->createChild("Grid");
        child.addComponent<engine::RectTransform>().sizeDelta = childSize;
        grid = &child.addComponent<engine::GridLayoutGroup>();
        return child;
    }
    engine::Engine e;
    engine::GameObject* parent = nullptr;
    engine::GridLayoutGroup* grid = nullptr;
};

TEST_F(GridSizingTest, PaddingIsTenthsOfTheTruncatedBase) {
    // The base is cut to 355 first, then 3 * 355 / 10 = 106.5 is cut to 106. With 99.99 the base
    // is 99 and 7 * 99 / 10 gives 69. Negative tenths are cut towards zero, so -3 gives -106 and
    // not -107.
    EXPECT_EQ(layoutGroupSize::padding(3, 355.9f), 106);
    EXPECT_EQ(layoutGroupSize::padding(7, 99.99f), 69);
    EXPECT_EQ(layoutGroupSize::padding(-3, 355.9f), -106);
    EXPECT_EQ(layoutGroupSize::padding(0, 355.9f), 0);
}

TEST_F(GridSizingTest, LayoutGroupSizeSizesFromTheParentAfterHalfASecond) {
    for (bool byWidth : {true, false}) {
        SCOPED_TRACE(byWidth);
        // Width and height differ, so the result shows which of them was used as the base. The
        // fraction in 355.9 also separates the exact base from the truncated one.
        engine::GameObject& child = build({355.9f, 200});
        auto* sizing = &child.addComponent<layoutGroupSize>();
        sizing->width = byWidth;
        sizing->cellsizeX = 0.5f;
        sizing->cellsizeY = 0.25f;
        sizing->spasingX = 0.1f;
        sizing->spasingY = 0.05f;
        sizing->paddingleft = 3;
        sizing->paddingright = 1;
        sizing->paddingtop = 2;
        sizing->paddingbottom = 5;
        e.step();
        EXPECT_FLOAT_EQ(grid->cellSize.x, 100);  // untouched during the wait
        // Together with the step above this passes the half second that the component waits before
        // it sizes the grid.
        e.runFor(0.5);
        const float base = byWidth ? 355.9f : 200;
        // Cell size and spacing use the exact base, and padding uses the whole one. By width the
        // cell is 0.5 * 355.9 = 177.95 wide, while the left padding is 3 * 355 / 10 = 106.
        const int whole = byWidth ? 355 : 200;
        EXPECT_NEAR(grid->cellSize.x, 0.5f * base, 1e-3);
        EXPECT_NEAR(grid->cellSize.y, 0.25f * base, 1e-3);
        EXPECT_NEAR(grid->spacing.x, 0.1f * base, 1e-3);
        EXPECT_NEAR(grid->spacing.y, 0.05f * base, 1e-3);
        EXPECT_EQ(grid->padding.left, 3 * whole / 10);
        EXPECT_EQ(grid->padding.right, whole / 10);
        EXPECT_EQ(grid->padding.top, 2 * whole / 10);
        EXPECT_EQ(grid->padding.bottom, 5 * whole / 10);
        // Removes the whole tree before the second pass builds a new root with the same name.
        e.activeScene().findRoot("Canvas")->destroy();
        e.step();
    }
}

TEST_F(GridSizingTest, CellSizeSetupAndToolsUseTheObjectsOwnSize) {
    // The object is 240 by 60 inside a parent of 400 by 400, so sizes taken from the parent would
    // stand out.
    engine::GameObject& a = build({400, 400}, {240, 60});
    a.addComponent<cellsizesetup>();
    e.step();
    // Both sides of the cell are 60, the object's height, so the cell is square although the
    // object is not.
    EXPECT_FLOAT_EQ(grid->cellSize.x, 60);
    EXPECT_FLOAT_EQ(grid->cellSize.y, 60);

    auto& tools = a.addComponent<cellsizetools>();
    tools.sizex = 0.25f;
    tools.sizey = 0.5f;
    e.step();
    // Both factors apply to the object's width: 0.25 * 240 = 60 and 0.5 * 240 = 120. Taken from
    // the height of 60 they would give 15 and 30.
    EXPECT_FLOAT_EQ(grid->cellSize.x, 60);
    EXPECT_FLOAT_EQ(grid->cellSize.y, 120);
}

// Records an object's size in its first update, before the frame's layout pass re-sizes it.
class SizeProbe : public engine::Component {
    ENGINE_COMPONENT(SizeProbe)

public:
    // -1 means that no size has been recorded yet, a value that a real size here does not take.
    engine::Vector2 seen{-1, -1};
    void update() override {
        // Keeps the first reading only. Later updates would see the size that the parent's grid
        // has given the object.
        if (seen.x < 0) seen = getComponent<engine::RectTransform>()->sizeDelta;
    }
};
ENGINE_NO_ACTIONS(SizeProbe)

TEST_F(GridSizingTest, SizeFitSizesTheParentsCellsAndSquaresItself) {
    e.application().screenHeight = 1000;
    // The child starts at 10 by 20 and its parent has a grid, so both the squaring and the change
    // to the parent's cells can be seen.
    engine::GameObject& child = build({400, 150}, {10, 20}, true);
    child.addComponent<sizefit>();
    auto& probe = child.addComponent<SizeProbe>();
    e.step();
    const auto* parentGrid = parent->getComponent<engine::GridLayoutGroup>();
    EXPECT_FLOAT_EQ(parentGrid->cellSize.x, 80);
    EXPECT_FLOAT_EQ(parentGrid->cellSize.y, 80);
    // The child squares itself to 150, the height of its parent. The size is read from the probe
    // because the layout pass then fits the child into the parent's cell of 80 by 80.
    EXPECT_FLOAT_EQ(probe.seen.x, 150);
    EXPECT_FLOAT_EQ(probe.seen.y, 150);
}

}  // namespace
}  // namespace faunix::testing
