/*
 * Tests how texts from a language data file reach labels, plus the helpers that prepare such
 * texts. Most tests store a language in the prefs, put a file or resource into the fixture's
 * folder, build objects inside a BuildScope and compare the label texts once the build has closed
 * or some frames have run. Expected right-to-left strings come from the engine's own shaper, so
 * the tests pin what is prepared before conversion and whether conversion happens, not the shaping
 * itself.
 */
#include <gtest/gtest.h>

#include "catalogue/MainDataAnimal.h"
#include "localisation/InsertDataLanguage.h"
#include "localisation/LanguageText.h"
#include "localisation/LocalisationFixture.h"
#include "localisation/ShapedRtl.h"
#include "localisation/changeLanguage.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace faunix::testing {
namespace {

// Writes language data and builds readers for it. Label k of a reader shows entry 38 + k of "ui",
// so the default 41 entries (0 to 40) reach exactly as far as a third label.
class LanguageDataTest : public LocalisationFixture {
protected:
    // A language data file whose "ui" holds `count` texts, entry i being "t<i>", with entries 38 and
    // 39 given.
    void writeData(const std::string& language, bool rtl, const std::string& at38, const std::string& at39,
                   int count = 41) {
        std::string ui;
        for (int i = 0; i < count; ++i) {
            // The value goes into the JSON unescaped, so a quote or a backslash in at38 or at39
            // must already be written as a JSON escape.
            std::string value = i == 38 ? at38 : i == 39 ? at39 : "t" + std::to_string(i);
            ui += std::string(i ? "," : "") + "\"" + value + "\"";
        }
        write(info_folder() / ("LanguageData" + language + ".txt"),
              std::string(R"({"rtl":)") + (rtl ? "true" : "false") + R"(,"ui":[)" + ui + "]}");
    }

    // A changeLanguage with `labels` labels (slot 1 left empty when `gap`), run until it has read.
    changeLanguage& reader(int labels, bool gap = false) {
        // Taken out of the build scope as a pointer, because the scope has to close before frames
        // run; by then every label is in textEditObj.
        changeLanguage* component = nullptr;
        {
            engine::Engine::BuildScope build(e);
            engine::GameObject& object = e.activeScene().createObject("Reader");
            component = &object.addComponent<changeLanguage>();
            for (int k = 0; k < labels; ++k) {
                engine::GameObject& label = object.createChild("L" + std::to_string(k));
                auto& text = label.addComponent<engine::Text>();
                text.text = "unchanged";
                // With a gap the child label is still created and only its slot is empty. Later
                // labels keep their positions, so label 2 still stands for entry 40, and the
                // skipped label can be read to see that nothing was written.
                component->textEditObj.push_back(gap && k == 1 ? engine::Ref<engine::Text>()
                                                               : engine::Ref<engine::Text>(text));
            }
        }
        e.runFrames(5);
        return *component;
    }
    // Label k is the k-th child because reader() creates no other children. The text is returned
    // as a copy, so it stays valid after the reader is destroyed.
    static std::string textOf(changeLanguage& reader, int k) {
        return reader.gameObject().child(static_cast<std::size_t>(k)).getComponent<engine::Text>()->text;
    }
};

TEST_F(LanguageDataTest, TheFilesRtlDecidesTheConversionNotTheLanguageName) {
    struct Case {
        const char* language;
        // Language and flag are set against each other on purpose: "arabic" with false must stay
        // unconverted and "english" with true must be converted, which a choice by name would get
        // wrong.
        bool rtl;
        bool converted;
    } cases[] = {{"arabic", false, false}, {"english", true, true}, {"hebrew", true, true}};
    const std::string text = "שלום 12<br>עולם";
    for (const Case& c : cases) {
        writeData(c.language, c.rtl, text, "x");
        e.prefs().setString("Language", c.language);
        changeLanguage& r = reader(2);
        const std::string expected = c.converted ? shaper().convert("שלום 12\nעולם") : "שלום 12\nעולם";
        EXPECT_EQ(textOf(r, 0), expected) << c.language;
        EXPECT_EQ(r.rtllanguage, c.rtl) << c.language;
        EXPECT_EQ(r.language, c.language);
        // The finished reader is removed and a frame run before the next case, so that each
        // language is read with a single reader in the scene.
        r.gameObject().destroy();
        e.step();
    }
}

TEST_F(LanguageDataTest, LineBreakPreparationsOfEachKindOfText) {
    // A language data line: "<br>" always, ">br<" only in right-to-left files, then converted.
    EXPECT_EQ(languageDataLine("a<br>b>br<c", false, shaper()), "a\nb>br<c");
    // The expected value is converted as one string with its line feeds already in it, so both
    // marks must be replaced before the shaper sees the text.
    EXPECT_EQ(languageDataLine("שלום>br<עולם<br>!", true, shaper()), shaper().convert("שלום\nעולם\n!"));
    // An interface text: a break for "<br>", nothing for "<br />" and "<br/>".
    EXPECT_EQ(interfaceLabelText("a<br>b<br />c<br/>d"), "a\nbcd");

    // Catalogue titles get "<br>", ">br<" and tabs prepared before conversion; descriptions are
    // converted as stored.
    writeResource(
        "animal_hebrew_desc.json",
        R"({"data":[{"item_name":"dog","items":[{"value":"כלב\tים<br>גדול>br<טוב"},{},{},{"value":"כלב<br>טוב"}]}]})");
    // Set before the catalogue is built, so the language is in force whenever the catalogue reads
    // it. The resource calls its entry "dog" while the catalogue's name is "Dog": the two must
    // match despite the capital.
    e.prefs().setString("Language", "hebrew");
    MainDataAnimal* catalogue = nullptr;
    {
        engine::Engine::BuildScope build(e);
        engine::GameObject& data = e.activeScene().createObject("Data");
        catalogue = &data.addComponent<MainDataAnimal>();
        catalogue->setAnimData({{"Dog", "", ""}});
        catalogue->animalname = {"Dog"};
        catalogue->rtlConverter = std::make_shared<ShapedRtl>(shaper());
        engine::GameObject& marker = e.activeScene().createObject("PosObj");
        marker.createChild("Cell").createChild("Label").addComponent<engine::Text>();
        catalogue->PosObj = marker;
        catalogue->TitleAnimal = e.activeScene().createObject("Title").addComponent<engine::Text>();
        catalogue->DescAnimal = e.activeScene().createObject("Desc").addComponent<engine::Text>();
    }
    e.step();
    // The stored title has a tab inside its first word, which disappears without leaving a space,
    // while "<br>" and ">br<" each become a line feed. The title comes from the first item of the
    // entry.
    const std::string title = shaper().convert("כלבים\nגדול\nטוב");
    EXPECT_EQ(catalogue->animData()[0].TitleName, title);
    catalogue->GetTextList("Dog");
    // The description comes from the fourth item and still contains "<br>" when it is converted,
    // unlike the title.
    EXPECT_EQ(catalogue->textTmpDesc, shaper().convert("כלב<br>טוב"));
    EXPECT_EQ(catalogue->TitleAnimal->text, title);
}

// Each failure is checked by the label still reading "unchanged", the text reader() gave it.
// Earlier readers stay in the scene, which does no harm as textOf looks only at the children of
// the reader it is given.
TEST_F(LanguageDataTest, ErrorsAndShortFilesLeaveTheLabels) {
    e.prefs().setString("Language", "german");  // no file at all
    changeLanguage& missing = reader(2);
    EXPECT_EQ(textOf(missing, 0), "unchanged");
    EXPECT_FALSE(missing.rtllanguage);

    write(info_folder() / "LanguageDatafrench.txt", "not json");
    e.prefs().setString("Language", "french");
    EXPECT_EQ(textOf(reader(1), 0), "unchanged");

    // Labels past the end of "ui" keep their text; an empty slot is skipped.
    writeData("italian", false, "a", "b", 40);
    e.prefs().setString("Language", "italian");
    changeLanguage& r = reader(3, true);
    EXPECT_EQ(textOf(r, 0), "a");
    EXPECT_EQ(textOf(r, 1), "unchanged");  // its slot is empty
    EXPECT_EQ(textOf(r, 2), "unchanged");  // "ui" has no entry 40
}

TEST_F(LanguageDataTest, TheFileIsFoundWhereEachPlatformKeepsIt) {
    // A separate Application with made-up paths is enough, since only the address is built and no
    // file is opened. The phones use the persistent path; the others use the data path, where the
    // space, "#" and "%" become %20, %23 and %25 while slashes stay.
    engine::Application app;
    app.persistentDataPath = "/p";
    app.dataPath = "/d #%";  // a folder name that is no address as it stands
    struct Case {
        engine::Platform platform;
        const char* address;
    } cases[] = {
        {engine::Platform::Android, "file:///p/Resources/info/LanguageDatathai.txt"},
        {engine::Platform::IPhonePlayer, "file:///p/Resources/info/LanguageDatathai.txt"},
        {engine::Platform::OSXPlayer, "file:///d%20%23%25/Data/StreamingAssets/Resources/info/LanguageDatathai.txt"},
        {engine::Platform::Other, "file:///d%20%23%25/StreamingAssets/Resources/info/LanguageDatathai.txt"},
    };
    for (const Case& c : cases) {
        app.platform = c.platform;
        EXPECT_EQ(languageDataAddress(app, "thai"), c.address);
    }
}

TEST_F(LanguageDataTest, InsertDataLanguageShowsTheParentsTitle) {
    engine::GameObject* dog2 = nullptr;
    {
        engine::Engine::BuildScope build(e);
        auto& catalogue = e.activeScene().createObject("Data").addComponent<MainDataAnimal>();
        catalogue.setAnimData({{"Cat", "Cat", ""}, {"Dog", "Big_Dog\n_2", ""}});
        dog2 = &e.activeScene().createObject("Dog2");
        dog2->createChild("Name").addComponent<engine::Text>();
        dog2->child(0).addComponent<InsertDataLanguage>();
    }
    // No frame is run, so the title must be in place once the build closes. Underscores become
    // spaces and the line feed vanishes: "Big_Dog\n_2" gives "Big Dog 2", with a single space
    // before the 2.
    EXPECT_EQ(dog2->child(0).getComponent<engine::Text>()->text, "Big Dog 2");
}

}  // namespace
}  // namespace faunix::testing
