// The library view of the main AR scene on the bundled content: a cell opens its animal (title,
// description, model, reading), the model turns and pinches, the back control closes the view, and
// the secondary library scene goes back to the main one.

#include "app/scenes/LibraryScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/App.h"
#include "app/scenes/MainScene.h"
#include "app/scenes/MainSceneFixture.h"
#include "audio/PlayAudio.h"
#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "catalogue/menuBtnAnimal.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/io/Json.h"
#include "platform/io/Prefs.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RtlShaper.h"
#include "platform/ui/Text.h"
#include "services/FirebaseManager.h"
#include "shell/ARMenu.h"
#include "shell/openSidebar.h"

namespace fs = std::filesystem;

namespace {

// Loads the main scene with the library scene registered beside it. The raw data pointer refers to
// the hub of that main scene, so it may be used just as long as the scene stays loaded.
class LibraryViewTest : public MainSceneFixture {
protected:
    void SetUp() override {
        // The folders and the stored series have to be in place before loadScene, because the
        // scene is built on them.
        prepareFolders("library");
        e.application().dataPath = faunix::App::defaultAssetsFolder().string();
        // Stores series 1 as the last one chosen. The first test finds it in the log, and the
        // series test proves its press by seeing the value change to 0.
        e.prefs().setInt("labeled", 1);
        e.scenes().add("CardBoardPlusNewAnimal", buildMainScene);
        e.scenes().add(animalLibrarySceneName, buildAnimalLibraryScene);
        e.scenes().loadScene("CardBoardPlusNewAnimal");
        e.step();
        e.step();
        data = faunix::MainDataAnimal::current.get();
        ASSERT_NE(data, nullptr);
    }

    // tap() sends a click through the event system, while press() calls the button itself. A
    // failed assertion in either one leaves just the helper, so the test body runs on after it.
    void tap(const std::string& path) { ASSERT_TRUE(e.service<engine::EventSystem>().click(object(path))) << path; }
    void press(const std::string& path) { ASSERT_TRUE(object(path).getComponent<engine::Button>()->press()) << path; }
    // The holder is reached as the parent of the first model. Turning and scaling are read from it
    // rather than from the animal being shown.
    engine::Transform& holder() { return *data->Animals3D[0]->transform().parent(); }
    // Opens the side bar (the library is being browsed) and then the animal of a list cell as a tap
    // does, and waits for the view.
    void open(const std::string& cell) {
        press("Canvas/SideBar/Toggle");
        e.step();
        tap("Canvas/MenuBar/LibraryList/" + cell);
        e.runFor(2.05);
    }

    faunix::MainDataAnimal* data = nullptr;
};

TEST_F(LibraryViewTest, ACellOpensItsAnimalWithTitleDescriptionAndReading) {
    open("Lion");
    EXPECT_TRUE(data->viewData);
    EXPECT_EQ(data->animalSelected, "Lion");
    EXPECT_TRUE(object("Canvas/LibraryView").activeSelf());
    EXPECT_TRUE(object("Canvas/LibraryControls").activeSelf());
    EXPECT_FALSE(object("Canvas/MenuBar").activeSelf());
    EXPECT_TRUE(object("AnimalHolder/Lion").activeSelf());
    EXPECT_EQ(object("Canvas/LibraryView/Title").getComponent<engine::Text>()->text, "Lion");
    EXPECT_FALSE(object("Canvas/LibraryView/Description").getComponent<engine::Text>()->text.empty());
    // The hub keeps its position marker under the cell that was opened, so the marker's parent
    // tells which cell that was.
    EXPECT_EQ(data->PosObj->parent(), &object("Canvas/MenuBar/LibraryList/Lion"));
    // The view starts turned by 345 degrees, which is -15. The drag test counts on from this
    // angle.
    EXPECT_NEAR(holder().localEulerAngles().y, 345, 1e-3);
    // open() switched the side bar on with its toggle, so a closed bar here means that opening the
    // animal shut it again.
    EXPECT_FALSE(object("Canvas/SideBar").getComponent<faunix::openSidebar>()->openBar);
    EXPECT_TRUE(e.log().contains("1"));  // the stored series
}

TEST_F(LibraryViewTest, TheViewHidesTheArScreenAndTheCardAnimalsUntilItCloses) {
    auto& tracker = e.service<engine::ImageTargetTracker>();
    // The card is reported before the view opens, so its animal is known to be visible first.
    // Otherwise the later check that it is hidden would pass without the view doing anything.
    tracker.report("EduDog", true);
    e.step();
    engine::GameObject& cardDog = object("ImageTargets/EduDog/Model/Dog2");
    ASSERT_TRUE(cardDog.activeInHierarchy());
    // The AR screen: the list and its menu bar, the mode buttons and instructions, the tools, the
    // capture bar.
    const char* const arScreen[] = {"Canvas/MenuBar", "Canvas/AROverlay", "Canvas/ARTools", "Canvas/CaptureBar"};
    for (const char* path : arScreen) ASSERT_TRUE(object(path).activeInHierarchy()) << path;

    open("Lion");
    // activeInHierarchy also counts hidden parents, so it does not matter whether the view
    // switches off the object itself or something above it.
    for (const char* path : arScreen) EXPECT_FALSE(object(path).activeInHierarchy()) << path;
    EXPECT_FALSE(cardDog.activeInHierarchy());
    EXPECT_FALSE(tracker.trackerEnabled());
    EXPECT_TRUE(object("AnimalHolder/Lion").activeInHierarchy());

    // Back: the AR screen as it was, the card still in view shows its animal, the library's is gone.
    press("Canvas/LibraryControls/Back");
    e.step();
    for (const char* path : arScreen) EXPECT_TRUE(object(path).activeInHierarchy()) << path;
    EXPECT_TRUE(cardDog.activeInHierarchy());
    EXPECT_FALSE(object("AnimalHolder/Lion").activeInHierarchy());
    EXPECT_EQ(errors(), "");
}

TEST_F(LibraryViewTest, ARightToLeftDescriptionIsBrokenIntoLinesBeforeItIsPutInDisplayOrder) {
    e.prefs().setString("Language", "arabic");
    // SetUp built the hub before this language was stored, so the hub's own language is set by
    // hand as well.
    data->language = "arabic";
    open("Elephant");
    const std::string shown = object("Canvas/LibraryView/Description").getComponent<engine::Text>()->text;
    const std::size_t lineEnd = shown.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << "one line, which the label would break itself: " << shown;
    // The first line holds the description's first words (broken after the conversion, the first
    // line would hold its last ones).
    const engine::Json stored = engine::Json::parse(*e.service<engine::Resources>().loadText("animal_arabic_desc"));
    // The stored text is found by its lower-case item name, and the description is the value at
    // index 3 of the entry's items.
    std::string description;
    for (std::size_t i = 0; i < stored["data"].size(); ++i)
        if (stored["data"][i]["item_name"].asString() == "elephant")
            description = stored["data"][i]["items"][3]["value"].asString();
    ASSERT_FALSE(description.empty());
    const std::string firstLine = shown.substr(0, lineEnd);
    // The words in the shown line are counted as its spaces plus one, which works because the
    // conversion reorders the text but is expected to keep the spaces.
    const auto words = static_cast<std::size_t>(std::count(firstLine.begin(), firstLine.end(), ' ')) + 1;
    std::size_t cut = 0;
    // Each pass moves on to the next space, so cut ends just after the last counted word. For "ab
    // cd ef" and two words it goes to 2 and then 5, and the prefix is "ab cd".
    for (std::size_t w = 0; w < words; ++w) cut = description.find(' ', cut + 1);
    // Converting those first words on their own must give exactly the first shown line. This holds
    // when the text is broken in reading order and each line is converted afterwards.
    EXPECT_EQ(e.service<engine::RtlShaper>().convert(description.substr(0, cut)), firstLine);
}

TEST_F(LibraryViewTest, SeriesButtonsStartAReadingInTheirSeries) {
    open("Dog");
    press("Canvas/LibraryView/SeriesButtons/PRE-SCHOOL");
    // The default of -2 tells a missing key apart from the stored 0 that is expected here.
    EXPECT_EQ(e.prefs().getInt("labeled", -2), 0);
    EXPECT_TRUE(e.log().contains("masuk"));
    EXPECT_TRUE(object("Canvas/LibraryView/SeriesButtons/PRE-SCHOOL").child(0).activeSelf());  // playing look
}

TEST_F(LibraryViewTest, TheModelTurnsAndPinchesAndTheBackControlClosesTheView) {
    open("Dog");
    engine::Input& in = e.input();
    in.touchBegin(0, {1300, 700});
    e.step();
    for (float x : {1310.0f, 1350.0f}) {  // the first step re-anchors, the second turns by -40
        in.touchMove(0, {x, 700});
        e.step();
    }
    in.touchEnd(0, {1350, 700});
    e.step();
    // 345 less the 40 units of the second move gives 305. Had the first move of 10 counted too,
    // the angle would be 295.
    EXPECT_NEAR(holder().localEulerAngles().y, 305, 1e-3);

    // The fingers start 300 apart and end 400 apart. The gain of 100 adds 0.5 to the starting
    // scale of 1, hence the 1.5 below.
    in.touchBegin(0, {1200, 700});
    in.touchBegin(1, {1500, 700});
    e.step();
    in.touchMove(1, {1600, 700});  // spread by 100: scale + 0.5
    e.step();
    EXPECT_NEAR(holder().localScale().x, 1.5f, 1e-4);
    // Both touches are ended and a frame is run before the back control is pressed, so no gesture
    // is left open when the view closes.
    in.touchEnd(0, {1200, 700});
    in.touchEnd(1, {1600, 700});
    e.step();

    press("Canvas/LibraryControls/Back");
    EXPECT_FALSE(data->viewData);
    EXPECT_FALSE(object("Canvas/LibraryView").activeSelf());
    EXPECT_TRUE(object("Canvas/MenuBar").activeSelf());
    EXPECT_TRUE(e.service<engine::ImageTargetTracker>().trackerEnabled());
    EXPECT_EQ(errors(), "");
}

TEST_F(LibraryViewTest, TheViewSpeaksAgainAfterItWasClosed) {
    // The source belongs to the scene's voice-over module and not to the view, so the same
    // reference stays good while the view closes and opens again.
    engine::AudioSource& voice = faunix::voiceover_Module_Script::Instance->AS.require();
    open("Dog");
    press("Canvas/LibraryControls/Back");
    EXPECT_FALSE(voice.enabled());
    open("Lion");
    EXPECT_TRUE(voice.enabled());  // a disabled source refuses to play: the reading would be silent
}

TEST_F(LibraryViewTest, AButtonOpeningAnAnimalPausesCardTracking) {
    // Calls the hub directly, without the side bar or a tap. Tracking must be off at once, while
    // the model and title are checked after a wait of 1.05 s.
    data->SelectItemObj(object("Canvas/MenuBar/LibraryList/Zebra"));
    EXPECT_TRUE(data->viewData);
    EXPECT_FALSE(e.service<engine::ImageTargetTracker>().trackerEnabled());
    e.runFor(1.05);
    EXPECT_TRUE(object("AnimalHolder/Zebra").activeSelf());
    EXPECT_EQ(object("Canvas/LibraryView/Title").getComponent<engine::Text>()->text, "Zebra");
}

TEST_F(LibraryViewTest, ListCellsAreLaidOutApartInTheGrid) {
    e.runFor(0.6);
    const auto& cells = *data->RectObj;
    // Guards the child indexes used below as well as checking that the list is filled.
    ASSERT_GE(cells.childCount(), 26u);
    const engine::Rect first = cells.child(0).getComponent<engine::RectTransform>()->screenRect();
    const engine::Rect second = cells.child(1).getComponent<engine::RectTransform>()->screenRect();
    const engine::Rect fifth = cells.child(4).getComponent<engine::RectTransform>()->screenRect();
    EXPECT_FALSE(first.overlaps(second));
    EXPECT_FALSE(first.overlaps(fifth));
    // Wide enough for a long name on one line, high enough for two.
    EXPECT_NEAR(first.width, 1080 * 0.15f, 0.5f);
    // 1080 * 0.058 is 62.64, so heights from about 62.14 to 63.14 pass. The width above works out
    // to 162 in the same way.
    EXPECT_NEAR(first.height, 1080 * 0.058f, 0.5f);
}

TEST_F(LibraryViewTest, TheSecondaryLibrarySceneReturnsToTheMainOne) {
    press("Canvas/ARTools/ARToolsBar/Tools2Button");
    press("Canvas/ARTools/ARTools2/AnimalLibrary");
    // The scene change comes after a delay, so the test waits before it looks at the active scene.
    // From here on the data pointer must not be used, because it refers to the hub of the scene
    // that was left.
    e.runFor(1.6);
    ASSERT_EQ(e.activeScene().name(), animalLibrarySceneName);
    e.runFor(0.2);
    EXPECT_EQ(object("Canvas/ToolsBar/ToolsButton/Label").getComponent<engine::Text>()->text, "Tools");
    EXPECT_EQ(object("Canvas/BackToMain/Label").getComponent<engine::Text>()->text, "Back to the cards");
    press("Canvas/ToolsBar/ToolsButton");
    EXPECT_TRUE(object("Canvas/Tool1").activeSelf());
    press("Canvas/BackToMain");
    e.step();
    e.step();
    EXPECT_EQ(e.activeScene().name(), "CardBoardPlusNewAnimal");
    EXPECT_EQ(errors(), "");
}

}  // namespace
