// Opening an animal in library mode: SelectItemObj, GetPostSelect and the SelectItem routine
// (the AR menu it closes, the marker, the 345-degree holder, "Dog2" reading the texts and voice
// of "Dog", the panels after 1 s, the reading in the stored series), and the button handlers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "audio/DataVo.h"
#include "audio/PlayAudio.h"
#include "audio/voiceover_Module_Script.h"
#include "catalogue/ProductStore.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Transform.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scrollbar.h"
#include "platform/world/Animator.h"
#include "shell/ARMenu.h"
#include "shell/openSidebar.h"

namespace faunix::testing {
namespace {

// Opens animals in the library view and checks what that changes across the catalogue, the AR
// menu, the side bar and the voice-over module. Each test calls build(), then startScene(), then a
// handler such as SelectItemObj, and reads the effects at once or after runFor() has moved the
// engine's time on. Records, list cells and models are created in one order, so a single index
// stands for the same animal in each of them. The pointers at the end of the class are set by
// build() and refer to scene objects, so they are null before it runs.
class LibrarySelectionTest : public CatalogueFixture {
protected:
    // The catalogue ("Ant", "Dog", "Dog2", "Cat") with its list cells, models, scroll bar, side bar
    // toggle, the AR menu, the voice-over module with a "3rdGrade" set for "Dog" and the reader.
    void build() {
        // The entries follow the order of the names passed to buildCatalogue below, because titles
        // are matched by position. "Dog2" has texts of its own that differ from those of "Dog", so
        // a test can tell which entry was read.
        writeDescriptions("english",
                          {{"ant", "Ant", "An ant."},
                           {"dog", "Good_Dog", "A dog."},
                           {"dog2", "Other_Dog", "Never shown."},
                           {"cat", "Cat", "A cat."}});
        MainDataAnimal& data = buildCatalogue({"Ant", "Dog", "Dog2", "Cat"});
        // buildCatalogue has closed its own scope by now, so the catalogue is already awake. This
        // second scope holds back the components added below until their fields are filled.
        engine::Engine::BuildScope scope(e);
        engine::Scene& scene = e.activeScene();

        list = &scene.createObject("List");
        // One cell per record in record order, so list->child(i) belongs to record i and cell()
        // can find it by name.
        for (const auto& r : data.animData()) list->createChild(r.Name);
        data.RectObj = *list;
        holder = &scene.createObject("Holder");
        for (const auto& r : data.animData()) {
            engine::GameObject& model = holder->createChild(r.Name);
            model.addComponent<engine::AudioSource>();
            // Models start hidden, so one that shows later was turned on by the code under test or
            // by the test itself.
            model.setActive(false);
            data.Animals3D.push_back(model);
        }
        scroll = &scene.createObject("Scroll").addComponent<engine::Scrollbar>();
        data._Scrollbar = *scroll;
        sideBar = &data.menu[7]->addComponent<engine::Animator>();
        sideBar->controller.addBool("openBar");
        data.menu[7]->addComponent<openSidebar>();

        engine::GameObject& ar = scene.createObject("ARMenu");
        menu = &ar.addComponent<ARMenu>();
        // Panel 4 holds the tool markers as children. Panels 1 and 3 are the ones that tools 0 and
        // 1 open.
        for (int slot = 0; slot < 5; ++slot) menu->panelAR.push_back(scene.createObject("AR" + std::to_string(slot)));
        for (int k = 0; k < 3; ++k) menu->panelAR[4]->createChild("Marker" + std::to_string(k)).setActive(false);
        // Ten notices, so there are slots on both sides of slot 8, the one that stays on when an
        // animal is opened.
        for (int slot = 0; slot < 10; ++slot)
            menu->panelNotif.push_back(scene.createObject("Notice" + std::to_string(slot)));

        engine::GameObject& voice = scene.createObject("VoiceOver");
        sets = &voice.addComponent<DataVo>();
        module = &voice.addComponent<voiceover_Module_Script>();
        module->dataVo = *sets;
        module->AS = voice.addComponent<engine::AudioSource>();
        module->MD = data;
        engine::GameObject& buttons = scene.createObject("Series");
        for (const char* name : {"PRE-SCHOOL", "3rdGrade"}) {
            engine::GameObject& b = buttons.createChild(name);
            for (int k = 0; k < 3; ++k) b.createChild("Look" + std::to_string(k));
            module->BtnboardStory.push_back(b.addComponent<engine::Button>());
        }
        module->BtnActive = buttons;
        engine::GameObject& covers = scene.createObject("Covers");
        // Child 1 of the covers is the one that shows when the chosen animal has no "3rdGrade"
        // clips, so the object needs at least two children.
        for (int k = 0; k < 3; ++k) covers.createChild("Cover" + std::to_string(k));
        module->BtnOf = covers;
        // "Dog" is the one animal with clips. "Dog2" has none, so a reading that starts for it
        // must have used the name "Dog". The clip names let a test see which clip was picked.
        sets->thrdGrade = std::vector<ThrdGrade>{{"Dog", engine::AudioClip::tone("dog_title", 0.5f, 440, 8000),
                                                  engine::AudioClip::tone("dog_desc", 1, 440, 8000)}};
        sets->preeSchl = std::vector<PreeSchl>{{"Dog", nullptr, engine::AudioClip::tone("dog_pre", 1, 440, 8000)}};
        voice.addComponent<PlayAudio>();
    }
    // Start runs (the catalogue loads its titles), then the voice-over module is wired in.
    void startScene() {
        // The wiring below comes after this step, so start has run while the catalogue had no
        // module from build().
        e.step();
        catalogue->_vMc = *module;
        // curr belongs to the class and not to an object, so it outlives a test and must be
        // pointed at this test's menu each time.
        ARMenu::curr = *menu;
    }
    // The result of findChild is dereferenced unchecked, so the name must be one of the four
    // records.
    engine::GameObject& cell(const std::string& name) const { return *list->findChild(name); }
    engine::GameObject& model(std::size_t i) const { return *catalogue->Animals3D[i]; }
    openSidebar* data7Toggle() const { return catalogue->menu[7]->getComponent<openSidebar>(); }

    engine::GameObject* list = nullptr;
    engine::GameObject* holder = nullptr;
    engine::Scrollbar* scroll = nullptr;
    engine::Animator* sideBar = nullptr;
    ARMenu* menu = nullptr;
    DataVo* sets = nullptr;
    voiceover_Module_Script* module = nullptr;
};

// "Dog" is record 1, which gives selection 1. Its stored title "Good_Dog" reaches the marker label
// as "Good Dog".
TEST_F(LibrarySelectionTest, OpeningAnAnimalSelectsItAndMovesTheMarkerUnderItsCell) {
    build();
    startScene();
    // Counts the calls of onOpenLibrary. One opening must notify the listeners exactly once.
    int opened = 0;
    catalogue->onOpenLibrary.add([&opened] { ++opened; });
    catalogue->SelectItemObj(cell("Dog"));

    EXPECT_EQ(catalogue->animalSelected, "Dog");
    EXPECT_EQ(catalogue->selection, 1);
    EXPECT_TRUE(catalogue->viewData);
    EXPECT_EQ(catalogue->PosObj->parent(), &cell("Dog"));
    EXPECT_TRUE(catalogue->PosObj->activeSelf());
    EXPECT_EQ(markerLabel->text, "Good Dog");
    EXPECT_EQ(opened, 1);
}

TEST_F(LibrarySelectionTest, ANameWithoutARecordKeepsThePreviousSelection) {
    build();
    startScene();
    catalogue->SelectItemObj(cell("Cat"));
    EXPECT_EQ(catalogue->selection, 3);
    // This object is no child of the list and its name has no record. The selected name still
    // changes to "Unicorn", while the index stays at 3 from "Cat".
    engine::GameObject& stray = e.activeScene().createObject("Unicorn");
    catalogue->SelectItemObj(stray);
    EXPECT_EQ(catalogue->animalSelected, "Unicorn");
    EXPECT_EQ(catalogue->selection, 3);
    // Runs past the 1 s wait, so the delayed part of the opening has also had its chance to change
    // the model.
    e.runFor(1.1);
    EXPECT_TRUE(model(3).activeSelf());
}

TEST_F(LibrarySelectionTest, OpeningClosesTheArMenuButKeepsNoticeEight) {
    build();
    startScene();
    // Both tools are tried because each opens a different panel: tool 0 opens panel 1 and tool 1
    // opens panel 3. The second pass turns the notices and panels on again after the first has
    // closed them.
    for (int tool : {0, 1}) {
        SCOPED_TRACE(tool);
        for (const auto& notice : menu->panelNotif) notice->setActive(true);
        menu->panelAR[0]->setActive(true);
        menu->panelAR[2]->setActive(true);
        menu->toolsbtnfcn(tool);
        ASSERT_TRUE(menu->panelAR[tool == 0 ? 1 : 3]->activeSelf());
        catalogue->SelectItemObj(cell("Ant"));
        for (std::size_t slot = 0; slot < menu->panelNotif.size(); ++slot)
            EXPECT_EQ(menu->panelNotif[slot]->activeSelf(), slot == 8) << slot;
        for (std::size_t slot : {0u, 1u, 2u, 3u}) EXPECT_FALSE(menu->panelAR[slot]->activeSelf()) << slot;
        EXPECT_FALSE(menu->panelAR[4]->child(1).activeSelf());
        EXPECT_FALSE(menu->panelAR[4]->child(2).activeSelf());
    }
}

TEST_F(LibrarySelectionTest, CardTrackingPausesWhileTheViewIsOpen) {
    build();
    auto& tracker = e.service<engine::ImageTargetTracker>();
    startScene();
    // Neither the fixture nor build() sets this field, so the catalogue has taken the engine's
    // tracker service itself by the end of start.
    ASSERT_EQ(catalogue->imageTargetFrameFilter, &tracker);
    catalogue->SelectItemObj(cell("Ant"));
    EXPECT_FALSE(tracker.trackerEnabled());
}

TEST_F(LibrarySelectionTest, HolderFaces345DegreesAndOnlyTheSelectedModelShows) {
    build();
    startScene();
    // Each axis starts away from its expected value, so the check shows that x and z are reset to
    // 0 as well as y being set to 345.
    holder->transform().setLocalEulerAngles({20, 100, 5});
    // A model left on from before must be hidden by the next opening, not just joined by the new
    // one.
    model(0).setActive(true);
    catalogue->SelectItemObj(cell("Cat"));
    const engine::Vector3 angles = holder->transform().localEulerAngles();
    EXPECT_NEAR(angles.x, 0, 1e-3);
    EXPECT_NEAR(angles.y, 345, 1e-3);
    EXPECT_NEAR(angles.z, 0, 1e-3);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(model(i).activeSelf(), i == 3) << i;
    EXPECT_FLOAT_EQ(scroll->value, 1);
    EXPECT_EQ(title->text, "Cat");
    EXPECT_EQ(desc->text, "A cat.");
}

TEST_F(LibrarySelectionTest, Dog2ShowsItsOwnModelWithTheTextsAndVoiceOfDog) {
    build();
    e.prefs().setInt("labeled", 1);
    startScene();
    catalogue->SelectItemObj(cell("Dog2"));
    EXPECT_TRUE(model(2).activeSelf());
    EXPECT_FALSE(model(1).activeSelf());
    // The index stays on record 2, which picks the model, while the selected name becomes "Dog",
    // which picks the texts and the voice.
    EXPECT_EQ(catalogue->selection, 2);
    EXPECT_EQ(catalogue->animalSelected, "Dog");
    EXPECT_EQ(title->text, "Good Dog");
    EXPECT_EQ(desc->text, "A dog.");
    EXPECT_EQ(markerLabel->text, "Good Dog");

    // The title clip lasts 0.5 s and starts at about 1.3 s, so at 1.35 s it is still playing.
    e.runFor(1.35);  // 1 s, then the reading picks its clips 0.1 s and starts its title 0.2 s later
    EXPECT_TRUE(e.log().contains("1"));
    ASSERT_TRUE(module->AS->clip);
    EXPECT_EQ(module->AS->clip->name(), "dog_title");
    EXPECT_TRUE(module->AS->isPlaying());
}

TEST_F(LibrarySelectionTest, AfterOneSecondTheLibraryPanelsReplaceTheMenu) {
    build();
    startScene();
    // The open state is held twice, in the animator's parameter and in the toggle component. Both
    // are set here, because opening an animal must clear both or they would disagree.
    sideBar->setBool("openBar", true);
    data7Toggle()->openBar = true;
    catalogue->SelectItemObj(cell("Ant"));
    EXPECT_FALSE(sideBar->getBool("openBar"));
    EXPECT_FALSE(data7Toggle()->openBar);
    EXPECT_TRUE(catalogue->menu[0]->activeSelf());
    // 0.9 s is still inside the 1 s wait, so the library panel in slot 6 is closed. The further
    // 0.2 s brings the total to 1.1 s and past it.
    e.runFor(0.9);
    EXPECT_FALSE(catalogue->menu[6]->activeSelf());
    e.runFor(0.2);
    for (std::size_t slot : {0u, 2u, 5u}) EXPECT_FALSE(catalogue->menu[slot]->activeSelf()) << slot;
    for (std::size_t slot : {1u, 6u}) EXPECT_TRUE(catalogue->menu[slot]->activeSelf()) << slot;
    EXPECT_TRUE(module->BtnOf->child(1).activeSelf());  // no "3rdGrade" clips for the ant
}

TEST_F(LibrarySelectionTest, GetPostSelectMovesTheMarkerOrHidesItPastTheLetters) {
    build();
    // Adds cells 4 to 29, which makes 30. Cell 26 therefore exists, and hiding the marker there
    // comes from the limit of 26 letters (0 to 25), not from a missing cell.
    for (int i = 4; i < 30; ++i) list->createChild("Cell" + std::to_string(i));
    startScene();
    catalogue->GetPostSelect(25);
    EXPECT_EQ(catalogue->PosObj->parent(), &list->child(25));
    EXPECT_TRUE(catalogue->PosObj->activeSelf());
    catalogue->GetPostSelect(26);
    EXPECT_FALSE(catalogue->PosObj->activeSelf());
    // Past the limit the marker is hidden but not moved, so it still hangs under cell 25.
    EXPECT_EQ(catalogue->PosObj->parent(), &list->child(25));
    catalogue->GetPostSelect(0);
    EXPECT_TRUE(catalogue->PosObj->activeSelf());
    EXPECT_EQ(catalogue->PosObj->parent(), &list->child(0));
}

TEST_F(LibrarySelectionTest, ButtonHandlers) {
    build();
    startScene();
    engine::GameObject& popup = e.activeScene().createObject("Popup");
    catalogue->destroyGameObject(popup);
    // The destroyed object is looked up after a step, which gives the removal time to take effect.
    e.step();
    EXPECT_EQ(e.activeScene().findRoot("Popup"), nullptr);

    // The platform is set before the call because it decides which kind of store address is
    // opened.
    e.application().platform = engine::Platform::Android;
    catalogue->openUrlProduct(4);
    ASSERT_EQ(e.application().openedURLs().size(), 1u);
    EXPECT_EQ(e.application().openedURLs()[0],
              "market://details?id=" + e.service<ProductStore>().products[4].androidPackage);
    // Index 5 opens nothing: the count stays at the one address opened for index 4.
    catalogue->openUrlProduct(5);
    EXPECT_EQ(e.application().openedURLs().size(), 1u);
}

}  // namespace
}  // namespace faunix::testing
