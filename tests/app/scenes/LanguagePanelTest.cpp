/*
 * Plays the choice of a language on a small scene: a canvas with the language panel and a heading,
 * and a catalogue of one animal. SetUp writes the language list, flags, descriptions and interface
 * texts as resources, and build() then makes the scene that reads them, so resources come first
 * and each test runs a frame before it presses anything. A tap in the list only moves the marker;
 * the confirm button stores the choice in the preferences, and the cancel button moves the marker
 * back. The tests read the outcome from the preferences, the MainDataAnimal object and the objects
 * on the canvas.
 */
#include <gtest/gtest.h>

#include "app/scenes/LanguagePanel.h"
#include "catalogue/MainDataAnimal.h"
#include "localisation/LocalisationFixture.h"
#include "localisation/TextUI.h"
#include "localisation/changelanguagebtn.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace faunix::testing {
namespace {

// The main scene's language parts: a catalogue of one animal, its marker label, the panel.
class LanguagePanelTest : public LocalisationFixture {
protected:
    void SetUp() override {
        LocalisationFixture::SetUp();
        // The two arrays belong together by position: "arabic" and "ar" both stand at index 1, and
        // the button for Arabic is labelled "AR". An entry added to one needs its partner in the
        // other.
        writeResource("listlanguage.json", R"({"country":["english","arabic","thai"],"sk_country":["en","ar","th"]})");
        for (const char* language : {"english", "arabic", "thai"}) {
            writeFlag(language, std::string(language) == "english" ? 0x0000FFFF : 0x00FF00FF);
            // The first value of an entry becomes the animal's title, so English gives "Dog
            // english". With the language in each title, a test can tell which file was read.
            writeResource(std::string("animal_") + language + "_desc.json",
                          std::string(R"({"data":[{"item_name":"dog","items":[{"value":")") +
                              (std::string(language) == "arabic" ? "كلب" : "Dog " + std::string(language)) +
                              R"("},{},{},{"value":"d"}]}]})");
        }
        // The first text of each language is the one the heading shows for ChooseLanguage, so the
        // order within the list matters.
        writeUi("english", {"Choose a language", "OK", "Cancel"});
        writeUi("arabic", {"اختر لغة", "موافق", "إلغاء"});
        writeUi("thai", {"เลือกภาษา", "ตกลง", "ยกเลิก"});
    }

    // Builds the scene from the resources as they are at that moment, so a test sets its
    // preferences and extra files before calling it. It can be called again once the old roots
    // have been destroyed.
    void build() {
        engine::Engine::BuildScope scope(e);
        engine::GameObject& canvas = e.activeScene().createObject("Canvas");
        canvas.addComponent<engine::RectTransform>();
        canvas.addComponent<engine::Canvas>();
        engine::GameObject& dataObject = e.activeScene().createObject("Data");
        data = &dataObject.addComponent<MainDataAnimal>();
        // The catalogue and the list of names below must both hold "Dog"; the description files
        // write the same animal as "dog".
        data->setAnimData({{"Dog", "", ""}});
        data->animalname = {"Dog"};
        engine::GameObject& marker = canvas.createChild("PosObj");
        marker.createChild("Cell").createChild("Label").addComponent<engine::Text>();
        data->PosObj = marker;
        // Called after the catalogue and the marker are in place, since the panel is given the
        // data object to work with.
        buildLanguagePanel(canvas, *data);
        engine::GameObject& heading = canvas.createChild("Heading");
        addInterfaceText(heading, faunix::InterfaceText::ChooseLanguage);
    }

    engine::GameObject& object(const std::string& path) {
        // A missing path is reported by name here. ASSERT cannot be used, because it needs a
        // function that returns nothing.
        engine::GameObject* found = e.findObject(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // The result of press() is checked as well, so a button that does not take the press fails
    // here and not in some later check.
    void openPanel() { ASSERT_TRUE(object("Canvas/LanguageMenuButton").getComponent<engine::Button>()->press()); }
    void tapLanguage(const std::string& language) {
        ASSERT_TRUE(object("Canvas/LanguagePanel/ListLanguage/" + language).getComponent<engine::Button>()->press());
    }
    void press(const std::string& name) {
        ASSERT_TRUE(object("Canvas/LanguagePanel/" + name).getComponent<engine::Button>()->press());
    }
    // The buttons of the list carry the names of their languages, so the name of the marker's
    // parent tells which language is marked.
    std::string markerHolder() { return data->posLanguage->parent()->name(); }
    std::string heading() { return object("Canvas/Heading").getComponent<engine::Text>()->text; }

    // Set by build() and owned by the scene, so it is valid only until the roots are destroyed.
    MainDataAnimal* data = nullptr;
};

TEST_F(LanguagePanelTest, TheMenuButtonShowsTheStoredFlagBeforeThePanelIsOpened) {
    // One case with a stored language and one with none: "thai" must give "thaiFlag", while the
    // empty text falls back to "englishFlag".
    for (const char* language : {"thai", ""}) {
        e.prefs().setString("Language", language);
        build();
        e.step();
        const std::string expected = std::string(*language ? language : "english") + "Flag";
        EXPECT_EQ(object("Canvas/LanguageMenuButton").getComponent<engine::Image>()->sprite->name(), expected);
        EXPECT_EQ(object("Canvas/LanguagePanel/Flag/Picture").getComponent<engine::Image>()->sprite->name(), expected);
        // The list is still empty at this point, which shows that the flags do not depend on the
        // panel having been opened.
        EXPECT_EQ(object("Canvas/LanguagePanel/ListLanguage").childCount(), 0u);
        // The next round builds objects with the same names. The old ones are destroyed and a
        // frame is run first, so that a path cannot lead to an object of the previous round.
        for (engine::GameObject* top : e.roots()) top->destroy();
        e.step();
    }
}

TEST_F(LanguagePanelTest, OneFlagShowsOnTheScreenItOpensTheOpaquePanel) {
    build();
    e.step();
    // Every flag picture shown while the panel is closed is one that opens it.
    int shown = 0;
    for (engine::Image* image : object("Canvas").getComponentsInChildren<engine::Image>()) {
        if (!image->sprite || !image->gameObject().activeInHierarchy()) continue;
        const std::string& name = image->sprite->name();
        // The length is tested first because size() - 4 would wrap round for a shorter name and
        // compare would throw. For "englishFlag", with 11 characters, the comparison starts at 7.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, "Flag") != 0) continue;
        ++shown;
        EXPECT_NE(image->gameObject().getComponent<engine::Button>(), nullptr) << image->gameObject().path();
    }
    EXPECT_EQ(shown, 1);
    openPanel();
    EXPECT_TRUE(object("Canvas/LanguagePanel").activeInHierarchy());
    // Full alpha, so nothing of the screen behind shows through the panel.
    EXPECT_EQ(object("Canvas/LanguagePanel").getComponent<engine::Image>()->color.a, 1.0f);
}

TEST_F(LanguagePanelTest, AnEmptyStoredLanguageStartsInEnglishAndStoresIt) {
    e.prefs().setString("Language", "");
    build();
    e.step();
    openPanel();
    EXPECT_EQ(e.prefs().getString("Language"), "english");
    EXPECT_EQ(markerHolder(), "english");
    EXPECT_TRUE(object("Canvas/LanguagePanel").activeSelf());
    // The buttons, in the list's order, with upper-case labels and their flags.
    engine::GameObject& list = object("Canvas/LanguagePanel/ListLanguage");
    // The count is asserted because the next lines reach into the list by index. In each button,
    // child 0 is the label and child 1 the flag.
    ASSERT_EQ(list.childCount(), 3u);
    EXPECT_EQ(list.child(1).name(), "arabic");
    EXPECT_EQ(list.child(1).child(0).getComponent<engine::Text>()->text, "AR");
    auto flagOf = [&](std::size_t i) { return list.child(i).child(1).getComponent<engine::Image>()->sprite; };
    EXPECT_EQ(flagOf(2)->name(), "thaiFlag");
    EXPECT_EQ(flagOf(2)->pivotX(), 0.f);
    EXPECT_EQ(object("Canvas/LanguageMenuButton").getComponent<engine::Image>()->sprite->name(), "englishFlag");
    // A second opening does not build the list again.
    openPanel();
    EXPECT_EQ(list.childCount(), 3u);
}

TEST_F(LanguagePanelTest, TheDownloadBadgeFollowsTheStoredPacksButNeverShowsForEnglish) {
    // Written before build(), so the pack is already stored when the badges are decided. The
    // content is a mere word; for the badge it is enough that the file is there.
    write(root / "data" / "StreamingAssets" / "Resources" / "sound" / "vo_thai_3rdgrade", "pack");
    build();
    e.step();
    openPanel();
    auto badge = [&](const std::string& language) {
        return object("Canvas/LanguagePanel/ListLanguage/" + language + "/Badge").activeSelf();
    };
    EXPECT_FALSE(badge("english"));  // no English pack is stored, and still no badge
    EXPECT_TRUE(badge("arabic"));
    EXPECT_FALSE(badge("thai"));
}

TEST_F(LanguagePanelTest, ConfirmingTheCurrentLanguageOnlyClosesThePanel) {
    build();
    e.step();
    openPanel();
    tapLanguage("english");
    press("ConfirmButton");
    EXPECT_FALSE(object("Canvas/LanguagePanel").activeSelf());
    // The key is absent, while cancelling or confirming another language sets it to 1. Its absence
    // shows that confirming the current language takes a shorter way that stores nothing.
    EXPECT_FALSE(e.prefs().hasKey("SetupLanguage"));
    EXPECT_EQ(data->animData()[0].TitleName, "Dog english");
}

TEST_F(LanguagePanelTest, CancelPutsTheMarkerBackOnTheCurrentLanguage) {
    build();
    e.step();
    openPanel();
    tapLanguage("thai");
    EXPECT_EQ(markerHolder(), "thai");
    // The tapped button is held here until the choice is confirmed or cancelled; the stored
    // language does not change meanwhile.
    EXPECT_EQ(data->tempButton->name(), "thai");
    EXPECT_EQ(e.prefs().getString("Language"), "english");  // a tap stores nothing
    press("CancelButton");
    EXPECT_EQ(markerHolder(), "english");
    EXPECT_EQ(e.prefs().getString("Language"), "english");
    // Cancelling also counts as having made the set-up choice, although the language stays as it
    // was.
    EXPECT_EQ(e.prefs().getInt("SetupLanguage"), 1);
    EXPECT_FALSE(object("Canvas/LanguagePanel").activeSelf());
    // Re-opening after another tap puts the marker back too.
    openPanel();
    tapLanguage("arabic");
    // Called directly, without a button: it puts the marker back by the stored language, which is
    // still English although Arabic was tapped.
    data->checkLanguage();
    EXPECT_EQ(markerHolder(), "english");
}

TEST_F(LanguagePanelTest, ConfirmingAnotherLanguageStoresItAndReloadsTitlesTextsAndFlag) {
    build();
    e.step();
    EXPECT_EQ(heading(), "Choose a language");
    openPanel();
    tapLanguage("arabic");
    press("ConfirmButton");
    EXPECT_EQ(e.prefs().getString("Language"), "arabic");
    EXPECT_EQ(e.prefs().getInt("SetupLanguage"), 1);
    EXPECT_EQ(data->language, "arabic");
    // Arabic text is converted by the shaper before it is shown, so the expected text has to go
    // through the same conversion. Comparing with the raw word from the resource would fail.
    EXPECT_EQ(data->animData()[0].TitleName, shaper().convert("كلب"));
    // The heading and the flags are checked after these two calls, while the title above has
    // already changed with the confirm button alone.
    data->reloadInterfaceTexts();
    data->GetResetFlag();
    EXPECT_EQ(heading(), shaper().convert("اختر لغة"));
    EXPECT_EQ(object("Canvas/LanguagePanel/Flag/Picture").getComponent<engine::Image>()->sprite->name(), "arabicFlag");
    EXPECT_EQ(object("Canvas/LanguageMenuButton").getComponent<engine::Image>()->sprite->name(), "arabicFlag");

    // Thai labels take the Thai font; back in English the default font returns.
    openPanel();
    tapLanguage("thai");
    press("ConfirmButton");
    data->reloadInterfaceTexts();
    EXPECT_EQ(heading(), "เลือกภาษา");
    EXPECT_EQ(object("Canvas/Heading").getComponent<engine::Text>()->font, "Loma");
    // Going back to English changes the flag at once. The heading keeps its Thai text until the
    // interface texts are reloaded, and the font is checked after that reload too.
    data->resetLanguage();
    EXPECT_EQ(object("Canvas/LanguagePanel/Flag/Picture").getComponent<engine::Image>()->sprite->name(), "englishFlag");
    EXPECT_EQ(heading(), "เลือกภาษา");  // the texts follow at the next reload
    data->reloadInterfaceTexts();
    EXPECT_EQ(heading(), "Choose a language");
    EXPECT_EQ(object("Canvas/Heading").getComponent<engine::Text>()->font, "DejaVuSans");
}

}  // namespace
}  // namespace faunix::testing
