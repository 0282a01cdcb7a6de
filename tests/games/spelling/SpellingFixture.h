#pragma once
// The spelling screen on a fresh engine, with a data folder of its own: the language file, flag
// and pictures a test writes, and helpers to read the row and the tray and to drag letters.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/scenes/SpellingScene.h"
#include "games/spelling/checkSpelling.h"
#include "games/spelling/slot.h"
#include "localisation/textData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Texture.h"
#include "platform/io/Json.h"
#include "platform/io/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace faunix::testing {

namespace fs = std::filesystem;

class SpellingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
            ("faunix-spelling-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
             std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(infoFolder());
        fs::create_directories(pictureFolder());
        e.application().dataPath = (root / "data").string();
        e.application().persistentDataPath = (root / "persistent").string();
        e.scenes().add(spellingSceneName, buildSpellingScene);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path infoFolder() const { return root / "data" / "StreamingAssets" / "Resources" / "info"; }
    fs::path pictureFolder() const { return root / "data" / "StreamingAssets" / "Resources" / "BigAnimalImage"; }

    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // The language file: "ui" holds `texts` from index 28 on (placeholders before).
    void writeLanguage(const std::string& language, const std::vector<std::string>& names,
                       const std::vector<std::string>& texts = {"Spell", "Drag", "Well done", "Try again", "Next",
                                                                "Hint"},
                       bool rtl = false) {
        textData file;
        file.rtl = rtl;
        for (int i = 0; i < checkSpelling::firstText; ++i) file.ui.push_back("ui " + std::to_string(i));
        file.ui.insert(file.ui.end(), texts.begin(), texts.end());
        file.ANIMAL_NAME = names;
        write(infoFolder() / ("LanguageData" + language + ".txt"), engine::toJson(file));
        e.prefs().setString("Language", language);
    }
    // A small picture in one colour, as the game's ".vorn" files are PNG inside.
    static void writePicture(const fs::path& file, std::uint32_t rgba) {
        engine::Texture t(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) t.setPixel(x, y, rgba);
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(t.savePng(file));
    }

    // Opens the screen and lets the restart routine read the files and build the first stage.
    checkSpelling& open() {
        e.scenes().loadScene(spellingSceneName);
        e.runFor(0.5);
        return game();
    }
    checkSpelling& game() { return *e.find("Canvas")->getComponent<checkSpelling>(); }
    engine::GameObject& row() { return *e.find("Canvas/GamePanel/Row"); }
    engine::GameObject& tray() { return *e.find("Canvas/GamePanel/Tray"); }
    engine::GameObject& object(const char* path) { return *e.findObject(path); }

    // The letters of the tiles in `holder`, in order (a slot contributes its tile's letter, "" when empty).
    static std::vector<std::string> letters(engine::GameObject& holder) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < holder.childCount(); ++i) {
            engine::GameObject& piece = holder.child(i);
            if (piece.getComponent<slot>()) {
                engine::GameObject* item = piece.getComponent<slot>()->item();
                out.push_back(item ? item->getComponentInChildren<engine::Text>(true)->text : "");
            } else {
                out.push_back(piece.child(0).child(0).getComponent<engine::Text>()->text);
            }
        }
        return out;
    }
    static std::vector<std::string> names(engine::GameObject& holder) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < holder.childCount(); ++i) out.push_back(holder.child(i).name());
        return out;
    }

    static engine::Vector2 centre(const engine::GameObject& object) {
        const engine::RectFrame frame = engine::rectFrame(object);
        return frame.toScreen(frame.rect).center();
    }
    // A finger drag from `from` to `to` (screen pixels) over a few frames.
    void drag(engine::Vector2 from, engine::Vector2 to) {
        e.input().touchBegin(0, from);
        e.step();
        for (int i = 1; i <= 4; ++i) {
            e.input().touchMove(0, from + (to - from) * (static_cast<float>(i) / 4.f));
            e.step();
        }
        e.input().touchEnd(0, to);
        e.step();
    }
    // The same between two objects, once the grids have placed their pieces after the last move.
    void drag(engine::GameObject& from, engine::GameObject& to) {
        e.step();
        drag(centre(from), centre(to));
    }
    // Drags tray tiles into the row's empty slots so that the row spells `word` (upper case, one
    // code point a tile).
    void spell(const std::vector<std::string>& word) {
        std::size_t slotIndex = 0;
        for (const std::string& letter : word) {
            while (row().child(slotIndex).getComponent<slot>()->emptySlot) ++slotIndex;
            engine::GameObject* tile = nullptr;
            for (std::size_t i = 0; i < tray().childCount() && !tile; ++i)
                if (tray().child(i).child(0).child(0).getComponent<engine::Text>()->text == letter)
                    tile = &tray().child(i);
            ASSERT_NE(tile, nullptr) << letter;
            drag(*tile, row().child(slotIndex++));
        }
    }

    fs::path root;
    engine::Engine e;
};

}  // namespace faunix::testing
