#pragma once
// A per-test folder for the localisation tests: its own built-in resources (interface texts,
// descriptions, language list, flags) and data folder, on a fresh engine.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "TempFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Texture.h"
#include "platform/io/Prefs.h"
#include "platform/ui/RtlShaper.h"

namespace faunix::testing {

namespace fs = std::filesystem;

class LocalisationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = freshTestFolder("l10n");
        fs::create_directories(resources());
        fs::create_directories(info_folder());
        e.service<engine::Resources>().setRoot(resources());
        e.application().dataPath = (root / "data").string();
        e.application().persistentDataPath = (root / "persistent").string();
    }
    void TearDown() override { removeTestFolder(root); }

    fs::path resources() const { return root / "resources"; }
    // The language data folder of the desktop platform.
    fs::path info_folder() const { return root / "data" / "StreamingAssets" / "Resources" / "info"; }

    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void writeResource(const std::string& name, const std::string& text) { write(resources() / name, text); }
    void writeFlag(const std::string& language, std::uint32_t colour = 0xFF0000FF) {
        engine::Texture t(4, 2, language + "Flag");
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) t.setPixel(x, y, colour);
        ASSERT_TRUE(t.savePng(resources() / (language + "Flag.png")));
    }
    // An interface-text resource whose "ui" entry holds the given values under "menu 0", "menu 1", ...
    void writeUi(const std::string& language, const std::vector<std::string>& values) {
        std::string items;
        for (std::size_t i = 0; i < values.size(); ++i)
            items += std::string(i ? "," : "") + R"({"key":"menu )" + std::to_string(i) + R"(","value":")" + values[i] +
                R"("})";
        writeResource("animal_" + language + "_ui.json",
                      R"({"data":[{"item_name":"other","items":[]},{"item_name":"ui","items":[)" + items + "]}]}");
    }

    engine::RtlShaper& shaper() { return e.service<engine::RtlShaper>(); }

    fs::path root;
    engine::Engine e;
};

}  // namespace faunix::testing
