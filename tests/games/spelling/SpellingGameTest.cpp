// The spelling game: stages built from the language file's names (code points, upper case, the
// 12-character rule), dragging letters into the row, checking, the flash of an incomplete row,
// moving on, and the files that are missing or wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "SpellingFixture.h"
#include "games/spelling/dragHendeler.h"
#include "platform/core/Input.h"
#include "platform/io/Utf8.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/RtlShaper.h"

namespace faunix::testing {
namespace {

using engine::Color;

// Plays the spelling screen from its files to its final panel. A test writes the language file and
// pictures first, because open loads the scene and lets it read them and build stage one; then it
// drags tiles, calls checkAnswer or nextStage, and reads the row, the tray and the notices. Pieces
// replaced by a new stage go at the end of the frame, so a step comes before the new row is
// counted or judged. Tray letters are compared through sorted where their order does not matter.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Splits by code point, not by byte: "ÉLÉPHANT" gives 8 entries although each É takes two bytes in
// UTF-8. This matches the one code point a tile that spell expects.
std::vector<std::string> codePoints(const std::string& word) {
    std::vector<std::string> out;
    for (char32_t c : engine::utf8::decode(word)) out.push_back(engine::utf8::encode(c));
    return out;
}

// Looks at the piece's own Image, not at a letter tile lying in it. The piece must have an Image,
// as the pointer is used unchecked.
bool isFlashed(const engine::GameObject& piece) {
    return piece.getComponent<engine::Image>()->color == Color{231 / 255.f, 119 / 255.f, 123 / 255.f, 1};
}

// The style is the letter's distance from A modulo 7: H is 7 and gives 0, W is 22 and gives 1, Z
// is 25 and gives 4. Anything outside A to Z, an accented É included, gives -1.
TEST(SpellingTileStyle, FollowsTheAlphabetModuloSevenAndLeavesOtherLettersToChance) {
    const std::pair<char32_t, int> cases[] = {{U'A', 0},  {U'H', 0},   {U'O', 0}, {U'V', 0}, {U'B', 1},
                                              {U'W', 1},  {U'G', 6},   {U'N', 6}, {U'U', 6}, {U'Z', 4},
                                              {U'É', -1}, {U'개', -1}, {U'-', -1}};
    for (auto [letter, style] : cases)
        EXPECT_EQ(checkSpelling::tileStyle(letter), style) << engine::utf8::encode(letter);
}

// The suite's name becomes part of the data folder's path in SetUp, which keeps its files apart
// from those of other suites.
class SpellingGameTest : public SpellingFixture {};

TEST_F(SpellingGameTest, ASpacedNameGivesASpacePieceAndNoSpaceTile) {
    writeLanguage("english", {"Jelly Fish"});
    checkSpelling& g = open();
    EXPECT_EQ(g.currentName(), "Jelly Fish");
    // Pieces are numbered by their place in the name, spaces included, so Space5 is followed by
    // Slot6. Ten characters and the end piece make 11 children, while the tray gets only the 9
    // letters.
    EXPECT_EQ(names(row()),
              (std::vector<std::string>{"Slot0", "Slot1", "Slot2", "Slot3", "Slot4", "Space5", "Slot6", "Slot7",
                                        "Slot8", "Slot9", "End"}));
    EXPECT_EQ(sorted(letters(tray())), sorted({"J", "E", "L", "L", "Y", "F", "I", "S", "H"}));
    // An untouched row already holds the space.
    EXPECT_EQ(g.inventoryText, " ");
    EXPECT_EQ(object("Canvas/Stage").getComponent<engine::Text>()->text, "1 / 10");
}

TEST_F(SpellingGameTest, TilesCarryOneUpperCaseCodePointEach) {
    struct Case {
        const char* language;
        const char* name;
        const char* upper;
    };
    const Case cases[] = {
        {"french", "Éléphant", "ÉLÉPHANT"}, {"korean", "개구리", "개구리"}, {"turkish", "Karınca", "KARINCA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        writeLanguage(c.language, {c.name});
        // The scene is loaded again for each language on the same engine, so the game is fetched
        // anew through game() below and no reference is kept from the round before. The score of 1
        // in each round shows that it starts from 0 again.
        open();
        EXPECT_EQ(sorted(letters(tray())), sorted(codePoints(c.upper)));
        // None of these names has a space, so there is one slot per code point plus the end piece:
        // 8 + 1 for the French name, 3 + 1 for the Korean one.
        EXPECT_EQ(row().childCount(), codePoints(c.name).size() + 1);
        spell(codePoints(c.upper));
        EXPECT_EQ(game().inventoryText, c.upper);
        game().checkAnswer();
        EXPECT_TRUE(object("Canvas/ResultNotice/Right").activeSelf());
        EXPECT_EQ(game().score, 1);
    }
}

TEST_F(SpellingGameTest, ARightWordScoresAndShowsItsAnimalAWrongOneShowsTheNotice) {
    // Picture and model follow the name's index in the file, not the word itself. Cow is the only
    // name, so it has index 0 and goes with 0.vorn and with the first model, Ant.
    writeLanguage("english", {"Cow"});
    writePicture(pictureFolder() / "0.vorn", 0xFF0000FF);
    checkSpelling& g = open();
    EXPECT_EQ(object("Canvas/AnimalPicture").getComponent<engine::Image>()->sprite->name(), "0");

    spell({"W", "O", "C"});
    g.checkAnswer();
    EXPECT_TRUE(object("Canvas/ResultNotice").activeSelf());
    EXPECT_TRUE(object("Canvas/ResultNotice/Wrong").activeSelf());
    EXPECT_FALSE(object("Canvas/ResultNotice/Right").activeSelf());
    EXPECT_EQ(g.score, 0);

    // Swap the first and last letters: a drop on a filled slot exchanges the two.
    drag(row().child(0), row().child(2));
    // W, O, C has become C, O, W. The fourth entry is the end piece, which holds no letter and
    // reads as an empty string.
    EXPECT_EQ(letters(row()), (std::vector<std::string>{"C", "O", "W", ""}));
    EXPECT_FALSE(object("Canvas/ResultNotice").activeSelf());  // any drop hides the notice
    g.checkAnswer();
    g.checkAnswer();  // every right check counts
    EXPECT_EQ(g.score, 2);
    EXPECT_TRUE(object("Canvas/ResultNotice/Right").activeSelf());
    EXPECT_FALSE(object("Canvas/AnimalPicture").activeSelf());
    EXPECT_TRUE(object("Animals3D").activeSelf());
    EXPECT_TRUE(object("Animals3D/Ant").activeSelf());  // index 0 of the file's names
    EXPECT_FALSE(object("Animals3D/Bear").activeSelf());
}

TEST_F(SpellingGameTest, ADropOutsideOrOnARefusingPieceReturnsTheLetter) {
    // The row is A, n, t, the space at index 3, five more slots and the end piece. The space and
    // end pieces refuse drops, which leaves only the slots as targets.
    writeLanguage("english", {"Ant Eater"});
    open();
    const std::vector<std::string> before = letters(tray());
    engine::GameObject& first = tray().child(0);
    const engine::Vector2 home = centre(first);

    drag(home, {960, 1000});  // empty screen
    EXPECT_EQ(first.parent(), &tray());
    EXPECT_EQ(centre(first), home);
    drag(first, row().child(3));  // the space piece
    EXPECT_EQ(first.parent(), &tray());
    drag(first, row().child(row().childCount() - 1));  // the end piece
    EXPECT_EQ(first.parent(), &tray());
    // Compared without sorting: a refused tile must return to its old place in the tray, not
    // merely to the tray.
    EXPECT_EQ(letters(tray()), before);
    EXPECT_EQ(game().inventoryText, " ");
    EXPECT_FALSE(dragHendeler::itemBeingDragged);

    // A drag begun on an empty slot carries no letter: dropping it changes nothing.
    drag(row().child(0), row().child(1));
    EXPECT_EQ(letters(row())[0], "");
    EXPECT_EQ(letters(tray()), before);
}

TEST_F(SpellingGameTest, AnIncompleteRowFlashesItsEmptySlotsAndIsNotJudged) {
    writeLanguage("english", {"Lion"});
    checkSpelling& g = open();
    // Any letter will do, since a row with gaps is not judged. Slot 1 is filled so that the flash
    // has to pass over it between slots 0 and 2.
    drag(tray().child(0), row().child(1));
    g.checkAnswer();
    e.step();
    // The row's sound starts together with the flash.
    EXPECT_TRUE(object("Canvas/GamePanel/Row").getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_TRUE(isFlashed(row().child(0)));
    EXPECT_FALSE(isFlashed(row().child(2)));  // 0.02 s later
    e.runFor(0.02);
    EXPECT_TRUE(isFlashed(row().child(2)));
    e.runFor(0.05);
    EXPECT_TRUE(isFlashed(row().child(3)));
    EXPECT_FALSE(isFlashed(row().child(1)));  // holds a letter
    EXPECT_FALSE(object("Canvas/ResultNotice").activeSelf());
    // Long enough for the flashing to end, after which the four slots must be back to plain white.
    e.runFor(3);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(row().child(i).getComponent<engine::Image>()->color, Color::white());
    EXPECT_EQ(g.score, 0);
}

TEST_F(SpellingGameTest, TheFlashOfAnIncompleteRowLeavesTheSpacePieceInvisible) {
    writeLanguage("english", {"Jelly Fish"});
    checkSpelling& g = open();
    engine::Image& space = *row().child(5).getComponent<engine::Image>();
    const Color before = space.color;
    // The space piece is told apart by an alpha close to 0. A flash that set its colour, or reset
    // it to white at the end, would make it visible.
    ASSERT_LT(before.a, 0.01f);
    drag(tray().child(0), row().child(0));
    g.checkAnswer();
    e.runFor(0.1);
    EXPECT_EQ(space.color, before);
    e.runFor(3.5);
    EXPECT_EQ(space.color, before);
    // Slot 0 holds a letter, 4 and 6 lie on either side of the space, and 9 is the last letter.
    // Index 5 is left out because it keeps its own colour, not white.
    for (std::size_t i : {0u, 1u, 4u, 6u, 9u})
        EXPECT_EQ(row().child(i).getComponent<engine::Image>()->color, Color::white());
}

TEST_F(SpellingGameTest, TheFirstWordIsTheFirstNameUnderTwelveCharacters) {
    // Twelve code points (more bytes) is too long; eleven code points in fourteen bytes plays.
    writeLanguage("french", {"Hippopotames", "Éléphanteau", "", "Rhinocéroses"});
    checkSpelling& g = open();
    EXPECT_EQ(g.currentName(), "Éléphanteau");
    // Makes no assumption about the order of listAnimal: whatever was passed over before posStage
    // must be empty or have at least 12 code points. Only one of the four names can be played.
    for (int i = 0; i < g.posStage; ++i) {
        const std::size_t n = engine::utf8::length(g.listAnimal[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(n == 0 || n >= 12) << g.listAnimal[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(tray().childCount(), 11u);
}

TEST_F(SpellingGameTest, NextStageStopsAfterTheEleventhAndNeverPassesTheLastName) {
    writeLanguage("english", {"Ant", "Bear", "Cow"});
    checkSpelling& g = open();
    // The level goes from 1 to 10, while posStage stops at 2, the last index of three names. The
    // level and the position in the list are separate counters.
    for (int i = 0; i < 9; ++i) g.nextStage();
    EXPECT_EQ(object("Canvas/Stage").getComponent<engine::Text>()->text, "10 / 10");
    EXPECT_EQ(g.posStage, 2);
    g.nextStage();
    EXPECT_EQ(object("Canvas/Stage").getComponent<engine::Text>()->text, "11 / 10");
    // This call changes nothing: the level stays at 11.
    g.nextStage();
    EXPECT_EQ(g.levelQuiz, 11);
    EXPECT_EQ(g.posStage, 2);

    // H at the last name builds it again.
    e.input().keyDown(engine::KeyCode::H);
    e.step();
    e.input().keyUp(engine::KeyCode::H);
    EXPECT_EQ(g.posStage, 2);
    // The step above has already removed the replaced pieces, so the count covers just the rebuilt
    // row and its end piece.
    EXPECT_EQ(row().childCount(), engine::utf8::length(g.currentName()) + 1);
}

TEST_F(SpellingGameTest, TheTenthCheckShowsTheFinalPanelWithTheScore) {
    writeLanguage("english", {"Ox"});
    checkSpelling& g = open();
    // Brings the level to 10 without a single check. The one check below then opens the final
    // panel, so it is the level that decides, not how many answers were given, and the score is 1.
    for (int i = 0; i < 9; ++i) g.nextStage();
    spell({"O", "X"});
    g.checkAnswer();
    EXPECT_TRUE(object("Canvas/FinalPanel").activeSelf());
    EXPECT_FALSE(object("Canvas/GamePanel").activeSelf());
    EXPECT_EQ(object("Canvas/FinalPanel/Score").getComponent<engine::Text>()->text, "1");

    // G starts a new game.
    e.input().keyDown(engine::KeyCode::G);
    e.step();
    e.input().keyUp(engine::KeyCode::G);
    // The restart needs time to read the files and build the stage, the same half second that open
    // allows.
    e.runFor(0.5);
    EXPECT_FALSE(object("Canvas/FinalPanel").activeSelf());
    EXPECT_TRUE(object("Canvas/GamePanel").activeSelf());
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.levelQuiz, 1);
}

TEST_F(SpellingGameTest, ANewStageIsJudgedOnItsOwnRow) {
    // The same word twice on purpose: if the letters of the first row were still counted, the
    // empty second row would pass as right and the score would become 2.
    writeLanguage("english", {"Ox", "Ox"});
    checkSpelling& g = open();
    spell({"O", "X"});
    g.checkAnswer();
    EXPECT_EQ(g.score, 1);
    g.nextStage();
    e.step();  // the old pieces are gone at the end of the frame
    EXPECT_EQ(g.inventoryText, "");
    g.checkAnswer();
    e.step();
    EXPECT_EQ(g.score, 1);
    EXPECT_FALSE(object("Canvas/ResultNotice").activeSelf());
    EXPECT_TRUE(isFlashed(row().child(0)));
}

TEST_F(SpellingGameTest, RightToLeftFixedTextsAreConvertedButNamesAreNot) {
    const std::string title = "تهجَّ اسم الحيوان";
    // These two texts take the places from firstText on. The ">br<" in the second must become a
    // line break before the text is converted, as the expected value below shows.
    writeLanguage("arabic", {"دب"}, {title, "اسحب>br<الحروف"}, true);
    writePicture(infoFolder() / "arabicFlag.vorn", 0x00FF00FF);
    checkSpelling& g = open();
    const engine::RtlShaper& shaper = e.service<engine::RtlShaper>();
    EXPECT_TRUE(g.rtllanguage);
    EXPECT_EQ(object("Canvas/Title").getComponent<engine::Text>()->text, shaper.convert(title));
    EXPECT_EQ(object("Canvas/Instruction").getComponent<engine::Text>()->text, shaper.convert("اسحب\nالحروف"));
    // ui ends before the third fixed text: the rest keep their texts.
    EXPECT_EQ(object("Canvas/ResultNotice/Right/Text").getComponent<engine::Text>()->text, "");
    // The tiles carry the letters exactly as they stand in the file, even though the language is
    // right to left.
    EXPECT_EQ(sorted(letters(tray())), sorted({"د", "ب"}));
    const auto& flag = object("Canvas/Flag/Image").getComponent<engine::Image>()->sprite;
    ASSERT_TRUE(flag);
    // The flag is looked up by the language's name followed by "Flag".
    EXPECT_EQ(flag->name(), "arabicFlag");
    EXPECT_EQ(flag->pivotX(), 0);
}

TEST_F(SpellingGameTest, FewerNamesPlayWithTheirOwnIndices) {
    writeLanguage("english", {"Ant", "Bear", "Cow"});
    // Gives each index its own colour. The shift binds tighter than the |, so i = 0, 1, 2 give
    // 0xFF0000FF, 0x00FF00FF and 0x0000FFFF, each with full alpha.
    for (int i = 0; i < 3; ++i)
        writePicture(pictureFolder() / (std::to_string(i) + ".vorn"), 0xFF000000u >> (8 * i) | 0xFF);
    checkSpelling& g = open();
    ASSERT_EQ(g.listAnimal.size(), 3u);
    const std::vector<std::string> file = {"Ant", "Bear", "Cow"};
    const char* models[] = {"Animals3D/Ant", "Animals3D/Bear", "Animals3D/Cow"};
    for (int stage = 0; stage < 3; ++stage) {
        // The first round looks at the stage that open has already built.
        if (stage) g.nextStage();
        e.runFor(0.1);
        // posAnimalList leads from the place in the playing order back to the index in the file;
        // picture and model are chosen by that index, so the three must agree at every stage.
        const std::int32_t index = g.posAnimalList[static_cast<std::size_t>(g.posStage)];
        EXPECT_EQ(file[static_cast<std::size_t>(index)], g.currentName());
        EXPECT_EQ(object("Canvas/AnimalPicture").getComponent<engine::Image>()->sprite->name(), std::to_string(index));
        EXPECT_TRUE(object(models[index]).activeSelf());
    }
}

TEST_F(SpellingGameTest, WithoutTheLanguageFileNoStageIsBuilt) {
    checkSpelling& g = open();
    EXPECT_TRUE(g.listAnimal.empty());
    EXPECT_EQ(tray().childCount(), 0u);
    EXPECT_EQ(row().childCount(), 0u);
    // With no names, checking and moving on must do nothing rather than reach into the empty list.
    g.checkAnswer();
    g.nextStage();
    e.step();
    EXPECT_FALSE(object("Canvas/ResultNotice").activeSelf());
    EXPECT_EQ(g.score, 0);
    // No language was set in the preferences here, and the message shows that english is then
    // used.
    EXPECT_TRUE(e.log().contains("checkSpelling: there are no animal names for english; no stage is built"));
}

TEST_F(SpellingGameTest, ABrokenFileOrPictureKeepsWhatWasThere) {
    writeLanguage("english", {"Ant", "Bear"});
    writePicture(pictureFolder() / "0.vorn", 0xFF0000FF);
    writePicture(pictureFolder() / "1.vorn", 0x0000FFFF);
    checkSpelling& g = open();
    // Kept as a set because the restart below may put the names in another order.
    const std::set<std::string> names(g.listAnimal.begin(), g.listAnimal.end());
    const auto picture = object("Canvas/AnimalPicture").getComponent<engine::Image>()->sprite;

    // The next picture is not an image, and the file turns into something that is not a record.
    write(pictureFolder() / (std::to_string(g.posAnimalList[1]) + ".vorn"), "not a picture");
    // This is valid JSON, but an array where the language file needs an object, so reading it
    // gives no names.
    write(infoFolder() / "LanguageDataenglish.txt", "[1, 2]");
    g.nextStage();
    e.runFor(0.1);
    // The same sprite as before: a picture that cannot be read leaves the previous one in place.
    EXPECT_EQ(object("Canvas/AnimalPicture").getComponent<engine::Image>()->sprite, picture);
    g.restartStage();
    e.runFor(0.5);
    // The restart reads the file again, finds nothing usable and goes on with the names it already
    // had, so a stage is still built.
    EXPECT_EQ(std::set<std::string>(g.listAnimal.begin(), g.listAnimal.end()), names);
    EXPECT_GT(tray().childCount(), 0u);
}

}  // namespace
}  // namespace faunix::testing
