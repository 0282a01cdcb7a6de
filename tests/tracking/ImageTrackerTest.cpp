/*
 * Plays found and lost reports to a card and checks what follows: the animal's visibility, the
 * card's sound and then the animal's loop, the deck, the tracked flag and the analytics report.
 * All tests but one build the catalogue and a card, step once so that both start, and then call
 * report(). The sounds follow a queue counted from the find, the card's own at 0.1 s and the loop
 * at 1.1 s, so a check for silence has to run past 1.1 s to mean anything. Tests that loop over
 * cases share one engine, so each round destroys its objects.
 */
#include "tracking/ImageTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/voiceover_Module_Script.h"
#include "catalogue/CatalogueFixture.h"
#include "catalogue/LibraryMenu.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/device/Analytics.h"
#include "platform/media/AudioSource.h"
#include "platform/world/Collider.h"
#include "platform/world/Renderer.h"
#include "services/FirebaseManager.h"

namespace faunix::testing {
namespace {

// The AR menu as the library sees it; this fixture has no panels for it to close.
class BareLibraryMenu : public LibraryMenu {
    ENGINE_COMPONENT(BareLibraryMenu)
public:
    void closeForLibrary() override {}
};
ENGINE_NO_ACTIONS(BareLibraryMenu)

// One card target with the layout the tracker relies on: target (ImageTarget, ImageTracker, the
// card's own sound) -> "Model" -> the animal (its looping sound, a skinned renderer, a collider),
// plus a name plate under the model root.
struct Card {
    engine::GameObject* target = nullptr;
    ImageTracker* tracker = nullptr;
    engine::AudioSource* cardSound = nullptr;
    engine::GameObject* model = nullptr;
    engine::GameObject* animal = nullptr;
    engine::AudioSource* animalSound = nullptr;
    engine::Renderer* plate = nullptr;
    engine::Collider* touchArea = nullptr;
};

// The defaults describe a complete card, so a test names only what differs. withClip counts only
// together with withSound, since the clip needs a source to sit on.
struct CardOptions {
    bool withSound = true;
    bool withClip = true;
    bool modelActive = true;
    bool typeCard = false;
    int typedeck = 0;
};

class ImageTrackerTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        writeDescriptions("english", {{"lion", "Lion", "The king."}});
    }

    Card addCard(const std::string& name, CardOptions options = {}) {
        engine::Engine::BuildScope scope(e);
        Card card;
        card.target = &e.activeScene().createObject(name);
        card.target->addComponent<engine::ImageTarget>().targetName = name;
        card.tracker = &card.target->addComponent<ImageTracker>();
        // Differs from the target's name in words and has capitals and a space, so the analytics
        // test can tell which name was reported and how it was rewritten.
        card.tracker->animalName = "Jelly Fish";
        card.tracker->typeCard = options.typeCard;
        card.tracker->typedeck = options.typedeck;
        if (options.withSound) {
            card.cardSound = &card.target->addComponent<engine::AudioSource>();
            if (options.withClip) card.cardSound->clip = engine::AudioClip::tone("chime", 0.3f, 880);
        }
        card.model = &card.target->createChild("Model");
        card.model->setActive(options.modelActive);
        card.animal = &card.model->createChild("Lion");
        card.animalSound = &card.animal->addComponent<engine::AudioSource>();
        card.animalSound->clip = engine::AudioClip::tone("Lion", 0.5f, 110);
        card.animal->addComponent<engine::SkinnedMeshRenderer>().mesh = "Lion";
        card.touchArea = &card.animal->addComponent<engine::BoxCollider>();
        card.plate = &card.model->createChild("Plate").addComponent<engine::MeshRenderer>();
        return card;
    }

    // The catalogue and a card; both started, the card hidden.
    Card startWithCard(CardOptions options = {}) {
        // Both exist before the one step that starts them, because a tracker that finds no
        // catalogue at its start fails and never hides its card.
        buildCatalogue({"Lion"});
        Card card = addCard("Lion", options);
        e.step();
        return card;
    }

    void report(const std::string& name, bool found) { e.service<engine::ImageTargetTracker>().report(name, found); }

    // Collects the analytics reports once a FirebaseManager is set up.
    std::vector<engine::AnalyticsReport> reports;
    void addFirebase() {
        e.service<engine::Analytics>().setSink([this](const engine::AnalyticsReport& r) {
            // Other kinds of report are dropped, so a test can expect exactly one entry for one
            // found card.
            if (r.kind == "event" || r.kind == "screen") reports.push_back(r);
        });
        {
            engine::Engine::BuildScope scope(e);
            e.activeScene().createObject("Firebase").addComponent<FirebaseManager>();
        }
        e.step();
        e.step();
        ASSERT_TRUE(FirebaseManager::instance->FirebaseInitialized());
    }

    // Not simply the opposite of hidden(): a card with only its plate enabled fails both, so
    // half-finished changes are caught either way.
    static bool shown(const Card& c) {
        return c.animal->activeInHierarchy() && c.plate->enabled() && c.touchArea->enabled();
    }
    // Reads activeSelf() because the animal itself has to be switched off; under an inactive model
    // root activeInHierarchy() would be false in any case.
    static bool hidden(const Card& c) {
        return !c.animal->activeSelf() && !c.plate->enabled() && !c.touchArea->enabled();
    }
};

TEST_F(ImageTrackerTest, EveryCardStartsHidden) {
    Card card = startWithCard();
    EXPECT_TRUE(hidden(card));
    EXPECT_FALSE(card.tracker->isTracked());
    EXPECT_EQ(card.tracker->MD.get(), catalogue);
}

TEST_F(ImageTrackerTest, FoundShowsTheAnimalAndQueuesTheCardSoundThenTheLoop) {
    Card card = startWithCard();
    // Put out of place beforehand, so that the find has to bring the model back to scale 1 and
    // rotation 0.
    card.model->transform().setLocalScale({3, 3, 3});
    card.model->transform().setLocalEulerAngles({0, 90, 0});
    report("Lion", true);
    e.step();
    const double found = now();
    EXPECT_TRUE(shown(card));
    EXPECT_TRUE(card.tracker->isTracked());
    EXPECT_EQ(card.model->transform().localScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_NEAR(card.model->transform().localEulerAngles().y, 0, 1e-3);
    EXPECT_FALSE(card.cardSound->isPlaying());

    const double frame = e.frameTime();
    const double cardAt = stepUntil([&] { return card.cardSound->isPlaying(); });
    EXPECT_GE(cardAt - found, 0.1 - 1e-9);
    EXPECT_LT(cardAt - found, 0.1 + frame + 1e-9);
    EXPECT_FALSE(card.animalSound->isPlaying());

    const double loopAt = stepUntil([&] { return card.animalSound->isPlaying(); });
    EXPECT_GE(loopAt - found, 1.1 - 1e-9);
    // A wait ends on the first step at or after its time. The loop is second in the queue, so its
    // bound has one frame of overrun for the card's sound and one for its own.
    EXPECT_LT(loopAt - found, 1.1 + 2 * frame + 1e-9);
    EXPECT_TRUE(card.animalSound->loop);
    runFor(2);
    EXPECT_TRUE(card.animalSound->isPlaying());  // looping, well past its 0.5 s
}

TEST_F(ImageTrackerTest, LossDuringTheQueueStopsWhatHasStartedAndTheLoopNeverPlays) {
    struct Case {
        const char* when;
        double lostAfter;
        bool cardSoundPlaysAt0_1;
    };
    // Lost at 0.05 s, the card's sound is still to come and starts at 0.1 s all the same. Lost at
    // 0.5 s, the 0.3 s chime begun at 0.1 s has already run out, leaving only the loop due at 1.1
    // s.
    for (const Case& c : {Case{"before 0.1 s", 0.05, true}, Case{"between 0.1 s and 1.1 s", 0.5, false}}) {
        SCOPED_TRACE(c.when);
        buildCatalogue({"Lion"});
        Card card = addCard("Lion");
        e.step();
        report("Lion", true);
        e.step();
        const double found = now();
        runFor(c.lostAfter);
        report("Lion", false);
        e.step();
        EXPECT_TRUE(hidden(card));
        EXPECT_FALSE(card.tracker->isTracked());
        EXPECT_FALSE(card.cardSound->isPlaying());

        if (c.cardSoundPlaysAt0_1) {
            // The card's own sound still starts on time, with nothing shown.
            EXPECT_GT(stepUntil([&] { return card.cardSound->isPlaying(); }, 0.2), 0);
            EXPECT_TRUE(hidden(card));
        }
        bool loopPlayed = false;
        // Looks at every step up to 2 s after the find, well past the loop's 1.1 s, since a short
        // burst would be missed by one check at the end.
        while (now() - found < 2) {
            e.step();
            loopPlayed = loopPlayed || card.animalSound->isPlaying();
        }
        EXPECT_FALSE(loopPlayed);
        // Each round builds its own scene objects.
        card.target->destroy();
        catalogue->gameObject().destroy();
        e.step();
    }
}

TEST_F(ImageTrackerTest, LaterLossStopsTheLoopWithItsAnimal) {
    Card card = startWithCard();
    report("Lion", true);
    e.step();
    runFor(1.5);
    // An ASSERT, because the silence checked after the loss proves nothing unless the loop was
    // playing.
    ASSERT_TRUE(card.animalSound->isPlaying());
    report("Lion", false);
    e.step();
    EXPECT_TRUE(hidden(card));
    EXPECT_FALSE(card.animalSound->isPlaying());
}

TEST_F(ImageTrackerTest, CardsAreIgnoredWhileTheLibraryViewIsOpen) {
    Card card = startWithCard();
    addFirebase();
    catalogue->menu[6]->setActive(true);
    report("Lion", true);
    e.step();
    // Long enough for both queued sounds to have started, so silence here means that nothing was
    // queued.
    runFor(1.5);
    EXPECT_TRUE(hidden(card));
    EXPECT_FALSE(card.tracker->isTracked());
    EXPECT_FALSE(card.cardSound->isPlaying());
    EXPECT_FALSE(card.animalSound->isPlaying());
    EXPECT_TRUE(reports.empty());

    // Closed again: the card shows at its next sighting.
    catalogue->menu[6]->setActive(false);
    report("Lion", false);
    report("Lion", true);
    e.step();
    EXPECT_TRUE(shown(card));
    EXPECT_TRUE(card.tracker->isTracked());
}

TEST_F(ImageTrackerTest, OpeningAnAnimalInTheLibraryHidesShownCards) {
    Card card = startWithCard();
    report("Lion", true);
    e.step();
    runFor(1.5);
    // The user opens the animal from the library list.
    engine::GameObject* listCell = nullptr;
    {
        engine::Engine::BuildScope scope(e);
        LibraryMenu::current = e.activeScene().createObject("Menu").addComponent<BareLibraryMenu>();
        listCell = &e.activeScene().createObject("Lion");
    }
    // The card is hidden within this call: no loss is reported and no step taken before the
    // checks.
    catalogue->SelectItemObj(*listCell);
    EXPECT_TRUE(hidden(card));
    EXPECT_FALSE(card.tracker->isTracked());
    EXPECT_FALSE(card.cardSound->isPlaying());
    EXPECT_FALSE(card.animalSound->isPlaying());
}

TEST_F(ImageTrackerTest, DeckCardsSwitchTheDeckExceptInJapanese) {
    struct Case {
        std::string language;
        int expectedDeck;
    };
    for (const Case& c : {Case{"english", 2}, Case{"japanese", 3}}) {
        SCOPED_TRACE(c.language);
        e.prefs().setString("Language", c.language);
        writeDescriptions(c.language, {{"lion", "Lion", "The king."}});
        buildCatalogue({"Lion"});
        Card card = addCard("Lion", {.typeCard = true, .typedeck = 2});
        Card plain = addCard("Plain", {.typeCard = false, .typedeck = 0});
        e.step();
        const int before = catalogue->typeLib;
        report("Plain", true);
        e.step();
        EXPECT_EQ(catalogue->typeLib, before);  // a card without a deck leaves it
        report("Lion", true);
        e.step();
        // Both rounds find a card for deck 2; under Japanese the catalogue ends at 3 instead, and
        // the stored deck agrees with it.
        EXPECT_EQ(catalogue->typeLib, c.expectedDeck);
        EXPECT_EQ(e.prefs().getInt("typeLib", -1), c.language == "japanese" ? 3 : 2);
        if (c.language == "english") {
            EXPECT_EQ(shownSlots(catalogue->SidebarBtn), (std::vector<int>{2, 3, 5, 7, 9, 11, 14}));
        }
        card.target->destroy();
        plain.target->destroy();
        catalogue->gameObject().destroy();
        e.step();
    }
}

TEST_F(ImageTrackerTest, InactiveModelRootShowsNothingButStillSwitchesTracksAndReports) {
    Card card = startWithCard({.modelActive = false, .typeCard = true, .typedeck = 0});
    addFirebase();
    // Deck 0 is also typedeck's default, so the catalogue is moved to 1 first to make the switch
    // to 0 visible.
    catalogue->typeLib = 1;
    report("Lion", true);
    e.step();
    runFor(1.5);
    EXPECT_FALSE(card.animal->activeInHierarchy());
    EXPECT_FALSE(card.plate->enabled());
    EXPECT_FALSE(card.cardSound->isPlaying());
    EXPECT_EQ(catalogue->typeLib, 0);
    EXPECT_TRUE(card.tracker->isTracked());
    ASSERT_EQ(reports.size(), 1u);
}

TEST_F(ImageTrackerTest, FoundCardIsReportedWithItsNormalisedName) {
    startWithCard();
    addFirebase();
    report("Lion", true);
    e.step();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, engine::Analytics::eventSelectItem);
    ASSERT_EQ(reports[0].values.size(), 1u);
    EXPECT_EQ(reports[0].values[0].first, "armode_card");
    // "Jelly Fish" goes out in lower case with an underscore for the space; the target's name,
    // Lion, is not used.
    EXPECT_EQ(reports[0].values[0].second, "jelly_fish");
}

TEST_F(ImageTrackerTest, CardWithoutAClipShowsItsAnimalWithoutAnySound) {
    // The card has a source but no clip. The loop stays silent too, although the animal's own
    // source has its clip: without the card's sound, the loop is not queued.
    Card card = startWithCard({.withClip = false});
    report("Lion", true);
    e.step();
    runFor(1.5);
    EXPECT_TRUE(shown(card));
    EXPECT_FALSE(card.animalSound->isPlaying());
    EXPECT_TRUE(card.tracker->isTracked());
}

TEST_F(ImageTrackerTest, NoSoundStartsWhileTheVoiceOverIsLoading) {
    Card card = startWithCard();
    engine::GameObject* loader = nullptr;
    {
        engine::Engine::BuildScope scope(e);
        engine::GameObject& voice = e.activeScene().createObject("VoiceOver");
        loader = &voice.createChild("Loader");
        // While this loader object is active the voice-over counts as loading; the tracker asks at
        // the moment of the find and not again.
        voice.addComponent<voiceover_Module_Script>().loader = *loader;
    }
    report("Lion", true);
    e.step();
    EXPECT_TRUE(shown(card));
    EXPECT_TRUE(card.tracker->isTracked());
    loader->setActive(false);  // the packs are in, but this sighting stays silent
    runFor(1.5);
    EXPECT_FALSE(card.cardSound->isPlaying());
    EXPECT_FALSE(card.animalSound->isPlaying());

    report("Lion", false);
    report("Lion", true);
    e.step();
    runFor(1.2);
    EXPECT_TRUE(card.animalSound->isPlaying());
}

TEST_F(ImageTrackerTest, TargetWithoutAnAudioSourceFailsAfterShowingItsAnimal) {
    Card card = startWithCard({.withSound = false, .typeCard = true, .typedeck = 2});
    addFirebase();
    // Set apart from the card's deck 2, so a handler that went on past the missing source would
    // show here.
    catalogue->typeLib = 1;
    report("Lion", true);
    e.step();
    EXPECT_TRUE(shown(card));
    EXPECT_EQ(catalogue->typeLib, 1);  // the rest of the handler was skipped
    // The order shows in what is left undone: the animal is shown first, while the deck, the flag
    // and the report come after the sound and are missed. A source that merely lacks a clip does
    // not stop the handler.
    EXPECT_FALSE(card.tracker->isTracked());
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(loggedPart("has no AudioSource"));
    e.step();
}

TEST_F(ImageTrackerTest, WithoutDataTheTargetStaysAsCreatedAndItsHandlersFail) {
    Card card = addCard("Lion");  // no catalogue in the scene
    e.step();
    EXPECT_TRUE(loggedPart("MissingReference in ImageTracker.start"));
    EXPECT_TRUE(card.animal->activeSelf());  // never hidden: start stopped before that
    e.log().clear();
    report("Lion", true);
    e.step();
    EXPECT_GT(e.log().count(engine::LogLevel::Error), 0u);
    EXPECT_FALSE(card.tracker->isTracked());
    e.step();
}

}  // namespace
}  // namespace faunix::testing
