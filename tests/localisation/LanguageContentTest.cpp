/*
 * Checks the language files that ship in the assets folder rather than any code of its own. The
 * first test starts from the list of languages and follows each one to its flag, interface texts,
 * descriptions and data file, with the English descriptions as the reference. The second decodes
 * the texts to see that they use the expected script, and the third scans the files on disk for a
 * damaged line break. A new or edited translation has to satisfy these rules together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "localisation/VornlangDataJSON.h"
#include "localisation/textData.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"

namespace faunix::testing {
namespace {

namespace fs = std::filesystem;

// The root comes from a macro set at build time, so the tests find the assets from any working
// directory.
const fs::path assets = fs::path(FAUNIX_SOURCE_DIR) / "assets";

// Whether a text holds a code point in [first, last] (UTF-8 decoded loosely: content is ours).
bool hasScript(const std::string& text, char32_t first, char32_t last) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: below 0x80 one byte, below 0xE0 two,
        // below 0xF0 three, otherwise four.
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For the bytes DB 8C this gives 0x1B, and adding the six bits 0x0C of the
        // second byte gives U+06CC.
        char32_t cp = n == 1 ? c : static_cast<char32_t>(c & (0x3F >> (n - 1)));
        // The test against the size keeps a sequence cut off at the end of the text from being
        // read past it.
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        if (cp >= first && cp <= last) return true;
        i += static_cast<std::size_t>(n);
    }
    return false;
}

// Adding a language means adding its files and raising the two counts of 14 here, as well as the
// count in the last test.
TEST(LanguageContentTest, EveryListedLanguageHasItsTextsFlagAndDataFile) {
    engine::Engine e;
    auto& resources = e.service<engine::Resources>();
    resources.setRoot(assets / "Resources");
    const auto list = engine::fromJson<languagelistdata>(resources.loadText("listlanguage").value_or(""));
    ASSERT_TRUE(list.ok);
    ASSERT_EQ(list.value.country.size(), 14u);
    ASSERT_EQ(list.value.sk_country.size(), 14u);
    ASSERT_TRUE(resources.loadTexture("Flag"));

    // English sets the number and order of the entries. The other languages must match it item by
    // item, because the names are compared at the same index.
    const auto english = engine::Json::parse(resources.loadText("animal_english_desc").value_or(""))["data"];
    ASSERT_GE(english.size(), 26u);
    for (const std::string& language : list.value.country) {
        SCOPED_TRACE(language);
        EXPECT_TRUE(resources.loadTexture(language + "Flag"));

        const auto ui =
            engine::fromJson<VornlangDataJSON>(resources.loadText("animal_" + language + "_ui").value_or(""));
        ASSERT_TRUE(ui.ok);
        const VornlangItemList* entry = ui.value.GetItem("ui");
        ASSERT_NE(entry, nullptr);
        // The keys run from "menu 0" to "menu 48" without a gap, and none of them may be empty.
        for (int i = 0; i < 49; ++i) EXPECT_FALSE(entry->GetValue("menu " + std::to_string(i)).empty()) << i;

        const auto desc = engine::Json::parse(resources.loadText("animal_" + language + "_desc").value_or(""))["data"];
        // ASSERT, not EXPECT: the loop below indexes the English list with the same counter, so
        // differing lengths must end the test here.
        ASSERT_EQ(desc.size(), english.size());
        for (std::size_t i = 0; i < desc.size(); ++i) {
            EXPECT_EQ(desc[i]["item_name"].asString(), english[i]["item_name"].asString());
            EXPECT_FALSE(desc[i]["items"][0]["value"].asString().empty());
            EXPECT_FALSE(desc[i]["items"][3]["value"].asString().empty());
        }

        const auto file = engine::files::readText(assets / "StreamingAssets" / "Resources" / "info" /
                                                  ("LanguageData" + language + ".txt"));
        ASSERT_TRUE(file);
        const auto data = engine::fromJson<textData>(*file);
        ASSERT_TRUE(data.ok);
        // The flag must be true for exactly these three languages and false for the others. A
        // further right-to-left language has to be added to this condition.
        EXPECT_EQ(data.value.rtl, language == "arabic" || language == "persian" || language == "hebrew");
        EXPECT_GE(data.value.ui.size(), 48u);  // the readers use 28.., 34.. and 38..
        EXPECT_EQ(data.value.ANIMAL_NAME.size(), 26u);
        EXPECT_TRUE(fs::exists(assets / "StreamingAssets" / "Resources" / "info" / (language + "Flag.vorn")));
    }
}

// One character from the range is enough, so names or digits in Latin script may appear in a text.
// The Japanese range covers only the kana, so a text made up of Chinese characters alone would not
// pass as Japanese.
TEST(LanguageContentTest, TextsAreWrittenInTheirOwnScripts) {
    engine::Engine e;
    auto& resources = e.service<engine::Resources>();
    resources.setRoot(assets / "Resources");
    struct Script {
        const char* language;
        char32_t first, last;
    } scripts[] = {{"arabic", 0x0600, 0x06FF}, {"persian", 0x0600, 0x06FF},  {"hebrew", 0x0590, 0x05FF},
                   {"thai", 0x0E00, 0x0E7F},   {"japanese", 0x3040, 0x30FF}, {"korean", 0xAC00, 0xD7A3},
                   {"chinese", 0x4E00, 0x9FFF}};
    for (const Script& s : scripts) {
        const auto desc =
            engine::Json::parse(resources.loadText(std::string("animal_") + s.language + "_desc").value_or(""))["data"];
        for (std::size_t i = 0; i < desc.size(); ++i)
            EXPECT_TRUE(hasScript(desc[i]["items"][3]["value"].asString(), s.first, s.last)) << s.language << " " << i;
    }
    // Persian files use Persian letters (farsi yeh), which makes their digits Persian when shown.
    const auto persian = engine::fromJson<VornlangDataJSON>(resources.loadText("animal_persian_ui").value_or(""));
    // Arabic and Persian share a block, so the table above cannot tell them apart. A range of a
    // single code point looks for the one letter that does.
    EXPECT_TRUE(hasScript(persian.value.GetItem("ui")->GetValue("menu 0"), 0x06CC, 0x06CC));
}

// A line break is "<br>" in every language: labels break before they put a right-to-left text
// into display order, so the mirrored mark would show as it is written.
TEST(LanguageContentTest, NoLanguageFileHoldsAMirroredLineBreak) {
    // Counts the files really examined, so that a moved or empty folder cannot let the test pass
    // without checking anything.
    std::size_t files = 0;
    for (const fs::path& folder : {assets / "Resources", assets / "StreamingAssets" / "Resources" / "info"})
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // Folders and other kinds of file, such as the ".vorn" flags, are left out because
            // only the text files can hold the mark.
            if (!entry.is_regular_file() || !(name.ends_with(".json") || name.ends_with(".txt"))) continue;
            ++files;
            const auto text = engine::files::readText(entry.path());
            ASSERT_TRUE(text) << entry.path();
            // In the mirrored form the brackets are turned round while the letters keep their
            // order.
            EXPECT_EQ(text->find(">br<"), std::string::npos) << entry.path();
        }
    // Three files for each of the 14 languages make 42 the least that must be found.
    EXPECT_GE(files, 14u * 3);  // the interface texts, descriptions and data files of every language
}

}  // namespace
}  // namespace faunix::testing
