// The feeding cards of both feeding scenes and the food detectors on the animal cards.

#include "games/feeding/ImageTrackerFeeding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/CatalogueFixture.h"
#include "games/FeedingFixture.h"
#include "games/feeding/targetDetector.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Scheduler.h"
#include "platform/media/AudioSource.h"
#include "platform/world/Renderer.h"
#include "services/FirebaseManager.h"
#include "shell/ARMenu.h"

namespace faunix::testing {
namespace {

using engine::GameObject;
using engine::Vector3;

// The pointers are borrowed from the scene and must not be used once the target is destroyed. The
// objects nest as target, root, content; cardSound sits on the target, animalSound and renderer on
// the content.
struct FeedingCard {
    GameObject* target = nullptr;
    FeedingCardTarget* tracker = nullptr;
    GameObject* root = nullptr;
    GameObject* content = nullptr;  // the animal, or the food (the swarm's first mosquito for slot 3)
    engine::AudioSource* cardSound = nullptr;
    engine::AudioSource* animalSound = nullptr;
    engine::Renderer* renderer = nullptr;
};

class ImageTrackerFeedingTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        writeDescriptions("english", {{"lion", "Lion", "The king."}});
        buildCatalogue({"Lion"});
    }

    // A card of either variant: an animal card (food < 0) or a food card of that slot.
    template <class Tracker>
    FeedingCard card(const std::string& name, int food = -1, bool withSound = true) {
        engine::Engine::BuildScope scope(e);
        FeedingCard c;
        c.target = &e.activeScene().createObject(name);
        c.target->addComponent<engine::ImageTarget>().targetName = name;
        auto& tracker = c.target->addComponent<Tracker>();
        c.tracker = &tracker;
        if (food >= 0) {
            tracker.typeObject = FeedingEnums::food;
            tracker.objectPos = food;
        }
        if (withSound) c.cardSound = &c.target->addComponent<engine::AudioSource>();  // no clip
        c.root = &c.target->createChild(food == FeedingEnums::mosquito ? "Swarm" : "Model");
        c.content = &c.root->createChild(name + "Content");
        c.animalSound = &c.content->addComponent<engine::AudioSource>();
        c.animalSound->clip = engine::AudioClip::tone("loop", 0.5f, 220);
        c.renderer = &c.content->addComponent<engine::MeshRenderer>();
        return c;
    }
};

TEST_F(ImageTrackerFeedingTest, AnAnimalCardShowsItsAnimalBackOnTheCardAndQueuesItsSounds) {
    for (bool custom : {false, true}) {
        SCOPED_TRACE(custom);
        FeedingCard c = custom ? card<ImageTrackerFeedingCustom>("Card") : card<ImageTrackerFeeding>("Card");
        e.step();
        EXPECT_FALSE(c.content->activeSelf());
        EXPECT_FALSE(c.renderer->enabled());
        EXPECT_FALSE(c.tracker->isTracked());

        // The animal walked off and turned; the card's holder was scaled.
        c.content->transform().setLocalPosition({2, 0, 3});
        c.content->transform().setLocalEulerAngles({0, 70, 0});
        c.root->transform().setLocalScale({2, 2, 2});
        report("Card", true);
        const double found = now();
        EXPECT_TRUE(c.content->activeSelf());
        EXPECT_TRUE(c.renderer->enabled());
        EXPECT_TRUE(c.tracker->isTracked());
        EXPECT_EQ(c.content->transform().localPosition(), (Vector3{0, 0, 0}));
        EXPECT_NEAR(c.content->transform().localEulerAngles().y, 0, 1e-3);
        // Only the content's own position and rotation are reset by the find; the holder above it
        // keeps its scale of 2.
        EXPECT_EQ(c.root->transform().localScale(), (Vector3{2, 2, 2}));

        // The target's audio source has no clip: the routine still runs and the loop starts at 1.5 s.
        const double loopAt = stepUntil([&] { return c.animalSound->isPlaying(); });
        // The 1e-9 absorbs rounding in the summed frame times, and the three frames of slack allow
        // for a routine that can only go on at a frame. At 60 frames a second the loop must start
        // between 1.5 and 1.55 s after the find.
        EXPECT_GE(loopAt - found, 1.5 - 1e-9);
        EXPECT_LT(loopAt - found, 1.5 + 3 * e.frameTime());
        EXPECT_TRUE(c.animalSound->loop);

        report("Card", false);
        EXPECT_FALSE(c.content->activeSelf());
        EXPECT_FALSE(c.renderer->enabled());
        EXPECT_FALSE(c.tracker->isTracked());
        // The next round adds a target of the same name, so this one must be gone before "Card" is
        // reported again.
        c.target->destroy();
        e.step();
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(ImageTrackerFeedingTest, WithoutAnAudioSourceNoSoundRoutineRuns) {
    FeedingCard c = card<ImageTrackerFeeding>("Card", -1, false);
    e.step();
    report("Card", true);
    // Two seconds reach past the 1.5 s at which the loop starts on a card with an audio source, so
    // the silence is not just the delay.
    runFor(2);
    EXPECT_TRUE(c.content->activeSelf());
    EXPECT_FALSE(c.animalSound->isPlaying());
    EXPECT_EQ(errors(), "");
}

TEST_F(ImageTrackerFeedingTest, FindsAreIgnoredWhileTheLibraryViewShows) {
    FeedingCard c = card<ImageTrackerFeedingCustom>("Card");
    e.step();
    catalogue->menu[6]->setActive(true);
    report("Card", true);
    EXPECT_FALSE(c.content->activeSelf());
    EXPECT_FALSE(c.tracker->isTracked());
    catalogue->menu[6]->setActive(false);
    // The ignored find is followed by a loss, so that the next report is a fresh find with the
    // view closed.
    report("Card", false);
    report("Card", true);
    EXPECT_TRUE(c.tracker->isTracked());
}

TEST_F(ImageTrackerFeedingTest, TheDeckSwitchAndTheAnimalClass) {
    struct Case {
        bool custom;
        std::string language;
        bool switches;
    };
    // The plain tracker switches the deck in English but not in Japanese, the custom one in both
    // languages.
    for (const Case& c : {Case{false, "english", true}, Case{false, "japanese", false}, Case{true, "japanese", true},
                          Case{true, "english", true}}) {
        SCOPED_TRACE((c.custom ? "custom " : "feeding ") + c.language);
        FeedingCard fc = c.custom ? card<ImageTrackerFeedingCustom>("Card") : card<ImageTrackerFeeding>("Card");
        fc.tracker->typeCard = true;
        fc.tracker->typedeck = 2;
        // Only the custom tracker has this field. The cast is valid because the same flag chose
        // the tracker's type above.
        if (c.custom) static_cast<ImageTrackerFeedingCustom*>(fc.tracker)->classAnimal = "bird";
        e.step();
        catalogue->language = c.language;
        // Set anew for each case, as the one before may have changed them. The start values differ
        // from the card's 2 and "bird", so a write and a missing write can be told apart.
        catalogue->typeLib = 0;
        catalogue->classAnimal = "japanese";
        report("Card", true);
        EXPECT_EQ(catalogue->typeLib, c.switches ? 2 : 0);
        EXPECT_EQ(catalogue->classAnimal, c.custom ? "bird" : "japanese");
        fc.target->destroy();
        e.step();
    }
}

TEST_F(ImageTrackerFeedingTest, FoodCardsSetTheirSlotInTheirOwnRegistry) {
    // The tracker's type decides the table: the plain one writes to MainData, the custom one to
    // MainDataModuleJapan. Leaf and Leaf2 are separate cards with the same slot.
    FeedingCard leaf = card<ImageTrackerFeeding>("Leaf", FeedingEnums::leaf);
    FeedingCard leaf2 = card<ImageTrackerFeeding>("Leaf2", FeedingEnums::leaf);
    FeedingCard carrot = card<ImageTrackerFeedingCustom>("Carrot", FeedingEnums::carrot);
    e.step();
    report("Leaf", true);
    report("Carrot", true);
    EXPECT_TRUE(MainData::foodActive.get()[FeedingEnums::leaf]);
    EXPECT_TRUE(leaf.renderer->enabled());
    EXPECT_TRUE(MainDataModuleJapan::foodActive.get()[FeedingEnums::carrot]);
    EXPECT_FALSE(MainData::foodActive.get()[FeedingEnums::carrot]);

    // Two cards on one slot share it: the first one lost clears it.
    report("Leaf2", true);
    report("Leaf", false);
    // A slot holds a plain true or false, not a count of cards, so it is cleared although Leaf2 is
    // still tracked.
    EXPECT_FALSE(MainData::foodActive.get()[FeedingEnums::leaf]);
    EXPECT_TRUE(leaf2.tracker->isTracked());
    EXPECT_TRUE(leaf.root->activeSelf());  // a food card switches only renderers and colliders
    EXPECT_FALSE(leaf.renderer->enabled());
    (void)carrot;
}

TEST_F(ImageTrackerFeedingTest, TheMosquitoCardShowsItsSwarmEvenWithItsRootOffAndResetsTheCount) {
    FeedingCard swarm = card<ImageTrackerFeeding>("Mosquito", FeedingEnums::mosquito);
    engine::Animator* frog = nullptr;
    {
        engine::Engine::BuildScope scope(e);
        frog = &e.activeScene().createObject("Frog").addComponent<engine::Animator>();
        frog->controller = testController();
    }
    swarm.tracker->anim = *frog;
    e.step();
    EXPECT_FALSE(swarm.root->activeSelf());  // lost at start: the swarm hidden
    // Leftovers of an earlier round of catches: the find has to clear both the shared count and
    // the frog's own integer, or the two would disagree.
    MainData::frogAnimCount = 4;
    frog->setInteger("mosquito", 4);
    report("Mosquito", true);
    // The root was inactive when the find arrived, so the card must switch on the root itself;
    // renderers and colliders alone would leave the swarm invisible.
    EXPECT_TRUE(swarm.root->activeSelf());
    EXPECT_TRUE(swarm.target->activeSelf());
    EXPECT_TRUE(MainData::foodActive.get()[FeedingEnums::mosquito]);
    EXPECT_EQ(MainData::frogAnimCount.get(), 0);
    EXPECT_EQ(frog->getInteger("mosquito"), 0);
    report("Mosquito", false);
    EXPECT_FALSE(swarm.root->activeSelf());
    EXPECT_FALSE(MainData::foodActive.get()[FeedingEnums::mosquito]);
    EXPECT_EQ(errors(), "");
}

TEST_F(ImageTrackerFeedingTest, AFoodSlotOutsideTheTableFailsTheHandlerLogged) {
    for (int slot : {9, -2}) {
        SCOPED_TRACE(slot);
        FeedingCard bad = card<ImageTrackerFeeding>("Bad", FeedingEnums::leaf);
        // card() takes a negative slot for an animal card, so the card is built as a leaf and
        // given its bad slot afterwards.
        bad.tracker->objectPos = slot;
        e.step();
        // Whatever the start logged is dropped, so the error checked below comes from the find
        // itself.
        e.log().clear();
        report("Bad", true);
        EXPECT_NE(errors().find("food slot " + std::to_string(slot) + " is outside 0..8"), std::string::npos)
            << errors();
        // The handler fails before the card is marked as tracked, so a bad slot leaves no
        // half-found card behind.
        EXPECT_FALSE(bad.tracker->isTracked());
        bad.target->destroy();
        e.step();
    }
    for (bool shown : MainData::foodActive.get()) EXPECT_FALSE(shown);
}

// ---- detectors ---------------------------------------------------------------------------------

class FoodDetectorTest : public ImageTrackerFeedingTest {
protected:
    // An animal card with `holders` animals (AnimalsAI3 on each mover) and a targetDetector.
    template <class Detector, class Behaviour>
    Detector& detectorCard(const std::string& name, int holders, GameObject* food) {
        engine::Engine::BuildScope scope(e);
        GameObject& target = e.activeScene().createObject(name);
        for (int i = 0; i < holders; ++i) {
            // Each behaviour sits two levels below the card, on the mover inside its home point,
            // and is kept in the behaviours list as well so that the tests can read its mark.
            GameObject& mover = target.createChild("Home" + std::to_string(i)).createChild("Mover");
            behaviours.push_back(&mover.addComponent<Behaviour>());
            mover.getComponent<Behaviour>()->setEnabled(false);  // only the marks matter here
        }
        auto& detector = target.addComponent<Detector>();
        // Type 0 stands for a group card, whose detector expects three holders; a card with a
        // single animal gets type 1.
        detector.animalType = holders == 1 ? 1 : 0;
        if (food) detector._targetFood = *food;
        return detector;
    }
    ARMenu& turnedMenu() {
        engine::Engine::BuildScope scope(e);
        GameObject& menuObject = e.activeScene().createObject("ARMenu");
        auto& menu = menuObject.addComponent<ARMenu>();
        menu.panelAR.emplace_back(menuObject.createChild("Overlay"));
        // Starts turned, so that a detector that turns the animals back shows as false and one
        // that leaves them alone as true.
        menu.rotate90 = true;
        return menu;
    }
    std::vector<FeedingAnimal*> behaviours;
};

TEST_F(FoodDetectorTest, ATrackedFoodCardMarksTheHerdWithinAFifthOfASecondAndTurnsItBack) {
    FeedingCard grass = card<ImageTrackerFeeding>("Grass", FeedingEnums::grass);
    ARMenu& menu = turnedMenu();
    detectorCard<targetDetector, AnimalsAI3>("Herd", 3, grass.content);
    e.step();
    report("Grass", true);
    const double found = now();
    const double marked = stepUntil([&] {
        for (FeedingAnimal* b : behaviours)
            if (!b->detected) return false;
        return true;
    });
    ASSERT_GT(marked, 0);
    // The detector checks at intervals: a find just after one check waits up to 0.2 s for the
    // next, plus at most one frame.
    EXPECT_LE(marked - found, 0.2 + e.frameTime());
    EXPECT_FALSE(menu.rotate90);

    // The food card lost: the marks stay for the behaviour to clear.
    report("Grass", false);
    // One second covers several checks, so the marks outlast the loss of the food and not merely
    // the time to the next check.
    runFor(1);
    for (FeedingAnimal* b : behaviours) EXPECT_TRUE(b->detected);
    EXPECT_EQ(errors(), "");
}

TEST_F(FoodDetectorTest, TheVariantDetectorMarksWithoutTurningTheAnimalsBack) {
    FeedingCard carrot = card<ImageTrackerFeedingCustom>("Carrot", FeedingEnums::carrot);
    ARMenu& menu = turnedMenu();
    detectorCard<targetDetectors, AnimalsAI>("Rabbit", 1, carrot.content);
    e.step();
    report("Carrot", true);
    // Long enough for more than one check at 0.2 s, so the unchanged rotate90 below is not for
    // lack of a check.
    runFor(0.5);
    EXPECT_TRUE(behaviours[0]->detected);
    EXPECT_TRUE(menu.rotate90);
}

TEST_F(FoodDetectorTest, WithoutAFoodObjectTheAnimalsAreUnmarked) {
    detectorCard<targetDetector, AnimalsAI3>("Whale", 1, nullptr);
    e.step();
    behaviours[0]->detected = true;
    // 0.25 s is longer than the check interval of 0.2 s, so at least one check falls into it.
    runFor(0.25);
    EXPECT_FALSE(behaviours[0]->detected);
    // Marked a second time to show that the unmarking is repeated by later checks and is not done
    // once at the start.
    behaviours[0]->detected = true;
    runFor(0.25);
    EXPECT_FALSE(behaviours[0]->detected);
}

TEST_F(FoodDetectorTest, ReEnablingRunsOneCheckRoutine) {
    auto& detector = detectorCard<targetDetector, AnimalsAI3>("Whale", 1, nullptr);
    e.step();
    // This count already includes the detector's own routine, which the last check relies on when
    // it expects one fewer.
    const std::size_t before = e.scheduler().routineCount();
    for (int i = 0; i < 3; ++i) {
        detector.setEnabled(false);
        detector.setEnabled(true);
    }
    e.step();
    // If switching off left the old routine running, three rounds would bring the count to before
    // + 3.
    EXPECT_EQ(e.scheduler().routineCount(), before);
    detector.setEnabled(false);
    e.step();
    EXPECT_EQ(e.scheduler().routineCount(), before - 1);
}

TEST_F(FoodDetectorTest, AGroupCardWithoutThreeHoldersFailsLogged) {
    auto& detector = detectorCard<targetDetector, AnimalsAI3>("Pair", 2, nullptr);
    detector.animalType = 0;
    e.step();
    // The two homes have child indexes 0 and 1, so the group check fails on reaching for the
    // third, index 2. The failure ends up in the log and does not stop the engine.
    runFor(0.5);
    EXPECT_NE(errors().find("child index 2 out of bounds"), std::string::npos) << errors();
}

}  // namespace
}  // namespace faunix::testing
