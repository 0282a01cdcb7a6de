/*
 * Tests labels that fetch their interface text by index from a per-language resource, and the
 * lookup class behind that resource. The fixture writes small resources for four languages;
 * label() builds a label with TextUI and, if asked, ChangeFont, and both act when the object is
 * enabled. A language change therefore shows only after the pref is set and the label is enabled
 * again. The two components carry different fonts and sizes, so a result tells which of them wrote
 * last.
 */
#include <gtest/gtest.h>

#include "localisation/ChangeFont.h"
#include "localisation/LocalisationFixture.h"
#include "localisation/TextUI.h"
#include "localisation/VornlangDataJSON.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace faunix::testing {
namespace {

// Adds the interface resources and a label builder to the shared fixture.
class TextUITest : public LocalisationFixture {
protected:
    void SetUp() override {
        // Must come first: it creates the test folder and points the engine's resources at it, and
        // writeUi writes there.
        LocalisationFixture::SetUp();
        // The position in the list is the index a label asks for: entry 3 is stored under "menu 3"
        // and holds "Three".
        writeUi("english", {"Zero", "One", "Two", "Three", "Four", "Line<br>break<br />and<br/>gone"});
        writeUi("arabic", {"صفر", "سلام 7", "تنبيه<br>انتبه لما حولك"});
        writeUi("persian", {"صفر", "پیشی 2"});
        writeUi("thai", {"ศูนย์", "สวัสดี"});
    }

    // A label with TextUI (and ChangeFont) on a fresh object; enabled when the build closes.
    engine::Text& label(int idx, bool withChangeFont = true) {
        engine::Engine::BuildScope build(e);
        engine::GameObject& object = e.activeScene().createObject("Label" + std::to_string(idx));
        auto& text = object.addComponent<engine::Text>();
        // Marker values that no resource or component setting contains, so a label left alone can
        // be told from one that was written.
        text.text = "before";
        text.font = "Before";
        text.fontSize = 1;
        auto& ui = object.addComponent<TextUI>();
        ui.idx = idx;
        // In both components the first size goes with Thai and the second with the other
        // languages; likewise the second font in Fdefault is the Thai one. TextUI uses 30 and 20,
        // ChangeFont 31 and 21.
        ui._fontSize = 30;
        ui._fontDefSize = 20;
        ui.Fdefault = {"DejaVuSans", "Loma"};
        // Returning here also closes the build scope, so the label is enabled by the time the
        // caller gets it.
        if (!withChangeFont) return text;
        auto& font = object.addComponent<ChangeFont>();
        font._fontSize = 31;
        font._fontDefSize = 21;
        font.Fdefault = {"DejaVuSans", "Garuda"};
        return text;
    }
    // Switching the object off and on makes its components run their enable step again, which
    // picks up the language now in the prefs.
    static void reenable(engine::Text& text) {
        text.gameObject().setActive(false);
        text.gameObject().setActive(true);
    }
};

TEST_F(TextUITest, UnsetLanguageShowsTheEnglishEntryOfItsIndex) {
    engine::Text& text = label(3);
    EXPECT_EQ(text.text, "Three");
    EXPECT_EQ(text.gameObject().getComponent<TextUI>()->_CurentLanguage, "english");
    EXPECT_EQ(text.font, "DejaVuSans");
    EXPECT_EQ(text.fontSize, 21);  // ChangeFont ran after TextUI on the same label
}

TEST_F(TextUITest, BreakMarksBecomeLineFeedsOrDisappear) { EXPECT_EQ(label(5).text, "Line\nbreakandgone"); }

TEST_F(TextUITest, RightToLeftLanguagesAreConvertedByName) {
    e.prefs().setString("Language", "arabic");
    engine::Text& arabic = label(1);
    EXPECT_EQ(arabic.text, shaper().convert("سلام 7"));
    // Guards the line above: if the shaper returned its input unchanged, that comparison would
    // hold without any conversion.
    EXPECT_NE(arabic.text, "سلام 7");
    e.prefs().setString("Language", "persian");
    reenable(arabic);
    EXPECT_EQ(arabic.text, shaper().convert("پیشی 2"));
    // _QData keeps the text as stored, before conversion.
    EXPECT_EQ(arabic.gameObject().getComponent<TextUI>()->_QData, "پیشی 2");
}

TEST_F(TextUITest, RightToLeftLinesKeepTheirOrder) {
    e.prefs().setString("Language", "arabic");
    // Each line is converted on its own and then joined in the stored order, so the first line
    // stays on top.
    EXPECT_EQ(label(2).text, shaper().convert("تنبيه") + "\n" + shaper().convert("انتبه لما حولك"));
}

TEST_F(TextUITest, ThaiSwitchesToTheSecondFontAndBackOnTheNextEnable) {
    e.prefs().setString("Language", "thai");
    engine::Text& text = label(1);
    auto& ui = *text.gameObject().getComponent<TextUI>();
    EXPECT_EQ(text.text, "สวัสดี");
    EXPECT_EQ(text.font, "Garuda");  // ChangeFont's Thai font, applied last
    EXPECT_EQ(text.fontSize, 31);
    // Called directly to see TextUI's own choice, which ChangeFont had covered: Loma at 30 instead
    // of Garuda at 31.
    ui.ReplaceTextComponent();
    EXPECT_EQ(text.font, "Loma");
    EXPECT_EQ(text.fontSize, 30);

    e.prefs().setString("Language", "persian");
    reenable(text);
    EXPECT_EQ(text.font, "DejaVuSans");
    EXPECT_EQ(text.fontSize, 21);
    ui.ReplaceTextComponent();
    EXPECT_EQ(text.fontSize, 20);
}

TEST_F(TextUITest, AMissingTextLeavesTheLabelAsItWas) {
    struct Case {
        const char* language;
        int idx;
    } cases[] = {{"english", 40}, {"korean", 0}};  // a missing key, a missing resource
    for (const Case& c : cases) {
        e.prefs().setString("Language", c.language);
        // Cleared for each case, so the single error counted below belongs to this label alone.
        e.log().clear();
        // Built without ChangeFont, which would set the font and size itself and hide whether
        // TextUI left them alone.
        engine::Text& text = label(c.idx, false);
        EXPECT_EQ(text.text, "before") << c.language;
        EXPECT_EQ(text.font, "Before") << c.language;
        EXPECT_EQ(text.fontSize, 1) << c.language;
        EXPECT_EQ(e.log().count(engine::LogLevel::Error), 1u) << c.language;
    }
    // Here the resource exists and parses but lacks the "ui" entry, a third way to fail with its
    // own message.
    writeResource("animal_german_ui.json", R"({"data":[{"item_name":"menu","items":[]}]})");
    e.prefs().setString("Language", "german");
    e.log().clear();
    EXPECT_EQ(label(0, false).text, "before");
    EXPECT_TRUE(e.log().containsPart("has no entry 'ui'"));
}

// Needs no engine or files. A missing entry gives a null pointer, whereas a missing key throws;
// neither a prefix ("menu ") nor a different case ("Ui") counts as a match, and duplicate keys
// stay in the key list in file order.
TEST(VornlangDataJSONTest, LooksUpEntriesAndKeysExactly) {
    const auto read = engine::fromJson<VornlangDataJSON>(
        R"({"data":[{"item_name":"ui","items":[{"key":"menu 1","value":"a"},{"key":"menu 1","value":"b"},{"key":"menu 10","value":"c"}]},{"item_name":"UI","items":[]}]})");
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.value.GetItemList(), (std::vector<std::string>{"ui", "UI"}));
    const VornlangItemList* ui = read.value.GetItem("ui");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetValue("menu 1"), "a");  // the first of two
    EXPECT_EQ(ui->GetValue("menu 10"), "c");
    EXPECT_THROW(ui->GetValue("menu "), KeyNotFound);
    EXPECT_EQ(ui->GetKeyList(), (std::vector<std::string>{"menu 1", "menu 1", "menu 10"}));
    EXPECT_EQ(read.value.GetItem("Ui"), nullptr);
}

}  // namespace
}  // namespace faunix::testing
