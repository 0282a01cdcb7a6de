/*
 * Tests small scene components one by one: the support popup, the way back from the library, the
 * sidebar, the rotation lock, the loading overlay and the objects kept across scenes. Each test
 * builds a scene inside a BuildScope, lets the engine step where the component needs frames, calls
 * the component's entry point and reads the objects it is wired to. Several of them share a
 * disabled MainDataAnimal as the hub, which carries the language and the viewData flag between
 * components.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/PlayAudio.h"
#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/world/Animator.h"
#include "shell/DonDestroy.h"
#include "shell/GetSupportPopupMenu.h"
#include "shell/OpenARMenu.h"
#include "shell/SceneController.h"
#include "shell/openSidebar.h"
#include "shell/rotationLock.h"
#include "tracking/objectLink.h"

namespace faunix {
namespace {

// A catalogue hub that does not start (so it loads nothing) but is current.
MainDataAnimal& hub(engine::Scene& scene) {
    auto& data = scene.createObject("Data").addComponent<MainDataAnimal>();
    data.setEnabled(false);
    return data;
}

TEST(GetSupportPopupMenuTest, IconAndAddressFollowTheLanguageEachTimeItShows) {
    engine::Engine e;
    MainDataAnimal* data = nullptr;
    GetSupportPopupMenu* popup = nullptr;
    engine::Image* icon = nullptr;
    objectLink* link = nullptr;
    engine::GameObject* object = nullptr;
    {
        engine::Engine::BuildScope build(e);
        data = &hub(e.activeScene());
        object = &e.activeScene().createObject("SupportPopup");
        popup = &object->addComponent<GetSupportPopupMenu>();
        icon = &object->createChild("Icon").addComponent<engine::Image>();
        link = &object->createChild("Open").addComponent<objectLink>();
        popup->image = *icon;
        popup->ObjectLink = *link;
        // There are two icons but three addresses: Japanese has an address of its own and no icon,
        // so the two choices must fall back separately.
        for (const char* name : {"default", "korean"})
            popup->sprite.push_back(engine::Sprite::create(std::make_shared<engine::Texture>(2, 2, name)));
        popup->Link = {"https://help.test/", "https://help.test/ja", "https://help.test/ko"};
        // Left inactive, so that the first activation in the loop below is also the popup's first
        // showing.
        object->setActive(false);
    }
    struct Case {
        const char* language;
        const char* icon;
        const char* address;
    };
    // Korean comes first and last, so a choice kept from an earlier showing would be noticed: the
    // last row must return to the Korean icon after three default ones. Arabic has neither an icon
    // nor an address, and gets the default icon and the first address.
    for (const Case& c : std::vector<Case>{{"korean", "korean", "https://help.test/ko"},
                                           {"japanese", "default", "https://help.test/ja"},
                                           {"english", "default", "https://help.test/"},
                                           {"arabic", "default", "https://help.test/"},
                                           {"korean", "korean", "https://help.test/ko"}}) {
        // The language has to be set before the object is activated, because the popup makes its
        // choice when it is shown.
        data->language = c.language;
        object->setActive(true);
        EXPECT_EQ(icon->sprite->name(), c.icon) << c.language;
        EXPECT_EQ(link->linkStore, c.address) << c.language;
        object->setActive(false);
    }
    // The last row left the Korean address in the link. Expecting a list of exactly one address
    // also shows that the five showings opened nothing by themselves.
    link->OpenLink();
    EXPECT_EQ(e.application().openedURLs(), std::vector<std::string>{"https://help.test/ko"});
}

// Sets up an open library view with what Clickue touches: the hub, the tracker, the voice module,
// seven menu slots and the list's scrollbar. The starting values are chosen to differ from the
// expected ones, so that a step left out of Clickue shows up.
class OpenARMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::BuildScope build(e);
        engine::Scene& scene = e.activeScene();
        data = &hub(scene);
        tracker = &e.service<engine::ImageTargetTracker>();
        data->imageTargetFrameFilter = tracker;
        engine::GameObject& model = scene.createObject("Dog");
        animalSound = &model.addComponent<engine::AudioSource>();
        data->Animals3D = {model};

        engine::GameObject& voice = scene.createObject("VoiceOver");
        auto& module = voice.addComponent<voiceover_Module_Script>();
        module.setEnabled(false);  // no folders for this test
        module.MD = *data;
        voiceSource = &voice.addComponent<engine::AudioSource>();
        module.AS = *voiceSource;
        engine::GameObject& buttons = scene.createObject("SeriesButtons");
        for (const char* series : {"PRE-SCHOOL", "3rdGrade"}) {
            engine::GameObject& b = buttons.createChild(series);
            for (const char* look : {"Playing", "Idle", "Wave"}) b.createChild(look);
        }
        module.BtnActive = buttons;
        auto& reader = voice.addComponent<PlayAudio>();
        reader.txtLoader = scene.createObject("Countdown").addComponent<engine::Text>();

        engine::GameObject& control = scene.createObject("Back");
        back = &control.addComponent<OpenARMenu>();
        // The position in the menu list decides whether a panel is shown or hidden, so the unset
        // entry at 5 must keep its place; leaving it out would move the last panel from slot 6 to
        // slot 5.
        for (int slot = 0; slot < 7; ++slot) {
            if (slot == 5) {
                back->menu.emplace_back();  // an unset entry is skipped
                continue;
            }
            engine::GameObject& panel = scene.createObject("Menu" + std::to_string(slot));
            panel.setActive(slot == 1 || slot == 6);  // the library view is open
            back->menu.push_back(panel);
        }
        scroll = &scene.createObject("ListScroll").addComponent<engine::Scrollbar>();
        // Any value other than 0 will do here; it makes the reset to the top of the range visible.
        scroll->value = 0.7f;
        back->Scrollval = *scroll;
    }

    engine::Engine e;
    MainDataAnimal* data = nullptr;
    engine::ImageTargetTracker* tracker = nullptr;
    engine::AudioSource* animalSound = nullptr;
    engine::AudioSource* voiceSource = nullptr;
    OpenARMenu* back = nullptr;
    engine::Scrollbar* scroll = nullptr;
};

TEST_F(OpenARMenuTest, ClickueGoesBackToTheCameraView) {
    e.step();
    // Both flags start opposite to the result expected after the click.
    data->viewData = true;
    tracker->setTrackerEnabled(false);
    int closed = 0;
    back->onCloseLibrary.add([&] { ++closed; });

    back->Clickue();

    // Slots 0, 2, 3 and 4 come on, while 1 and 6, which were open, go off. The value for slot 5 is
    // a placeholder that is never compared, since that entry is unset.
    const std::vector<bool> shown{true, false, true, true, true, false, false};
    for (std::size_t slot = 0; slot < shown.size(); ++slot)
        if (back->menu[slot]) {
            EXPECT_EQ(back->menu[slot]->activeSelf(), shown[slot]) << slot;
        }
    EXPECT_FALSE(data->viewData);
    // The voice source is expected to be disabled, which is more than being stopped.
    EXPECT_FALSE(voiceSource->enabled());
    EXPECT_TRUE(e.log().contains("stop"));
    EXPECT_FLOAT_EQ(scroll->value, 0);
    EXPECT_TRUE(tracker->trackerEnabled());
    EXPECT_EQ(closed, 1);
}

TEST_F(OpenARMenuTest, WithoutATrackerTheRestStillHappens) {
    e.step();
    // With no tracker to switch back on, the scroll reset and the close notification must still
    // happen, and the null pointer must not be followed.
    data->imageTargetFrameFilter = nullptr;
    int closed = 0;
    back->onCloseLibrary.add([&] { ++closed; });
    back->Clickue();
    EXPECT_FLOAT_EQ(scroll->value, 0);
    EXPECT_EQ(closed, 1);
}

TEST(OpenSidebarTest, ToggleDrivesTheAnimatorAndTheViewFlag) {
    engine::Engine e;
    MainDataAnimal* data = nullptr;
    openSidebar* bar = nullptr;
    engine::Animator* animator = nullptr;
    {
        engine::Engine::BuildScope build(e);
        data = &hub(e.activeScene());
        engine::GameObject& side = e.activeScene().createObject("SideBar");
        animator = &side.addComponent<engine::Animator>();
        animator->controller.addBool("openBar").addState("closed").addState("open");
        bar = &side.addComponent<openSidebar>();
        // Starts from true so that the reset done at start can be told from a default of false.
        bar->openBar = true;  // start closes it
    }
    e.step();
    EXPECT_EQ(openSidebar::current.get(), bar);
    EXPECT_FALSE(bar->openBar);

    // Each call flips openBar and passes the new value to the animator's parameter and to the
    // hub's viewData, so the three are expected to agree after a toggle.
    bar->OpenSideBar();
    EXPECT_TRUE(bar->openBar);
    EXPECT_TRUE(animator->getBool("openBar"));
    EXPECT_TRUE(data->viewData);
    bar->OpenSideBar();
    EXPECT_FALSE(animator->getBool("openBar"));
    EXPECT_FALSE(data->viewData);

    // Opens the bar a third time, so that Disabled has something to close. Unlike a toggle,
    // Disabled must change openBar and the animator without writing viewData.
    bar->OpenSideBar();
    data->viewData = true;
    bar->Disabled();
    EXPECT_FALSE(bar->openBar);
    EXPECT_FALSE(animator->getBool("openBar"));
    EXPECT_TRUE(data->viewData);  // closing this way leaves the flag alone
}

TEST(RotationLockTest, LabelKeepsTheRotationOfItsGrandparent) {
    engine::Engine e;
    engine::GameObject* model = nullptr;
    engine::GameObject* label = nullptr;
    {
        engine::Engine::BuildScope build(e);
        model = &e.activeScene().createObject("Card");
        // The card is turned by 40 degrees and the object between card and label by 90 about
        // another axis. Without the lock the label would inherit both turns.
        model->transform().setLocalEulerAngles({0, 40, 0});
        engine::GameObject& spinner = model->createChild("Animal");
        label = &spinner.createChild("Label");
        label->addComponent<rotationLock>();
        spinner.transform().setLocalEulerAngles({90, 0, 0});
    }
    e.step();
    // Compares the two world rotations by the angle between them in degrees; 0.05 leaves room for
    // floating point error.
    EXPECT_LT(engine::Quaternion::angle(label->transform().rotation(), model->transform().rotation()), 0.05f);
    // Turning the parent after the first frame shows that the label is corrected again while
    // running and not just once at start.
    label->parent()->transform().setLocalEulerAngles({0, 120, 15});
    e.step();
    EXPECT_LT(engine::Quaternion::angle(label->transform().rotation(), model->transform().rotation()), 0.05f);
}

TEST(SceneControllerTest, LoadingOverlayHidesAfterThreeSeconds) {
    engine::Engine e;
    engine::GameObject* overlay = nullptr;
    {
        engine::Engine::BuildScope build(e);
        overlay = &e.activeScene().createObject("LoadingOverlay");
        e.activeScene().createObject("Controller").addComponent<SceneController>().loadObj = *overlay;
    }
    e.step();
    // The two runs bracket the limit: the overlay is still up after about 2.9 seconds and gone
    // after about 3.1.
    e.runFor(2.9);
    EXPECT_TRUE(overlay->activeSelf());
    e.runFor(0.2);
    EXPECT_FALSE(overlay->activeSelf());
}

TEST(DonDestroyTest, MarkedObjectsOutliveASceneChange) {
    engine::Engine e;
    // DonDestroy and DontDestroy are two different types in spite of their names. The object with
    // DonDestroy survives the change of scene, while the one with DontDestroy goes away with scene
    // A.
    e.scenes().add("A", [](engine::Scene& scene) {
        scene.createObject("Kept").addComponent<DonDestroy>();
        scene.createObject("Plain").addComponent<DontDestroy>();
    });
    e.scenes().add("B", [](engine::Scene&) {});
    e.scenes().loadScene("A");
    // Gives scene A a frame of its own, so its objects are running before scene B is asked for.
    e.step();
    e.scenes().loadScene("B");
    e.step();
    EXPECT_NE(e.findObject("//Kept"), nullptr);
    EXPECT_EQ(e.findObject("//Plain"), nullptr);
}

}  // namespace
}  // namespace faunix
