// The showcase and detective cards beside the other card kinds: what each does with a found card
// while the library view is open, with its sounds, the deck and its tracking flag; the showcase's
// own behaviour (showcase and capture buttons, model root, food slots) and bad cards.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "catalogue/CatalogueFixture.h"
#include "games/FeedingFixture.h"
#include "games/feeding/ImageTrackerFeeding.h"
#include "games/feeding/ImageTrackerShowcase.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/media/AudioSource.h"
#include "platform/world/Renderer.h"
#include "tracking/ImageTracker.h"
#include "tracking/ImageTrackerDetective.h"

namespace faunix::testing {
namespace {

using engine::GameObject;

// Picks the tracker component that card() puts on the target; the two feeding kinds are set up
// alike, through their shared base FeedingCardTarget.
enum class Kind { Plain, Feeding, FeedingCustom, Showcase, Detective };

// target (card sound with a clip, renderer) -> "Model" -> "Animal" (its own sound and renderer).
struct Card {
    GameObject* target = nullptr;
    GameObject* root = nullptr;
    // Stays null, like animalSound, when card() is asked for a root without children, so only
    // cards built with rootChildren may read either.
    GameObject* animal = nullptr;
    // Held as a plain Component because the kinds are of different classes; trackedFlag() and the
    // tests cast it back to the class they need.
    engine::Component* tracker = nullptr;
    engine::AudioSource* animalSound = nullptr;
    engine::MeshRenderer* renderer = nullptr;
};

class CardKindsTest : public CatalogueFixture {
protected:
    // The base fixture comes first, and the descriptions are written before the catalogue is
    // built. The showcase and the capture buttons are single objects that the showcase cards of a
    // test share.
    void SetUp() override {
        CatalogueFixture::SetUp();
        writeDescriptions("english", {{"lion", "Lion", "The king."}});
        buildCatalogue({"Lion"});
        engine::Engine::BuildScope scope(e);
        showcase = &e.activeScene().createObject("Showcase");
        capture = &e.activeScene().createObject("CaptureButtons");
    }

    // Builds one card of the given kind but does not start it: the caller can still change the
    // tracker's fields, and must step the engine before the first report. With rootActive false
    // the root begins switched off, so a test can see a tracker switch it on.
    Card card(Kind kind, const std::string& name, bool rootChildren = true, bool rootActive = true) {
        engine::Engine::BuildScope scope(e);
        Card c;
        c.target = &e.activeScene().createObject(name);
        c.target->addComponent<engine::ImageTarget>().targetName = name;
        c.target->addComponent<engine::AudioSource>().clip = engine::AudioClip::tone("chime", 0.2f, 440);
        c.renderer = &c.target->addComponent<engine::MeshRenderer>();
        c.root = &c.target->createChild("Model");
        c.root->setActive(rootActive);
        if (rootChildren) {
            c.animal = &c.root->createChild("Animal");
            c.animalSound = &c.animal->addComponent<engine::AudioSource>();
            // Five seconds long, so a call that began during the test's two-second run is still
            // sounding when isPlaying() is read.
            c.animalSound->clip = engine::AudioClip::tone("call", 5, 220);
        }
        switch (kind) {
            case Kind::Plain: {
                auto& t = c.target->addComponent<ImageTracker>();
                t.typeCard = true;
                t.typedeck = 2;
                c.tracker = &t;
                break;
            }
            case Kind::Feeding:
            case Kind::FeedingCustom: {
                // A conditional expression needs one common type; casting the first branch to
                // FeedingCardTarget& lets the second convert to it, and both yield a reference to
                // the component itself, not a copy.
                FeedingCardTarget& t = kind == Kind::Feeding
                    ? static_cast<FeedingCardTarget&>(c.target->addComponent<ImageTrackerFeeding>())
                    : c.target->addComponent<ImageTrackerFeedingCustom>();
                t.typeCard = true;
                t.typedeck = 2;
                c.tracker = &t;
                break;
            }
            case Kind::Showcase: {
                auto& t = c.target->addComponent<ImageTrackerShowcase>();
                t.showase = *showcase;
                t.grupCapture = *capture;
                c.tracker = &t;
                break;
            }
            case Kind::Detective: c.tracker = &c.target->addComponent<ImageTrackerDetective>(); break;
        }
        return c;
    }
    // Tells "keeps no flag" apart from "flag is false": a tracker of neither class gives nullopt,
    // which compares unequal to both true and false.
    static std::optional<bool> trackedFlag(engine::Component& tracker) {
        if (auto* plain = dynamic_cast<ImageTracker*>(&tracker)) return plain->isTracked();
        if (auto* feeding = dynamic_cast<FeedingCardTarget*>(&tracker)) return feeding->isTracked();
        return std::nullopt;
    }

    GameObject* showcase = nullptr;
    GameObject* capture = nullptr;
};

TEST_F(CardKindsTest, EachKindOnTheLibraryViewSoundsDeckAndTrackingFlag) {
    struct Case {
        Kind kind;
        const char* name;
        bool ignoresLibraryView;
        bool sounds;
        bool switchesDeck;
        std::optional<bool> tracked;  // after a found report; none: the kind keeps no flag
    };
    const Case cases[] = {
        {Kind::Plain, "Plain", true, true, true, true},
        {Kind::Feeding, "Feeding", true, true, true, true},
        {Kind::FeedingCustom, "Custom", true, true, true, true},
        {Kind::Showcase, "Showcase", false, false, false, std::nullopt},
        {Kind::Detective, "Detective", false, false, false, std::nullopt},
    };
    // Each round has a card of its own, named after the kind, and ends by destroying it and
    // stepping, so the next round's reports meet a single card.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Card c = card(k.kind, k.name);
        e.step();
        EXPECT_FALSE(c.renderer->enabled());  // every kind starts hidden

        catalogue->panel(MenuSlot::LibraryView).setActive(true);
        report(k.name, true);
        EXPECT_EQ(c.renderer->enabled(), !k.ignoresLibraryView);
        report(k.name, false);
        catalogue->panel(MenuSlot::LibraryView).setActive(false);

        // A feeding round leaves the deck at 2, so without this reset the showcase and detective
        // rounds would seem to have switched it.
        catalogue->typeLib = 0;
        report(k.name, true);
        EXPECT_TRUE(c.renderer->enabled());
        runFor(2);
        EXPECT_EQ(c.animalSound->isPlaying(), k.sounds);
        EXPECT_EQ(catalogue->typeLib == 2, k.switchesDeck);
        EXPECT_EQ(trackedFlag(*c.tracker), k.tracked);
        report(k.name, false);
        EXPECT_FALSE(c.renderer->enabled());
        c.target->destroy();
        e.step();
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(CardKindsTest, TheShowcaseTakesTheCaptureButtonsAwayWhileSeenAndShowsOnlyARootWithChildren) {
    // Product and Detective begin with an inactive root that has a child, Bare with an inactive
    // root that has none, so a root that ends up active was switched on by its tracker.
    const Card product = card(Kind::Showcase, "Product", true, false);
    const Card bare = card(Kind::Showcase, "Bare", false, false);
    const Card detective = card(Kind::Detective, "Detective", true, false);
    e.step();
    EXPECT_FALSE(showcase->activeSelf());
    EXPECT_TRUE(capture->activeSelf());

    report("Product", true);
    report("Bare", true);
    report("Detective", true);
    EXPECT_TRUE(showcase->activeSelf());
    EXPECT_FALSE(capture->activeSelf());
    EXPECT_TRUE(product.root->activeSelf());
    EXPECT_FALSE(bare.root->activeSelf());  // nothing to show: left as it is
    EXPECT_TRUE(detective.root->activeSelf());

    report("Bare", false);  // the first showcase card lost brings the buttons back
    EXPECT_FALSE(showcase->activeSelf());
    EXPECT_TRUE(capture->activeSelf());
    // Losing Bare switches the shared buttons back but leaves the other card's root alone; each
    // card hides only its own.
    EXPECT_TRUE(product.root->activeSelf());
    report("Product", false);
    EXPECT_FALSE(product.root->activeSelf());
    EXPECT_TRUE(capture->activeSelf());
    EXPECT_EQ(errors(), "");
}

TEST_F(CardKindsTest, AShowcaseFoodCardHoldsItsSlotAndTheMosquitoSlotResetsTheCatches) {
    engine::Animator* frog = nullptr;
    {
        engine::Engine::BuildScope scope(e);
        frog = &e.activeScene().createObject("Frog").addComponent<engine::Animator>();
        frog->controller = testController();
    }
    struct Case {
        int slot;
        bool rootActive;
    };
    // The leaf card runs with an active root and the mosquito card with an inactive one; both must
    // hold their slot, so the slot does not hang on the root's state.
    for (const Case k : {Case{FeedingEnums::leaf, true}, Case{FeedingEnums::mosquito, false}}) {
        SCOPED_TRACE(k.slot);
        const Card c = card(Kind::Showcase, "Food", true, k.rootActive);
        auto& tracker = static_cast<ImageTrackerShowcase&>(*c.tracker);
        tracker.typeObject = FeedingEnums::food;
        tracker.objectPos = k.slot;
        tracker.anim = *frog;
        e.step();
        // Set after the card has started, so a count of 0 further down comes from the found
        // report. The leaf keeps 3 in both places; the mosquito clears MainData's count and the
        // animator's integer alike.
        MainData::frogAnimCount = 3;
        frog->setInteger("mosquito", 3);

        report("Food", true);
        EXPECT_TRUE(MainData::foodActive.get()[static_cast<std::size_t>(k.slot)]);
        const bool mosquito = k.slot == FeedingEnums::mosquito;
        EXPECT_EQ(MainData::frogAnimCount.get(), mosquito ? 0 : 3);
        EXPECT_EQ(frog->getInteger("mosquito"), mosquito ? 0 : 3);
        report("Food", false);
        EXPECT_FALSE(MainData::foodActive.get()[static_cast<std::size_t>(k.slot)]);
        c.target->destroy();
        e.step();
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(CardKindsTest, BadCardsFailLoggedAndTheOthersCarryOn) {
    {
        engine::Engine::BuildScope scope(e);
        for (const char* name : {"NoRoot", "NoChild"}) {
            GameObject& target = e.activeScene().createObject(name);
            target.addComponent<engine::ImageTarget>().targetName = name;
        }
        auto& noRoot = e.activeScene().findRoot("NoRoot")->addComponent<ImageTrackerShowcase>();
        noRoot.showase = *showcase;
        noRoot.grupCapture = *capture;
        e.activeScene().findRoot("NoChild")->addComponent<ImageTrackerDetective>();
    }
    const Card noShowcase = card(Kind::Showcase, "NoShowcase");
    // Cleared before the first step, so the tracker starts without a showcase; its error is looked
    // for only after the found report.
    static_cast<ImageTrackerShowcase&>(*noShowcase.tracker).showase = {};
    const Card good = card(Kind::Detective, "Good", true, false);
    e.step();
    EXPECT_NE(errors().find("ImageTrackerShowcase: the card 'NoRoot' has no model root"), std::string::npos)
        << errors();
    EXPECT_NE(errors().find("ImageTrackerDetective: the card 'NoChild' has no child to show"), std::string::npos)
        << errors();

    // Drops the errors logged at start, so the checks below see only what the found reports log.
    e.log().clear();
    // The good card is reported last, so its root showing proves that the three failures before it
    // did not stop the later reports.
    for (const char* name : {"NoShowcase", "NoRoot", "NoChild", "Good"}) report(name, true);
    EXPECT_NE(errors().find("the card 'NoShowcase' has no showase"), std::string::npos) << errors();
    EXPECT_TRUE(capture->activeSelf());  // nothing half done: the buttons stay
    EXPECT_NE(errors().find("'NoRoot' has no model root"), std::string::npos) << errors();
    EXPECT_NE(errors().find("'NoChild' has no child to show"), std::string::npos) << errors();
    EXPECT_TRUE(good.root->activeSelf());
}

}  // namespace
}  // namespace faunix::testing
