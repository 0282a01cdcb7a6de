// The main AR scene as the app builds it, on the bundled content: the catalogue lines up with its
// models, cells, texts and sounds, and a card scan works end to end.

#include "app/scenes/MainScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "app/App.h"
#include "app/scenes/MainSceneCatalogue.h"
#include "app/scenes/MainSceneFixture.h"
#include "catalogue/MainDataAnimal.h"
#include "content/GetTokenURL.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/device/Analytics.h"
#include "platform/io/Json.h"
#include "platform/io/Prefs.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Animator.h"
#include "platform/world/Renderer.h"
#include "services/FirebaseManager.h"
#include "sounds/CallRecipe.h"
#include "tracking/ImageTracker.h"

namespace fs = std::filesystem;

namespace {

// Loads the main scene on the bundled content for each test. The data pointer refers to the hub of
// that scene and is checked once in SetUp, so the tests use it without further checks.
class MainSceneTest : public MainSceneFixture {
protected:
    void SetUp() override {
        prepareFolders("mainscene");
        e.scenes().add("CardBoardPlusNewAnimal", buildMainScene);
        e.scenes().loadScene("CardBoardPlusNewAnimal");
        e.step();
        e.step();  // the analytics check lands
        data = faunix::MainDataAnimal::current.get();
        ASSERT_NE(data, nullptr);
    }

    // A wrong path throws in object(), but an object without a sound source would be dereferenced
    // as null, so the path must name one that has it.
    engine::AudioSource& sound(const std::string& path) { return *object(path).getComponent<engine::AudioSource>(); }
    // Stands in for the camera: the tracker service is told that a card was found or lost, and the
    // scene reacts in the steps that follow.
    void report(const std::string& target, bool found) {
        e.service<engine::ImageTargetTracker>().report(target, found);
    }
    // Steps whole frames until the scene's time reaches the end. The margin of 1e-9 absorbs
    // rounding: a sum that lands at 0.1199999999 instead of 0.12 does not cost another frame.
    void runFor(double seconds) {
        const double end = e.time().time + seconds;
        while (e.time().time < end - 1e-9) e.step();
    }

    faunix::MainDataAnimal* data = nullptr;
};

// Records, models, cells and sounds are tied together by nothing but their index, so a single
// entry out of place would show one animal under the name of another.
TEST_F(MainSceneTest, CatalogueModelsCellsAndTitleSourcesLineUp) {
    const auto& animals = mainscene::catalogueAnimals();
    ASSERT_GE(animals.size(), 35u);
    // The sizes are asserted, not just expected, because the loop below indexes these lists
    // without a range check.
    ASSERT_EQ(data->animData().size(), animals.size());
    ASSERT_EQ(data->Animals3D.size(), animals.size());
    ASSERT_EQ(data->animalname.size(), animals.size());
    ASSERT_GE(data->ASAnimal.size(), 35u);
    ASSERT_GE(data->ASAnimalEdu.size(), 35u);
    ASSERT_EQ(data->RectObj->childCount(), animals.size());
    for (std::size_t i = 0; i < animals.size(); ++i) {
        SCOPED_TRACE(animals[i].name);
        EXPECT_EQ(data->animData()[i].Name, animals[i].name);
        EXPECT_EQ(data->Animals3D[i]->name(), animals[i].name);
        EXPECT_EQ(data->RectObj->child(i).name(), animals[i].name);
        // The models start hidden, and the one to show is switched on when its animal is opened.
        EXPECT_FALSE(data->Animals3D[i]->activeSelf());
        EXPECT_NE(data->Animals3D[i]->getComponent<engine::Animator>(), nullptr);
        auto* own = data->Animals3D[i]->getComponent<engine::AudioSource>();
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->loop);
        ASSERT_NE(own->clip, nullptr);
        // The animal's own call (tools/sounds), not another's.
        const faunix::sounds::CallRecipe* call = faunix::sounds::findRecipe(animals[i].name);
        ASSERT_NE(call, nullptr);
        // Only the length is compared with the recipe, within a hundredth of a second. Whether the
        // sounds really differ from each other is settled by their samples in the next test.
        EXPECT_NEAR(own->clip->length(), call->seconds, 0.01f);
    }
    EXPECT_EQ(data->SidebarBtn.size(), 15u);
    EXPECT_EQ(data->BottomBarBtn.size(), 15u);
    ASSERT_EQ(data->sideBarTexture.size(), 4u);
    for (const auto& sprite : data->sideBarTexture) EXPECT_NE(sprite, nullptr);
    // English titles were read for every record at its own position.
    EXPECT_EQ(data->animData()[9].TitleName, "Jelly_Fish");
    // Index 34 is the 35th record, which the size assertion at the top of the test has made sure
    // of.
    EXPECT_EQ(data->animData()[34].TitleName, "Bear");
    EXPECT_EQ(errors(), "");
}

TEST_F(MainSceneTest, EveryAnimalHasItsOwnSoundAndAFullEnglishEntry) {
    const auto& animals = mainscene::catalogueAnimals();
    // The set compares whole sample lists, so two animals with the same sound fall together into
    // one element and the count below comes out too small.
    std::set<std::vector<float>> distinct;
    for (const auto& model : data->Animals3D)
        distinct.insert(model->getComponent<engine::AudioSource>()->clip->samples());
    EXPECT_EQ(distinct.size(), animals.size());

    const auto text = e.service<engine::Resources>().loadText("animal_english_desc");
    ASSERT_TRUE(text);
    const engine::Json entries = engine::Json::parse(*text)["data"];
    // The entries are read by the catalogue's index in the loop, so the text file must have the
    // same length and the same order as the catalogue.
    ASSERT_EQ(entries.size(), animals.size());
    for (std::size_t i = 0; i < animals.size(); ++i) {
        SCOPED_TRACE(animals[i].name);
        std::string lower = animals[i].name;
        // The character is taken as unsigned because std::tolower is undefined for negative values
        // other than EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(entries[i]["item_name"].asString(), lower);
        EXPECT_FALSE(entries[i]["items"][0]["value"].asString().empty());
        EXPECT_FALSE(entries[i]["items"][3]["value"].asString().empty());
    }
}

TEST_F(MainSceneTest, EveryCardOfEveryDeckHasATargetWithTheCardLayout) {
    const auto& cards = mainscene::cardSpecs();
    // Collects the deck number of each card, so that the comparison after the loop fails both for
    // an empty deck and for an unknown number.
    std::set<int> decks;
    for (const auto& card : cards) {
        SCOPED_TRACE(card.target);
        engine::GameObject& target = object("ImageTargets/" + card.target);
        auto* tracker = target.getComponent<faunix::ImageTracker>();
        ASSERT_NE(tracker, nullptr);
        EXPECT_EQ(tracker->typedeck, card.typedeck);
        EXPECT_TRUE(tracker->typeCard);
        ASSERT_NE(target.getComponent<engine::AudioSource>(), nullptr);
        EXPECT_NE(target.getComponent<engine::AudioSource>()->clip, nullptr);
        // Under a target comes the model root, and under that the animal. Scanning and turning
        // both rely on this nesting.
        EXPECT_EQ(target.child(0).child(0).name(), card.model);
        EXPECT_FALSE(target.child(0).child(0).activeSelf());  // every card starts hidden
        EXPECT_FALSE(tracker->isTracked());
        decks.insert(card.typedeck);
    }
    EXPECT_EQ(decks, (std::set<int>{0, 1, 2}));
    // The loop proves that each card has a target. Equal counts then prove that the tracker knows
    // no target without a card.
    EXPECT_EQ(e.service<engine::ImageTargetTracker>().targets().size(), cards.size());
}

TEST_F(MainSceneTest, ACardScanShowsItsAnimalSwitchesTheDeckAndIsReported) {
    // The service has to be up before the first card is reported, since the end of the test looks
    // for both scans in the analytics file.
    ASSERT_TRUE(faunix::FirebaseManager::instance->FirebaseInitialized());
    report("EduDog", true);
    e.step();
    const double found = e.time().time;
    engine::GameObject& dog = object("ImageTargets/EduDog/Model/Dog2");
    EXPECT_TRUE(dog.activeInHierarchy());
    EXPECT_TRUE(dog.getComponent<engine::Renderer>()->visible());
    EXPECT_EQ(data->typeLib, 0);
    // The default of -1 tells a missing key apart from deck 0, which is a real value.
    EXPECT_EQ(e.prefs().getInt("typeLib", -1), 0);
    EXPECT_TRUE(data->SidebarBtn[1]->activeSelf());
    EXPECT_FALSE(data->SidebarBtn[0]->activeSelf());
    EXPECT_EQ(data->menu[7]->child(0).getComponent<engine::Image>()->sprite->name(), "sidebar_1");

    // The sounds come one after the other: at 0.12 s the card's own clip is playing and the animal
    // is still silent, and a second later the animal is heard.
    runFor(0.12);
    EXPECT_TRUE(sound("ImageTargets/EduDog").isPlaying());
    EXPECT_FALSE(sound("ImageTargets/EduDog/Model/Dog2").isPlaying());
    runFor(1.0);
    EXPECT_TRUE(sound("ImageTargets/EduDog/Model/Dog2").isPlaying());
    // The waits of 0.12 s and 1.0 s add up to 1.12 s since the scan, which confirms that the clock
    // really went that far.
    EXPECT_GE(e.time().time - found, 1.1);

    report("Lion", true);  // a card of the other deck: the bars follow the last one
    e.step();
    EXPECT_EQ(data->typeLib, 1);
    EXPECT_TRUE(data->SidebarBtn[0]->activeSelf());

    // Losing one card must hide and silence that card's animal alone. The lion, still in view,
    // stays visible.
    report("EduDog", false);
    e.step();
    EXPECT_FALSE(dog.activeSelf());
    EXPECT_FALSE(sound("ImageTargets/EduDog/Model/Dog2").isPlaying());
    EXPECT_TRUE(object("ImageTargets/Lion/Model/Lion").activeInHierarchy());

    // The file is read as plain text and searched for the parameter with the animal's name in
    // lower case. On a failure the whole content is printed.
    std::ifstream in(persistent / "analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"armode_card\":\"dog\""), std::string::npos) << all;
    EXPECT_NE(all.find("\"armode_card\":\"lion\""), std::string::npos) << all;
    EXPECT_EQ(errors(), "");
}

TEST_F(MainSceneTest, TheQuarterTurnStaysOnCardsFoundAfterItAndTurnsEachAnimalOnce) {
    faunix::ARMenu& menu = *faunix::ARMenu::curr;
    const auto angleX = [this](const std::string& path) { return object(path).transform().localEulerAngles().x; };
    // Turned while no card has been found, so the turn has to be kept on the animals themselves
    // and outlast the scan.
    menu.rotateObj();
    // Found after the turn: the report resets the model root, the animal in it stays turned.
    report("Lion", true);
    report("EduDog", true);
    e.step();
    for (const char* card : {"ImageTargets/Lion/Model", "ImageTargets/EduDog/Model"})
        EXPECT_NEAR(angleX(card), 0, 0.01);
    EXPECT_NEAR(angleX("ImageTargets/Lion/Model/Lion"), 90, 0.01);
    EXPECT_NEAR(angleX("ImageTargets/EduDog/Model/Dog2"), 90, 0.01);
    // The second call brings the angle back to 0 and does not add up to 180, so the turn works as
    // a switch.
    menu.rotateObj();
    for (const char* animal : {"ImageTargets/Lion/Model/Lion", "ImageTargets/EduDog/Model/Dog2",
                               "ImageTargets/Lion/Model", "ImageTargets/EduDog/Model"})
        EXPECT_NEAR(angleX(animal), 0, 0.01) << animal;
}

TEST_F(MainSceneTest, TheFileAddressClientsAreInTheScene) {
    ASSERT_TRUE(faunix::GetTokenURL::getTokenURL);
    EXPECT_EQ(faunix::GetTokenURL::getTokenURL->gameObject().path(), "GetTokenURL");
    EXPECT_NE(e.findObject("APIGetFileSample"), nullptr);
}

// The library's catalogue texts (the list's names, the view's title and description) take the
// Thai font in Thai, and the default font back in any other language, when they are next shown.
TEST_F(MainSceneTest, TheLibraryTextsFollowTheLanguagesFont) {
    // Thai comes first on purpose: the English case then proves that the default font is put back,
    // not merely that it was there from the start.
    const struct {
        const char* language;
        const char* font;
    } cases[] = {{"thai", "Loma"}, {"english", "DejaVuSans"}};
    engine::GameObject& cell = *data->RectObj->child(0).findChild("Name");
    engine::GameObject& view = data->panel(faunix::MenuSlot::LibraryView);
    for (const auto& c : cases) {
        e.prefs().setString("Language", c.language);
        // Hiding and showing again is what makes the texts pick up the new language. Storing the
        // preference alone is not expected to change them.
        for (engine::GameObject* shown : {&cell, &view}) {
            shown->setActive(false);
            shown->setActive(true);
        }
        for (const engine::Text* text :
             {cell.getComponent<engine::Text>(), data->TitleAnimal.get(), data->DescAnimal.get()})
            EXPECT_EQ(text->font, c.font) << c.language << " " << text->gameObject().path();
        // The size must stay the same under both fonts, so changing the font may not touch it.
        EXPECT_EQ(data->TitleAnimal->fontSize, 40) << c.language;
    }
}

}  // namespace
