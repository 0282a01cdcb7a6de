// What a person sees on every screen, in every language, on a small and a large screen: each
// scene of the catalogue as its builder makes it, every label that is drawn laid out the way the
// renderer lays it out. A label fails when its lines do not fit its rectangle at a legible size
// (cut with an ellipsis, smaller than the legible minimum, a word broken inside, off the screen)
// or when it shows a word that the language's own texts do not have (an object's name, an English
// word in another language); a button that shows a picture fails when it has no words. Panels the
// scene opens later (tools panels, pop-ups, notices, prompts, the games' result panels) are opened
// one at a time and checked likewise.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RtlShaper.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "shell/SceneNames.h"

namespace {

namespace fs = std::filesystem;

const char* const languages[] = {"english", "japanese", "korean", "turkish", "arabic",  "persian", "hebrew",
                                 "thai",    "spanish",  "french", "german",  "chinese", "bahasa",  "italian"};

bool rightToLeft(std::string_view language) {
    return language == "arabic" || language == "persian" || language == "hebrew";
}

nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    return nlohmann::json::parse(in, nullptr, false);
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A word as compared: without the punctuation around it (which moves in right-to-left display).
std::string bare(std::string word) {
    static const std::vector<std::string> marks = {".",      ",",      "!",      "?",      ":",      ";",      "(",
                                                   ")",      "\"",     "'",      "-",      "/",      "%",      "\u2026",
                                                   "\u060C", "\u061F", "\u061B", "\u3002", "\u3001", "\uFF01", "\uFF1F",
                                                   "\uFF0C", "\uFF1A", "\u00A1", "\u00BF", "\u00AB", "\u00BB"};
    for (bool changed = true; changed && !word.empty();) {
        changed = false;
        for (const std::string& m : marks) {
            if (word.size() >= m.size() && word.compare(0, m.size(), m) == 0) word.erase(0, m.size()), changed = true;
            if (word.size() >= m.size() && word.compare(word.size() - m.size(), m.size(), m) == 0)
                word.erase(word.size() - m.size()), changed = true;
        }
    }
    return word;
}

// Digits (ASCII, Arabic-Indic, Persian) and signs only: numbers, scores, times.
bool numeric(std::string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (c < 0x80) {
            if (std::isalpha(c)) return false;
            continue;
        }
        // U+0660..0669 is D9 A0..A9, U+06F0..06F9 is DB B0..B9
        if (i + 1 < word.size()) {
            const auto d = static_cast<unsigned char>(word[i + 1]);
            if ((c == 0xD9 && d >= 0xA0 && d <= 0xA9) || (c == 0xDB && d >= 0xB0 && d <= 0xB9)) {
                ++i;
                continue;
            }
        }
        return false;
    }
    return true;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        if (std::string b = bare(w); !b.empty()) out.push_back(std::move(b));
    return out;
}

// Every word the language's texts have, in the form a label shows it.
std::set<std::string> languageWords(const std::string& language, const engine::RtlShaper& shaper) {
    const fs::path assets = faunix::App::defaultAssetsFolder();
    std::vector<std::string> texts;
    const auto add = [&](const nlohmann::json& value) {
        if (value.is_string()) texts.push_back(value.get<std::string>());
    };
    const nlohmann::json ui = readJson(assets / "Resources" / ("animal_" + language + "_ui.json"));
    for (const auto& entry : ui["data"])
        for (const auto& item : entry["items"]) add(item["value"]);
    const nlohmann::json descriptions = readJson(assets / "Resources" / ("animal_" + language + "_desc.json"));
    for (const auto& entry : descriptions["data"])
        for (const auto& item : entry["items"])
            if (item["key"] == "title" || item["key"] == "desc") add(item["value"]);
    const nlohmann::json data =
        readJson(assets / "StreamingAssets" / "Resources" / "info" / ("LanguageData" + language + ".txt"));
    for (const char* member : {"ui", "ANIMAL_NAME", "app_product"})
        for (const auto& text : data[member]) add(text);
    const nlohmann::json quiz = readJson(assets / "Resources" / ("QuestData" + language + ".json"));
    for (const auto& card : quiz["data"])
        for (const auto& quest : card["list_quest"]) add(quest["qlue"]), add(quest["question"]);
    // The language list shows every language's short label, in upper case, whatever the language.
    const nlohmann::json list = readJson(assets / "Resources" / "listlanguage.json");
    for (const auto& label : list["sk_country"]) {
        std::string upper = label.get<std::string>();
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        texts.push_back(upper);
    }
    std::set<std::string> out;
    for (const std::string& text : texts) {
        const std::string plain = replaced(replaced(replaced(text, "<br>", "\n"), "_", " "), ">br<", "\n");
        for (std::string& w : words(plain)) out.insert(std::move(w));
        // Each letter on its own: the spelling game's tiles show the letters of a name.
        for (std::size_t i = 0; i < plain.size();) {
            std::size_t n = 1;
            while (i + n < plain.size() && (static_cast<unsigned char>(plain[i + n]) & 0xC0) == 0x80) ++n;
            out.insert(plain.substr(i, n));
            i += n;
        }
        if (rightToLeft(language))
            for (std::string& w : words(shaper.convert(plain))) out.insert(std::move(w));
    }
    return out;
}

struct Screen {
    int width, height;
};

struct AuditCase {
    const char* language;
    Screen screen;
};
void PrintTo(const AuditCase& c, std::ostream* out) {
    *out << c.language << " " << c.screen.width << "x" << c.screen.height;
}

std::string caseName(const ::testing::TestParamInfo<AuditCase>& info) {
    return std::string(info.param.language) + "_" + std::to_string(info.param.screen.width) + "x" +
        std::to_string(info.param.screen.height);
}

std::vector<AuditCase> allCases() {
    std::vector<AuditCase> out;
    for (const char* language : languages)
        for (Screen screen : {Screen{1280, 720}, Screen{1920, 1080}}) out.push_back({language, screen});
    return out;
}

class LayoutAudit : public ::testing::TestWithParam<AuditCase> {
protected:
    void SetUp() override {
        options.webSettleWait = 0;
        options.screenWidth = GetParam().screen.width;
        options.screenHeight = GetParam().screen.height;
    }

    // The drawn labels below `object`, each checked; failures are appended to `failures`.
    void audit(engine::GameObject& object, bool underCanvas, float alpha, const std::string& where) {
        if (!object.activeInHierarchy()) return;
        underCanvas = underCanvas || object.getComponent<engine::Canvas>();
        if (const auto* group = object.getComponent<engine::CanvasGroup>(); group && group->enabled())
            alpha *= group->alpha;
        const engine::Text* text = object.getComponent<engine::Text>();
        if (underCanvas && text && text->enabled() && !text->text.empty() && text->color.a * alpha > 0.01f)
            check(*text, where);
        // A control that shows a picture says in words what it does.
        const auto* image = object.getComponent<engine::Image>();
        if (underCanvas && object.getComponent<engine::Button>() && image && image->sprite &&
            image->color.a * alpha > 0.01f && !saysSomething(object))
            failures.push_back(where + " " + object.path() + ": a button with a picture and no words");
        for (std::size_t i = 0; i < object.childCount(); ++i) audit(object.child(i), underCanvas, alpha, where);
    }

    // The panels below `object` that a scene opens later (an object hidden while its parent shows,
    // with labels in it), opened one at a time as the scene would show it, one frame run, its
    // labels checked, and closed again; panels inside it likewise. False when opening one started a
    // change of scene (the walk stops there: what it was opening is gone with the next frame).
    bool auditClosed(engine::GameObject& object, bool underCanvas, float alpha, const std::string& where) {
        engine::Engine& e = app->engine();
        underCanvas = underCanvas || object.getComponent<engine::Canvas>();
        if (const auto* group = object.getComponent<engine::CanvasGroup>(); group && group->enabled())
            alpha *= group->alpha;
        for (std::size_t i = 0; i < object.childCount(); ++i) {
            engine::GameObject& child = object.child(i);
            if (child.activeSelf()) {
                if (!auditClosed(child, underCanvas, alpha, where)) return false;
                continue;
            }
            if (!underCanvas && !child.getComponent<engine::Canvas>() && !holdsCanvas(child)) continue;
            if (child.getComponentsInChildren<engine::Text>(true).empty() || placedByTheScene(child)) continue;
            child.setActive(true);
            if (e.scenes().loadPending()) {
                skipped.push_back(child.path());
                child.setActive(false);
                return false;
            }
            e.step();
            const std::string opened = where + " [" + child.path() + " opened]";
            audit(child, underCanvas, alpha, opened);
            const bool going = !e.scenes().loadPending();
            if (!going) skipped.push_back(child.path() + " (inner panels)");
            const bool rest = going && auditClosed(child, underCanvas, alpha, opened);
            child.setActive(false);
            if (!rest) return false;
            ++openedPanels;
        }
        return true;
    }

    // The library's marker shows only where the scene puts it, framing the chosen cell (the
    // library test below opens it so).
    static bool placedByTheScene(const engine::GameObject& object) {
        const faunix::MainDataAnimal* data = faunix::MainDataAnimal::current.get();
        return data && data->PosObj.get() == &object;
    }

    static bool saysSomething(const engine::GameObject& object) {
        for (const engine::Text* text : object.getComponentsInChildren<engine::Text>(false))
            if (text->enabled() && !text->text.empty()) return true;
        return false;
    }

    static bool holdsCanvas(const engine::GameObject& object) {
        return !object.getComponentsInChildren<engine::Canvas>(true).empty();
    }

    void check(const engine::Text& text, const std::string& where) {
        engine::Engine& e = app->engine();
        const int screenHeight = e.application().screenHeight;
        const engine::TextBox box =
            engine::TextLayout::labelBox(text, engine::rectFrame(text.gameObject()), screenHeight);
        engine::TextLayout& layout = e.service<engine::TextLayout>();
        layout.fit(text.text, text.font, box, block);
        const std::string label = where + " " + text.gameObject().path() + " \"" + text.text.substr(0, 60) + "\": ";
        if (!block.fits)
            failures.push_back(label + "does not fit its " + std::to_string(int(box.width)) + "x" +
                               std::to_string(int(box.height)) + " box (" + std::to_string(block.lines.size()) +
                               " lines at " + std::to_string(block.pixelSize) + " px)");
        const int minimum = engine::legibleMinimum(screenHeight);
        if (block.pixelSize < minimum)
            failures.push_back(label + "drawn at " + std::to_string(block.pixelSize) + " px, under " +
                               std::to_string(minimum));
        if (block.wordsBroken)
            failures.push_back(label + "a word is broken between its characters at " + std::to_string(block.pixelSize) +
                               " px");
        const engine::Rect onScreen =
            engine::rectFrame(text.gameObject()).toScreen(engine::rectFrame(text.gameObject()).rect);
        const auto screenWidth = static_cast<float>(e.application().screenWidth);
        if (onScreen.x < -1 || onScreen.y < -1 || onScreen.x + onScreen.width > screenWidth + 1 ||
            onScreen.y + onScreen.height > static_cast<float>(screenHeight) + 1)
            failures.push_back(label + "its box is off the screen (" + std::to_string(int(onScreen.x)) + "," +
                               std::to_string(int(onScreen.y)) + " " + std::to_string(int(onScreen.width)) + "x" +
                               std::to_string(int(onScreen.height)) + ")");
        for (const std::string& w : words(text.text))
            if (!numeric(w) && !known.count(w))
                failures.push_back(label + "the word \"" + w + "\" is not the language's");
    }

    faunix::AppOptions options;
    std::unique_ptr<faunix::App> app;
    std::set<std::string> known;
    engine::TextBlock block;
    std::vector<std::string> failures;
    std::vector<std::string> skipped;  // panels whose opening changes the scene
    int openedPanels = 0;
};

TEST_P(LayoutAudit, EveryLabelOfEveryScreenFitsAndReadsInTheLanguage) {
    const AuditCase c = GetParam();
    app = std::make_unique<faunix::App>(options);
    app->start();
    engine::Engine& e = app->engine();
    known = languageWords(c.language, e.service<engine::RtlShaper>());
    e.runFor(0.5);  // the first scene stores the device's language on a first start
    e.prefs().setString("Language", c.language);
    known.insert(e.prefs().getString("version"));  // the version label shows the app's version
    for (int scene = 0; scene < e.scenes().sceneCount(); ++scene) {
        e.scenes().loadScene(e.scenes().nameOf(scene));
        e.runFor(1);  // settled: grids sized from the screen (after half a second), first texts read
        const std::string where = e.activeScene().name() + " (" + c.language + ", " + std::to_string(c.screen.width) +
            "x" + std::to_string(c.screen.height) + ")";
        for (engine::GameObject* root : e.roots()) audit(*root, false, 1, where);
        for (engine::GameObject* root : e.roots())
            if (!auditClosed(*root, false, 1, where)) break;
    }
    std::cout << openedPanels << " panels opened; not opened (they change the scene):";
    for (const std::string& path : skipped) std::cout << " " << path;
    std::cout << "\n";
    std::string report;
    for (const std::string& f : failures) report += f + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " labels fail:\n" << report;
}

INSTANTIATE_TEST_SUITE_P(AllLanguagesAndScreens, LayoutAudit, ::testing::ValuesIn(allCases()), caseName);

// The library view of each of the 26 letter animals: its title and whole description fit, and the
// names of the list's cells read whole (no word broken inside), in the scripts whose lines are
// hardest to break.
class LibraryDescriptions : public LayoutAudit {};

TEST_P(LibraryDescriptions, ShowWhole) {
    const AuditCase c = GetParam();
    app = std::make_unique<faunix::App>(options);
    app->start();
    engine::Engine& e = app->engine();
    known = languageWords(c.language, e.service<engine::RtlShaper>());
    e.runFor(0.5);
    e.prefs().setString("Language", c.language);
    e.scenes().loadScene(mainSceneName);
    e.runFor(0.5);
    faunix::MainDataAnimal* data = faunix::MainDataAnimal::current.get();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->RectObj);
    ASSERT_GE(data->RectObj->childCount(), 26u);
    for (std::size_t k = 0; k < 26; ++k) {
        engine::GameObject& cell = data->RectObj->child(k);
        data->SelectItemObj(cell);
        e.runFor(1.05);
        const std::string where = cell.name() + " (" + c.language + ", " + std::to_string(c.screen.width) + "x" +
            std::to_string(c.screen.height) + ")";
        ASSERT_TRUE(data->DescAnimal && data->TitleAnimal);
        EXPECT_FALSE(data->DescAnimal->text.empty()) << where;
        check(*data->DescAnimal, where);
        check(*data->TitleAnimal, where);
        // The marker over the chosen cell repeats its name; with the first, every cell's name.
        audit(*data->PosObj, true, 1, where);
        if (k == 0) audit(*data->RectObj, true, 1, where);
    }
    std::string report;
    for (const std::string& f : failures) report += f + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " labels fail:\n" << report;
}

std::vector<AuditCase> hardScripts() {
    std::vector<AuditCase> out;
    for (const char* language : {"japanese", "chinese", "thai", "korean", "arabic"})
        for (Screen screen : {Screen{1280, 720}, Screen{1920, 1080}}) out.push_back({language, screen});
    return out;
}

INSTANTIATE_TEST_SUITE_P(HardScripts, LibraryDescriptions, ::testing::ValuesIn(hardScripts()), caseName);

}  // namespace
