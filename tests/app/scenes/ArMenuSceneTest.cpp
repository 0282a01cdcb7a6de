// The AR menu on the main AR scene as the app builds it (bundled content): its buttons reach the
// scenes of the menu, the tools panels, the quarter turn of the card animals, the stereo viewer,
// the support pop-up, the exit prompt and the way back from the library.

#include "app/scenes/ArMenuScene.h"

#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/App.h"
#include "app/scenes/CaptureScenes.h"
#include "app/scenes/FeedingScenes.h"
#include "app/scenes/LanguageScenes.h"
#include "app/scenes/MainScene.h"
#include "app/scenes/MainSceneFixture.h"
#include "app/scenes/NavigationScenes.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/device/XrSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/world/Camera.h"
#include "services/FirebaseManager.h"
#include "shell/ARMenu.h"
#include "shell/InformationMenu.h"
#include "shell/OpenARMenu.h"

namespace fs = std::filesystem;

namespace {

// The main scene with the AR menu on it, built as the app's main scene builder will call it.
void buildMainSceneWithMenu(engine::Scene& scene) {
    // The lines below look up the roots that this call creates: Data, Canvas, ARCamera and
    // ImageTargets. It must therefore stay first.
    buildMainScene(scene);
    auto* data = scene.findRoot("Data")->getComponent<faunix::MainDataAnimal>();
    if (scene.findRoot("ARMenu")) return;  // the scene builds its menu itself
    buildArMenu(scene, *scene.findRoot("Canvas"), *data, *scene.findRoot("ARCamera"),
                cardHolders(*scene.findRoot("ImageTargets")));
    // Added only when the object has none yet, so that a tap is not answered by two information
    // menus.
    if (!data->RectObj->getComponent<faunix::InformationMenu>()) addInformationMenu(*data->RectObj, *data);
}

// Runs the real scene builders under the engine of the fixture. Every test starts in the main
// scene with its menu already up, and works by object paths, so renaming an object in a builder
// breaks these tests.
class ArMenuSceneTest : public MainSceneFixture {
protected:
    void SetUp() override {
        prepareFolders("armenu");
        // Startup and the main scene are added first, which matches their places 0 and 1 in the
        // app's own catalogue. The empty builders only make a name loadable; nothing is built for
        // them.
        e.scenes().add("Startup", [](engine::Scene&) {});
        e.scenes().add("CardBoardPlusNewAnimal", buildMainSceneWithMenu);
        e.scenes().add(cardboardFeedingSceneName, buildCardboardFeedingScene);
        e.scenes().add(quizSceneName, buildQuizScene);
        e.scenes().add(selfieSceneName, buildSelfieScene);
        e.scenes().add(hollowSceneName, buildHollowScene);
        e.scenes().add("CardBoardPlusNewAnimalFeeding", [](engine::Scene&) {});
        e.scenes().loadScene("CardBoardPlusNewAnimal");
        e.runFrames(2);
        // Read after two frames in the loaded scene. If it is null, the fatal failure in SetUp
        // keeps the test body from running, so tests can use the pointer without a check.
        menu = faunix::ARMenu::curr.get();
        ASSERT_NE(menu, nullptr);
    }

    // Goes through the event system rather than calling the button. The ASSERT leaves only this
    // helper, so the calling test goes on after a failed tap and may report more failures that
    // follow from it.
    void tap(const std::string& path) { ASSERT_TRUE(e.service<engine::EventSystem>().click(object(path))) << path; }
    // Asks for the state in the hierarchy, so an object that is switched on below a hidden parent
    // counts as not shown.
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }

    // Belongs to the scene loaded in SetUp and is not refreshed later. A test that loads a scene
    // again must fetch the menu anew before using it.
    faunix::ARMenu* menu = nullptr;
};

TEST_F(ArMenuSceneTest, MenuStartsWithoutErrors) {
    // Runs past the time of the loading overlay, which other tests here find gone after 3.1 s, so
    // errors logged while it goes away are included.
    e.runFor(3.5);
    std::string errors;
    // rfind with position 0 matches only at the start of the line. Errors that begin with this
    // text are tolerated; all others are joined, so that one failure lists them together.
    for (const auto& line : e.log().lines())
        if (line.level == engine::LogLevel::Error && line.text.rfind("No built-in voice-over pack", 0) != 0)
            errors += line.text + "\n";
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(shown("Canvas/AROverlay"));
    EXPECT_FALSE(shown("Canvas/StereoscopicView"));
    EXPECT_FALSE(shown("Canvas/Notices/LoadingNotice"));
    // The menu leaves the middle of the screen to the cards' animals.
    EXPECT_TRUE(e.service<engine::EventSystem>().raycastAll({960, 540}).empty());
}

TEST_F(ArMenuSceneTest, TheToolsPanelsButtonsDoNotCoverOneAnother) {
    for (const char* panel : {"Canvas/ARTools/ARTools1", "Canvas/ARTools/ARTools2"}) {
        // The panel is switched on directly, without its bar button, and one frame is run before
        // the rectangles are read.
        object(panel).setActive(true);
        e.step();
        std::vector<engine::GameObject*> buttons;
        // Only direct children with a Button count. Labels and pictures may overlap buttons
        // without failing the test.
        for (std::size_t i = 0; i < object(panel).childCount(); ++i)
            if (object(panel).child(i).getComponent<engine::Button>()) buttons.push_back(&object(panel).child(i));
        // With fewer than two buttons the loops below would compare nothing and the test would
        // pass without testing.
        EXPECT_GE(buttons.size(), 2u) << panel;
        // Starting j after i takes each pair once and never compares a button with itself: three
        // buttons give 0-1, 0-2 and 1-2.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const engine::Rect a = buttons[i]->getComponent<engine::RectTransform>()->screenRect();
                const engine::Rect b = buttons[j]->getComponent<engine::RectTransform>()->screenRect();
                EXPECT_FALSE(a.overlaps(b)) << buttons[i]->path() << " and " << buttons[j]->path();
            }
    }
}

TEST_F(ArMenuSceneTest, ModeButtonsOpenTheirScenes) {
    tap("Canvas/AROverlay/Quiz");
    // The quiz opens within one frame. Hollow mode below first shows the loading notice and is
    // given 1.6 s.
    e.step();
    EXPECT_EQ(e.activeScene().name(), "animalquiz");
    e.input().keyDown(engine::KeyCode::Escape);
    e.runFrames(2);
    EXPECT_EQ(e.activeScene().name(), "CardBoardPlusNewAnimal");
    // The key is let go only once the main scene is back. The frames after that let the new scene
    // settle before its buttons are tapped.
    e.input().keyUp(engine::KeyCode::Escape);
    e.runFrames(2);

    tap("Canvas/ARTools/ARToolsBar/Tools2Button");
    ASSERT_TRUE(shown("Canvas/ARTools/ARTools2"));
    tap("Canvas/ARTools/ARTools2/HollowMode");
    EXPECT_TRUE(shown("Canvas/Notices/LoadingNotice"));
    e.runFor(1.6);
    EXPECT_EQ(e.activeScene().name(), "Hollowmode");
}

TEST_F(ArMenuSceneTest, FeedingCardsOpenBehindTheirLoadingScreen) {
    // SetUp does not register this scene, so it must be added before the tap that leads to it.
    e.scenes().add(loadingFeedingSceneName, buildLoadingFeedingScene);
    tap("Canvas/ARTools/ARToolsBar/Tools2Button");
    tap("Canvas/ARTools/ARTools2/FeedingCards");
    EXPECT_TRUE(shown("Canvas/Notices/LoadingNotice"));
    e.runFor(1.6);
    EXPECT_EQ(e.activeScene().name(), loadingFeedingSceneName);
    // The name alone would also fit an empty scene. The start button shows that the builder has
    // run.
    ASSERT_NE(e.findObject("Canvas/Caution/StartButton"), nullptr);
}

TEST_F(ArMenuSceneTest, RotateTurnsTheCardAnimals) {
    tap("Canvas/ARTools/ARToolsBar/Tools1Button");
    tap("Canvas/ARTools/ARTools1/Rotate");
    EXPECT_TRUE(menu->rotate90);
    // A quarter turn, once: the animal turns in the card's model root, whose angle a found
    // report resets.
    const engine::Transform& lion = object("ImageTargets/Lion/Model/Lion").transform();
    const engine::Transform& target = object("ImageTargets/Lion").transform();
    // The model root must stay at 0 while the animal below it has the 90 degrees. The angle
    // between card and animal in world space then confirms that nothing in between cancels or
    // doubles the turn.
    EXPECT_NEAR(object("ImageTargets/Lion/Model").transform().localEulerAngles().x, 0, 0.01);
    EXPECT_NEAR(lion.localEulerAngles().x, 90, 0.01);
    EXPECT_NEAR(engine::Quaternion::angle(target.rotation(), lion.rotation()), 90, 0.01);
    // The second press turns back to 0 instead of adding another quarter, which would give 180.
    tap("Canvas/ARTools/ARTools1/Rotate");
    EXPECT_NEAR(engine::Quaternion::angle(target.rotation(), lion.rotation()), 0, 0.01);
}

TEST_F(ArMenuSceneTest, StereoButtonSplitsTheCameraPictureOnTheFirstPressAndItsExitIsDrawnOverIt) {
    // The pointer stays good for the whole test because entering and leaving the stereo view does
    // not load a scene.
    auto* camera = object("ARCamera").getComponent<engine::Camera>();
    EXPECT_FALSE(shown("Canvas/StereoscopicView"));
    tap("Canvas/MenuBar/VRButton");
    e.runFrames(2);
    // A camera with a target texture draws into that picture instead of the screen. Leaving the
    // view has to clear it again, which is checked after the exit button.
    EXPECT_NE(camera->targetTexture, nullptr);
    EXPECT_TRUE(shown("Canvas/StereoscopicView"));
    EXPECT_TRUE(shown("Canvas/StereoOverlay"));
    // The exit comes after the eye pictures, so it is drawn over them.
    EXPECT_GT(object("Canvas/StereoOverlay").siblingIndex(), object("Canvas/StereoscopicView").siblingIndex());
    EXPECT_FALSE(shown("Canvas/AROverlay"));
    EXPECT_TRUE(e.service<engine::XrSettings>().isDeviceActive());
    tap("Canvas/StereoOverlay/ExitStereo");
    e.runFrames(2);
    EXPECT_EQ(camera->targetTexture, nullptr);
    EXPECT_TRUE(shown("Canvas/AROverlay"));
    EXPECT_TRUE(shown("Canvas/MenuBar"));
}

TEST_F(ArMenuSceneTest, SupportPopupTakesTheLanguagesAddress) {
    tap("Canvas/ARTools/ARToolsBar/Tools2Button");
    tap("Canvas/ARTools/ARTools2/Support");
    ASSERT_TRUE(shown("Canvas/SupportPopup"));
    tap("Canvas/SupportPopup/OpenSupport");
    // Exactly one address for one press. The assertion also protects the read of entry 0 below.
    ASSERT_EQ(e.application().openedURLs().size(), 1u);
    EXPECT_EQ(e.application().openedURLs()[0], "https://www.faunix.invalid/support");
    tap("Canvas/SupportPopup/Close");
    EXPECT_FALSE(shown("Canvas/SupportPopup"));
}

TEST_F(ArMenuSceneTest, BackKeyPromptsThenQuits) {
    e.runFor(3.1);  // the loading overlay is gone
    EXPECT_FALSE(shown("Canvas/LoadingOverlay"));
    e.input().keyDown(engine::KeyCode::Escape);
    e.step();
    e.input().keyUp(engine::KeyCode::Escape);
    EXPECT_TRUE(shown("Canvas/ExitPrompt"));
    // The key was released before this wait, so the next keyDown is a new press. It comes 1.2 s
    // after the first and must still quit.
    e.runFor(1.2);
    e.input().keyDown(engine::KeyCode::Escape);
    e.step();
    EXPECT_TRUE(e.application().quitRequested());
}

// The prompt names the key that quits: the phone's back key, a computer's Escape.
TEST_F(ArMenuSceneTest, TheExitPromptNamesTheKeyOfTheDevice) {
    struct Case {
        engine::Platform platform;
        const char* prompt;
    };
    for (const Case& c : {Case{engine::Platform::Other, "Press Escape again to quit"},
                          Case{engine::Platform::OSXPlayer, "Press Escape again to quit"},
                          Case{engine::Platform::Android, "Press back again to quit"},
                          Case{engine::Platform::IPhonePlayer, "Press back again to quit"}}) {
        // Set before the scene is loaded, so that the whole scene starts on that platform. Loading
        // it again for each case also brings the loading overlay back, hence the wait in every
        // round.
        e.application().platform = c.platform;
        e.scenes().loadScene("CardBoardPlusNewAnimal");
        e.runFor(3.1);  // the loading overlay is gone
        e.input().keyDown(engine::KeyCode::Escape);
        e.step();
        e.input().keyUp(engine::KeyCode::Escape);
        e.step();
        ASSERT_TRUE(shown("Canvas/ExitPrompt"));
        EXPECT_EQ(object("Canvas/ExitPrompt/Text").getComponent<engine::Text>()->text, c.prompt)
            << engine::platformName(c.platform);
    }
}

TEST_F(ArMenuSceneTest, ListCellMarksOnlyTheChosenCellAndOpensTheAnimal) {
    tap("Canvas/MenuBar/LibraryList/Lion");
    EXPECT_TRUE(shown("Canvas/MenuBar/LibraryList/Lion/Chosen"));
    // Reads the mark's own switch. With shown() a hidden parent would be enough to make this check
    // pass.
    EXPECT_FALSE(object("Canvas/MenuBar/LibraryList/Dog/Chosen").activeSelf());
    EXPECT_TRUE(shown("Canvas/MenuBar/LibraryList/Dog/Name"));
    tap("Canvas/MenuBar/LibraryList/Dog");
    EXPECT_FALSE(object("Canvas/MenuBar/LibraryList/Lion/Chosen").activeSelf());
    e.runFor(2.2);  // 1 s to the reading, then the view's own second
    auto* data = faunix::MainDataAnimal::current.get();
    EXPECT_EQ(data->animalSelected, "Dog");
    EXPECT_TRUE(shown("Canvas/LibraryView"));
}

TEST_F(ArMenuSceneTest, LibraryWayBackRestoresTheCameraView) {
    auto* data = faunix::MainDataAnimal::current.get();
    ASSERT_NE(data->openARMenu.get(), nullptr);
    // Selects the animal directly instead of tapping its cell. The cell's 1 s wait falls away and
    // only the view's own second remains, so 1.2 s is enough here where the tap needed 2.2 s.
    data->SelectItemObj(object("Canvas/MenuBar/LibraryList/Dog"));
    e.runFor(1.2);
    EXPECT_FALSE(shown("Canvas/AROverlay"));
    EXPECT_TRUE(shown("Canvas/LibraryView"));
    data->openARMenu->Clickue();
    EXPECT_TRUE(shown("Canvas/AROverlay"));
    EXPECT_TRUE(shown("Canvas/MenuBar"));
    EXPECT_TRUE(shown("Canvas/CaptureBar"));
    EXPECT_FALSE(shown("Canvas/LibraryView"));
    // The visible parts are not all that has to come back: the library state must be off and the
    // tracker on, or the cards would no longer be followed.
    EXPECT_FALSE(data->viewData);
    EXPECT_TRUE(e.service<engine::ImageTargetTracker>().trackerEnabled());
}

}  // namespace
