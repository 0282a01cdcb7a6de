/*
 * Checks the tool that merges separate description files into one JSON data file per language. The
 * tests prepare a folder of inputs, let the component work over many engine frames or call the
 * command line entry, and then read the written files back. Descriptions that are too short must
 * become empty entries, and languages that cannot be processed must be skipped without stopping
 * the others.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/CreatejasonCommand.h"
#include "localisation/LocalisationFixture.h"
#include "localisation/createjason.h"
#include "localisation/textData.h"
#include "platform/core/GameObject.h"
#include "platform/io/Files.h"

namespace faunix::testing {
namespace {

class CreatejasonTest : public LocalisationFixture {
protected:
    void SetUp() override {
        LocalisationFixture::SetUp();
        write(info_folder() / "LanguageDataturkish.txt", R"({"rtl":false,"ui":["Tamam"],"ANIMAL_DESC":["old"]})");
        // The interface text is carried over into the output along with the rtl flag, while the
        // Turkish file's old description list above has to be replaced.
        write(info_folder() / "LanguageDataarabic.txt", R"({"rtl":true,"ui":["موافق"]})");
        write(info_folder() / "turkish" / "0.txt", "123456789");   // 9 characters: too short
        write(info_folder() / "turkish" / "1.txt", "1234567890");  // 10: kept
        // The Arabic pair shows that the limit counts letters: 18 bytes would pass a limit of ten
        // if bytes were counted.
        write(info_folder() / "arabic" / "0.txt", "نملةنملةن");    // 9 letters (18 bytes): too short
        write(info_folder() / "arabic" / "33.txt", "نملة صغيرة");  // 10 letters: kept
    }

    createjason& run(std::vector<std::string> languages) {
        createjason* tool = nullptr;
        {
            engine::Engine::BuildScope build(e);
            tool = &e.activeScene().createObject("Tool").addComponent<createjason>();
            tool->languagelist = std::move(languages);
        }
        // The tool spreads its work over frames. The limit of 2000 turns a run that never ends
        // into a failed check instead of a hanging test.
        for (int frame = 0; frame < 2000 && !tool->isDone(); ++frame) e.step();
        EXPECT_TRUE(tool->isDone());
        return *tool;
    }
    // On a missing file the check fails and an empty textData is returned, so callers have to
    // assert the list's size before they index it.
    textData output(const std::string& language) {
        const auto text = engine::files::readText(info_folder() / ("jsondata" + language + ".txt"));
        EXPECT_TRUE(text) << language;
        return text ? engine::fromJson<textData>(*text).value : textData{};
    }
};

TEST_F(CreatejasonTest, GathersDescriptionsOfAtLeastTenCharacters) {
    createjason& tool = run({"turkiye", "arabic"});
    EXPECT_EQ(tool.skippedLanguages(), 0);
    EXPECT_EQ(tool.writtenFiles().size(), 2u);
    const textData turkish = output("turkish");  // "turkiye" is processed as turkish
    // The list has a fixed length of 34, indexes 0 to 33, whatever files exist. Numbers without a
    // usable file keep an empty text, so the positions never shift.
    ASSERT_EQ(turkish.ANIMAL_DESC.size(), 34u);
    EXPECT_EQ(turkish.ANIMAL_DESC[0], "");
    EXPECT_EQ(turkish.ANIMAL_DESC[1], "1234567890");
    EXPECT_EQ(turkish.ui, std::vector<std::string>{"Tamam"});
    const textData arabic = output("arabic");
    EXPECT_TRUE(arabic.rtl);
    EXPECT_EQ(arabic.ANIMAL_DESC[0], "");
    EXPECT_EQ(arabic.ANIMAL_DESC[33], "نملة صغيرة");
    EXPECT_TRUE(std::filesystem::is_directory(info_folder() / "arabic"));
}

// "german" is a proper name without a data file, while "../../etc" is refused as a name because it
// would lead out of the folder. Arabic comes last to show that the work goes on after both.
TEST_F(CreatejasonTest, ALanguageWithoutItsFileOrWithABadNameIsSkipped) {
    createjason& tool = run({"german", "../../etc", "arabic"});
    EXPECT_EQ(tool.skippedLanguages(), 2);
    EXPECT_EQ(tool.writtenFiles(), std::vector<std::string>{(info_folder() / "jsondataarabic.txt").string()});
    EXPECT_FALSE(std::filesystem::exists(info_folder() / "jsondatagerman.txt"));
    EXPECT_TRUE(e.log().containsPart("'../../etc' is not a language name"));
}

// The arguments are the input folder, the output folder and then the languages. The exit code is 0
// on success, 1 when a language could not be written and 2 when arguments are missing.
TEST_F(CreatejasonTest, TheCommandLineToolWritesIntoTheOutputFolder) {
    std::ostringstream out, err;
    const std::vector<std::string> args{info_folder().string(), (root / "out").string(), "turkish", "arabic"};
    EXPECT_EQ(createjasonCommand(args, out, err), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(root / "out" / "jsondataturkish.txt"));
    EXPECT_NE(out.str().find("createjason: wrote"), std::string::npos);

    const std::vector<std::string> missing{info_folder().string(), (root / "out").string(), "korean"};
    EXPECT_EQ(createjasonCommand(missing, out, err), 1);
    EXPECT_EQ(createjasonCommand(std::vector<std::string>{"only-one"}, out, err), 2);
}

}  // namespace
}  // namespace faunix::testing
