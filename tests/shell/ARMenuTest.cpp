/*
 * Drives an ARMenu inside the small scene that ArMenuFixture builds and checks what its calls
 * leave behind: active flags, animal rotations, opened addresses and quit requests. A test first
 * calls openArScene, which loads the scene and runs one frame, because menu and the panels do not
 * exist before that. Panels are found by slot number, so the tests and the fixture must agree on
 * the layout: 0 is the main overlay, 1 and 3 are the tools panels, and 4 is the bar holding the
 * markers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/io/Prefs.h"
#include "shell/AppSettings.h"
#include "shell/ArMenuFixture.h"
#include "tracking/MainScript.h"

namespace faunix::testing {
namespace {

using ARMenuTest = ArMenuFixture;

TEST_F(ARMenuTest, StartSetsCurrAndEnablingShowsTheMainOverlay) {
    openArScene();
    EXPECT_EQ(ARMenu::curr.get(), menu);
    panel(0).setActive(false);
    // The menu is already enabled after the first frame, so it is switched off first to make the
    // next call a real change.
    menu->setEnabled(false);
    menu->setEnabled(true);
    EXPECT_TRUE(panel(0).activeSelf());
}

TEST_F(ARMenuTest, ToolsPanelsToggleAndCloseEachOther) {
    openArScene();
    // Each step: the call, then tools panel 1, marker 1, tools panel 2, marker 2 afterwards.
    struct Step {
        int type;
        bool panel1, marker1, panel2, marker2;
    };
    // The steps build on one another, each starting from the state the last one left. The calls
    // are 0, 0, 0, 1, 1, 1, 0, which cover opening, closing and replacing in both directions.
    const std::vector<Step> steps{
        {0, true, true, false, false},                                   // opens the first
        {0, false, false, false, false},                                 // and closes it
        {0, true, true, false, false},   {1, false, false, true, true},  // the second replaces the first
        {1, false, false, false, false},                                 // and closes; the first stays closed
        {1, false, false, true, true},   {0, true, true, false, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        menu->toolsbtnfcn(s.type);
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(panel(1).activeSelf(), s.panel1);
        EXPECT_EQ(marker(1).activeSelf(), s.marker1);
        EXPECT_EQ(panel(3).activeSelf(), s.panel2);
        EXPECT_EQ(marker(2).activeSelf(), s.marker2);
    }
}

TEST_F(ARMenuTest, ToolsPanelFollowsItsMarkerNotThePanel) {
    openArScene();
    // The marker says whether the panel counts as open: a panel shown by other means is closed by
    // the first press only when its marker is shown too.
    panel(1).setActive(true);
    // The panel is visible but its marker is not, so the press takes the opening branch: the panel
    // stays and the marker joins it.
    menu->toolsbtnfcn(0);
    EXPECT_TRUE(panel(1).activeSelf());
    EXPECT_TRUE(marker(1).activeSelf());
    // A marker hidden with its bar reads as closed.
    panel(4).setActive(false);
    // The marker's own flag is still set from the press above, and only its parent bar is off. The
    // panel staying open shows that the parent's state counts; going by the marker's own flag
    // would have closed it.
    menu->toolsbtnfcn(0);
    EXPECT_TRUE(panel(1).activeSelf());
}

// The X angle of each holder's animal, as a rotation, keeping the animal's Y angle of 30.
void expectAngle(const engine::Transform& animal, float x) {
    // Rotations are compared as quaternions because several sets of Euler angles describe the same
    // turn, above all near x = 90, where reading the angles back is ambiguous.
    const engine::Quaternion expected = engine::Quaternion::euler(x, 30, 0);
    EXPECT_LT(engine::Quaternion::angle(animal.localRotation(), expected), 0.05f)
        << "angles " << animal.localEulerAngles().x << " " << animal.localEulerAngles().y << " "
        << animal.localEulerAngles().z << ", expected x " << x;
}

TEST_F(ARMenuTest, RotateObjTurnsPlainAndFeedingHoldersAndBack) {
    openArScene();
    // A third holder from the scene's MainScript, named in capitals.
    engine::GameObject* feedingHolder = nullptr;
    {
        engine::Engine::BuildScope build(e);
        engine::GameObject& script = e.activeScene().createObject("Script");
        auto& main = script.addComponent<MainScript>();
        feedingHolder = &e.activeScene().createObject("LION_FEEDING");
        feedingHolder->createChild("Lion").transform().setLocalEulerAngles({0, 30, 0});
        // This holder is listed in the MainScript and not in menu->animalobject, so its turn below
        // proves that both lists are visited and that "feeding" matches in any letter case.
        main._AnimalObject.push_back(*feedingHolder);
    }
    const engine::Transform& third = feedingHolder->child(0).transform();

    menu->rotateObj();
    EXPECT_TRUE(menu->rotate90);
    expectAngle(animal(0), 90);
    // Feeding holders run a quarter turn behind the plain ones: the first press gives plain 90 and
    // feeding 0, the second plain 0 and feeding 270.
    expectAngle(animal(1), 0);
    expectAngle(third, 0);

    menu->rotateObj();
    EXPECT_FALSE(menu->rotate90);
    expectAngle(animal(0), 0);
    expectAngle(animal(1), 270);
    expectAngle(third, 270);
}

TEST_F(ARMenuTest, RotateToDefaultOnlyTurnsBackTurnedAnimals) {
    openArScene();
    menu->rotateToDefault();
    EXPECT_FALSE(menu->rotate90);
    expectAngle(animal(0), 0);
    // The feeding animal is the telling one: turning back without looking at rotate90 would have
    // put it at 270.
    expectAngle(animal(1), 0);

    menu->rotateObj();
    menu->rotateToDefault();
    EXPECT_FALSE(menu->rotate90);
    expectAngle(animal(0), 0);
    expectAngle(animal(1), 270);
}

TEST_F(ARMenuTest, RotateObjWithoutAMainScriptStillFlipsTheState) {
    openArScene();
    // The current script is static state, so the test first makes sure that none is set.
    ASSERT_FALSE(MainScript::_CurrentScript);
    menu->rotateObj();
    menu->rotateObj();
    EXPECT_FALSE(menu->rotate90);
    expectAngle(animal(0), 0);
}

TEST_F(ARMenuTest, ObjectActions) {
    openArScene();
    engine::GameObject* target = nullptr;
    {
        engine::Engine::BuildScope build(e);
        target = &e.activeScene().createObject("Target");
    }
    const engine::Ref<engine::GameObject> ref(*target);
    struct Case {
        const char* action;
        bool before, after;
    };
    // openBtn appears with both starting states because it toggles; the other actions are checked
    // in one direction.
    for (const Case& c : std::vector<Case>{{"closeFcn", true, false},
                                           {"openBtn", true, false},
                                           {"openBtn", false, true},
                                           {"openPanel", false, true},
                                           {"openLanguageLayout", false, true}}) {
        target->setActive(c.before);
        EXPECT_TRUE(engine::callAction(*menu, c.action, ref).ran) << c.action;
        EXPECT_EQ(target->activeSelf(), c.after) << c.action;
    }
    engine::callAction(*menu, "closeInstructions", ref);
    // The target is destroyed, not hidden, and the reference is checked after a frame has passed
    // so that the removal has taken effect.
    e.step();
    EXPECT_FALSE(ref);
}

TEST_F(ARMenuTest, LinksStoreAndUpdatePage) {
    openArScene();
    auto& settings = e.service<AppSettings>();
    settings.japaneseShopAddress = "https://shop.test/ja";
    settings.productPageAddress = "https://shop.test/cards";
    engine::GameObject* button = nullptr;
    {
        engine::Engine::BuildScope build(e);
        button = &e.activeScene().createObject("https://update.test/faunix");
    }

    menu->openLink("https://faunix.test/privacy");
    // The address to open is the name of the button's object.
    menu->openUpdateLink(*button);
    // Japanese selects the Japanese shop; no stored language, or another such as Korean, falls
    // back to the product page.
    menu->openStore();  // no stored language
    e.prefs().setString("Language", "japanese");
    menu->openStore();
    e.prefs().setString("Language", "korean");
    menu->openStore();
    EXPECT_EQ(e.application().openedURLs(),
              (std::vector<std::string>{"https://faunix.test/privacy", "https://update.test/faunix",
                                        "https://shop.test/cards", "https://shop.test/ja", "https://shop.test/cards"}));
}

TEST_F(ARMenuTest, CloseUpdateHidesTheNoticeUnlessTheUpdateIsForced) {
    openArScene();
    notice(9).setActive(true);
    panel(0).setActive(false);
    // The argument is the panel to show once the notice is gone.
    menu->closeUpdate(panel(0));
    EXPECT_FALSE(notice(9).activeSelf());
    EXPECT_TRUE(panel(0).activeSelf());
    EXPECT_FALSE(e.application().quitRequested());

    notice(9).setActive(true);
    // A forced update turns the same press into a quit request and leaves the notice standing.
    menu->forceUpdate = 1;
    menu->closeUpdate(panel(0));
    EXPECT_TRUE(e.application().quitRequested());
    EXPECT_TRUE(notice(9).activeSelf());
}

TEST_F(ARMenuTest, AMissingPanelIsASceneError) {
    openArScene();
    menu->panelAR[1].reset();
    EXPECT_THROW(menu->toolsbtnfcn(0), engine::MissingReference);
    // Four slots leave 0 to 3, which cuts off the bar in slot 4. Slot 1 is still empty, yet the
    // index error is the one raised, so the bar is reached before that panel.
    menu->panelAR.resize(4);
    EXPECT_THROW(menu->toolsbtnfcn(1), engine::IndexOutOfRange);
}

}  // namespace
}  // namespace faunix::testing
