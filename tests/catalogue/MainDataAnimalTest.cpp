/*
 * Checks how the catalogue picks its deck, loads titles in the stored language, converts
 * right-to-left texts and fills the library labels. A test usually writes a description file and
 * sets preferences, calls buildCatalogue, and then steps once so that start reads them. After that
 * it changes fields such as typeLib or language and calls the handler directly. Failing handlers
 * are run through the engine's guard, and the tests then check both the logged error and the
 * changes made before the failure.
 */
#include "catalogue/MainDataAnimal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/CatalogueFixture.h"

namespace faunix::testing {
namespace {

using MainDataAnimalTest = CatalogueFixture;

// The records and the entries below share one order, and the item names are the record names in
// lower case. Both must hold for the titles to load, as they are matched by position.
const std::vector<std::string> threeAnimals{"Ant", "Bear", "JellyFish"};
const std::vector<DescEntry> threeEntries{{"ant", "Ant", "Ants live in colonies."},
                                          {"bear", "Bear", "Bears love honey."},
                                          {"jellyfish", "Jelly_Fish", "No bones at all."}};

// Marks every text it converts, so a test sees exactly what went through the conversion.
class MarkingRtl final : public RtlConverter {
public:
    // The brackets show both that a text was converted and exactly what was passed in, including
    // any line breaks replaced beforehand.
    std::string convert(std::string_view text) const override { return "[" + std::string(text) + "]"; }
};

// One row of the deck table: the value of typeLib, the slots shown on both bars, and the name of
// the side-bar picture.
struct DeckCase {
    int deck;
    std::vector<int> slots;
    std::string picture;
};

TEST_F(MainDataAnimalTest, DeckTableShowsTheSameSlotsOnBothBarsAndTheDecksPicture) {
    writeDescriptions("english", threeEntries);
    buildCatalogue(threeAnimals);
    e.step();
    // Decks 0 and 1 take each other's picture: deck 0 shows sidebar_1 and deck 1 shows sidebar_0.
    // The deck number is therefore not simply the picture's index. Each deck shows 7 of the 15
    // slots.
    const std::vector<DeckCase> cases{
        {0, {1, 4, 6, 8, 10, 12, 14}, "sidebar_1"},
        {1, {0, 3, 5, 7, 9, 11, 14}, "sidebar_0"},
        {2, {2, 3, 5, 7, 9, 11, 14}, "sidebar_2"},
        {3, {0, 3, 5, 7, 9, 11, 13}, "sidebar_3"},
    };
    for (const DeckCase& c : cases) {
        SCOPED_TRACE("deck " + std::to_string(c.deck));
        catalogue->typeLib = c.deck;
        catalogue->changeCardLib();
        EXPECT_EQ(shownSlots(catalogue->SidebarBtn), c.slots);
        EXPECT_EQ(shownSlots(catalogue->BottomBarBtn), c.slots);
        EXPECT_EQ(sidebarPictureName(), c.picture);
        // The default of -9 is no deck, so a preference that was never stored cannot pass for deck
        // 0.
        EXPECT_EQ(e.prefs().getInt("typeLib", -9), c.deck);
    }
}

TEST_F(MainDataAnimalTest, OutOfRangeDeckHidesEveryButtonAndFailsOnTheMissingPicture) {
    writeDescriptions("english", threeEntries);
    buildCatalogue(threeAnimals);
    e.step();
    // One value just past the four pictures and one below zero, so both ends of the range are
    // covered.
    for (int deck : {4, -1}) {
        SCOPED_TRACE("deck " + std::to_string(deck));
        // Deck 1 first shows some slots and sets sidebar_0. Without this the empty bars and the
        // kept picture below would prove nothing, and the second pass would start from the first
        // one's result.
        catalogue->typeLib = 1;
        catalogue->changeCardLib();
        // Clears the log so that the error found below was logged in this pass.
        e.log().clear();

        catalogue->typeLib = deck;
        // The guard returns false because the handler fails at the picture. The buttons are
        // already hidden and the deck already stored by then, so a failed change still leaves the
        // new number in the preferences.
        EXPECT_FALSE(e.guard(*catalogue, "changeCardLib", [&] { catalogue->changeCardLib(); }));
        EXPECT_TRUE(shownSlots(catalogue->SidebarBtn).empty());
        EXPECT_TRUE(shownSlots(catalogue->BottomBarBtn).empty());
        EXPECT_EQ(sidebarPictureName(), "sidebar_0");  // the picture of the deck before stays
        EXPECT_EQ(e.prefs().getInt("typeLib"), deck);
        EXPECT_TRUE(loggedPart("no side-bar picture"));
    }
    // A fifth picture makes deck 4 a deck with no buttons and its own picture.
    catalogue->sideBarTexture.push_back(engine::Sprite::create(std::make_shared<engine::Texture>(2, 2, "sidebar_4")));
    // With five pictures, index 4 is valid and the same call completes.
    catalogue->typeLib = 4;
    catalogue->changeCardLib();
    EXPECT_EQ(sidebarPictureName(), "sidebar_4");
}

TEST_F(MainDataAnimalTest, StartsInEnglishWhenTheStoredLanguageIsMissingOrEmpty) {
    writeDescriptions("english", threeEntries);
    // An empty stored language counts as none: start falls back to "english" and writes it back to
    // the preferences.
    e.prefs().setString("Language", "");
    buildCatalogue(threeAnimals);
    EXPECT_EQ(MainDataAnimal::current.get(), catalogue);  // set when created, before start
    e.step();
    EXPECT_EQ(catalogue->language, "english");
    EXPECT_EQ(e.prefs().getString("Language", "absent"), "english");
    // The record keeps the underscore of the stored title. Underscores turn into spaces only on
    // the way to a label.
    EXPECT_EQ(catalogue->animData()[2].TitleName, "Jelly_Fish");
    EXPECT_EQ(markerLabel->text, "Ant");  // selection 0, shown with spaces for underscores
}

TEST_F(MainDataAnimalTest, JapaneseForcesDeckThreeAndItsPicture) {
    writeDescriptions("japanese", {{"ant", "アリ", "アリは なかまと くらします。"}});
    e.prefs().setString("Language", "japanese");
    buildCatalogue(threeAnimals);
    // Start must replace this value with "japanese", so it is set to something else first.
    catalogue->classAnimal = "feeding";
    e.step();
    EXPECT_EQ(catalogue->typeLib, 3);
    EXPECT_EQ(catalogue->classAnimal, "japanese");
    EXPECT_EQ(shownSlots(catalogue->SidebarBtn), (std::vector<int>{0, 3, 5, 7, 9, 11, 13}));
    EXPECT_EQ(shownSlots(catalogue->BottomBarBtn), (std::vector<int>{0, 3, 5, 7, 9, 11, 13}));
    EXPECT_EQ(sidebarPictureName(), "sidebar_3");
    EXPECT_EQ(e.prefs().getInt("typeLib"), 3);
    EXPECT_EQ(catalogue->animData()[0].TitleName, "アリ");
}

TEST_F(MainDataAnimalTest, TitlesMatchByPositionNotBySearch) {
    // Entry 1 holds the jellyfish, entry 2 the bear: neither matches its record's position.
    writeDescriptions("english", {{"ant", "Ant<br>one", "a"}, {"jellyfish", "Jelly_Fish", "j"}, {"bear", "Bear", "b"}});
    buildCatalogue(threeAnimals);
    // The entry at this position is for another animal, so the record keeps the title it had. A
    // search by name would have found "Bear" in the last entry.
    catalogue->animData()[1].TitleName = "old bear";
    // Selects a record without a matching entry, so the marker label is written from an empty
    // title.
    catalogue->selection = 2;
    e.step();
    EXPECT_EQ(catalogue->animData()[0].TitleName, "Ant<br>one");  // no line-break replacement outside RTL
    EXPECT_EQ(catalogue->animData()[1].TitleName, "old bear");
    EXPECT_EQ(catalogue->animData()[2].TitleName, "");
    EXPECT_EQ(markerLabel->text, "");
    // An entry that does not match its position is skipped without an error in the log.
    EXPECT_EQ(e.log().count(engine::LogLevel::Error), 0u);
}

TEST_F(MainDataAnimalTest, OnlyRightToLeftLanguagesGoThroughTheConversion) {
    struct Case {
        std::string language;
        std::string stored;
        std::string expectedTitle;
    };
    // Before conversion both "<br>" and the reversed ">br<" become a line break and tabs are
    // dropped, so "<br>" followed by a tab leaves just the line break. The English row keeps its
    // tag and tab, which shows that the language decides and not the script.
    const std::vector<Case> cases{
        {"arabic", "نملة<br>\tصغيرة", "[نملة\nصغيرة]"},
        {"persian", "مورچه>br<کوچک", "[مورچه\nکوچک]"},
        {"hebrew", "נמלה<br>קטנה\t", "[נמלה\nקטנה]"},
        {"english", "نملة<br>صغيرة\t", "نملة<br>صغيرة\t"},  // Arabic script, but not an RTL language
    };
    writeDescriptions("english", threeEntries);
    buildCatalogue({"Ant"});
    e.step();
    catalogue->rtlConverter = std::make_shared<MarkingRtl>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The file has to be rewritten before getlistAnimal, which reads the titles again for the
        // language just set.
        writeDescriptions(c.language, {{"ant", c.stored, "وصف<br>طويل"}});
        catalogue->language = c.language;
        catalogue->getlistAnimal();
        EXPECT_EQ(catalogue->animData()[0].TitleName, c.expectedTitle);

        catalogue->GetTextList("Ant");
        EXPECT_EQ(catalogue->textTmpUi, c.expectedTitle);
        // The description is converted as it is stored, without line-break replacement.
        EXPECT_EQ(catalogue->textTmpDesc, c.language == "english" ? "وصف<br>طويل" : "[وصف<br>طويل]");
    }
}

TEST_F(MainDataAnimalTest, GetTextListFillsTheLibraryLabelsOnlyForAFullEntryAmongTheFirst34) {
    std::vector<DescEntry> entries;
    entries.reserve(36);
    // 36 entries reach past the 34 that are searched, which are indexes 0 to 33. The entry "late"
    // at index 34 is the first one out of reach.
    for (int i = 0; i < 36; ++i)
        entries.push_back({"animal" + std::to_string(i), "Title_" + std::to_string(i), "Desc"});
    entries[5] = {"queenbee", "Queen_Bee", "The mother of the hive."};
    entries[6] = {"notitle", "", "A description."};
    entries[34] = {"late", "Late", "Past the searched entries."};
    writeDescriptions("english", entries);
    buildCatalogue({"Ant"});
    e.step();

    catalogue->GetTextList("QueenBee");  // the name is compared in lower case
    EXPECT_EQ(title->text, "Queen Bee");
    EXPECT_EQ(desc->text, "The mother of the hive.");
    EXPECT_EQ(markerLabel->text, "Queen Bee");
    EXPECT_EQ(catalogue->textTmpUi, "Queen_Bee");

    // Three lookups that must change nothing: an entry past the limit, one with an empty title,
    // and a name with no entry. The labels keep the texts of the queen bee.
    catalogue->GetTextList("Late");
    catalogue->GetTextList("NoTitle");
    catalogue->GetTextList("Missing");
    EXPECT_EQ(title->text, "Queen Bee");
    EXPECT_EQ(desc->text, "The mother of the hive.");
    EXPECT_EQ(markerLabel->text, "Queen Bee");
}

TEST_F(MainDataAnimalTest, MissingSceneObjectsFailTheHandlerWithALoggedError) {
    writeDescriptions("english", threeEntries);
    buildCatalogue(threeAnimals);
    // The marker is removed after the build but before the step, so start is the handler that
    // meets the missing object.
    catalogue->PosObj.reset();  // no library marker in the scene
    e.step();
    // The titles were read before the handler stopped at the marker.
    EXPECT_EQ(catalogue->animData()[1].TitleName, "Bear");
    EXPECT_TRUE(loggedPart("MissingReference in MainDataAnimal.start"));

    // Deck 2 uses slot 3, and the bars are set slot by slot, so the handler meets the empty
    // reference and fails with its own message.
    catalogue->SidebarBtn[3].reset();
    catalogue->typeLib = 2;
    EXPECT_FALSE(e.guard(*catalogue, "changeCardLib", [&] { catalogue->changeCardLib(); }));
    EXPECT_TRUE(loggedPart("a side-bar slot is not set"));
    e.step();  // the frame carries on
}

TEST_F(MainDataAnimalTest, MissingDescriptionResourceIsLoggedAndKeepsTheTitles) {
    buildCatalogue(threeAnimals);
    // No description file was written, so this title can only survive from here. The marker label
    // shows it too, which means start goes on after logging the missing resource.
    catalogue->animData()[0].TitleName = "Ant";
    e.step();
    EXPECT_TRUE(loggedPart("the description resource 'animal_english_desc' is missing"));
    EXPECT_EQ(catalogue->animData()[0].TitleName, "Ant");
    EXPECT_EQ(markerLabel->text, "Ant");
}

}  // namespace
}  // namespace faunix::testing
