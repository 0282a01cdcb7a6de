#pragma once
// A per-test folder with a package folder, a persistent folder and a preference database, and
// app starts on it: each boot() is a fresh engine on the same folders and store, as a new run of
// the app on the same phone would be.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "TempFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Files.h"
#include "platform/io/Prefs.h"

namespace faunix::testing {

namespace fs = std::filesystem;

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = freshTestFolder("shell");
        fs::create_directories(root / "persistent");
        fs::create_directories(root / "package");
        fs::create_directories(root / "data");
        prefsFile = root / "prefs.db";
    }
    void TearDown() override {
        engine.reset();
        removeTestFolder(root);
    }

    std::string persistent() const { return (root / "persistent").string(); }
    std::string package() const { return (root / "package").string(); }

    // A new engine on the folders and the store; `setup` builds the scene's object (inside a build
    // scope, so awake runs when it closes); then one frame runs, so start has run too.
    engine::Engine& boot(const std::function<void(engine::GameObject&)>& setup,
                         engine::Platform platform = engine::Platform::Other) {
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        std::string error;
        auto store = engine::SqlitePrefs::open(prefsFile, &error);
        EXPECT_TRUE(store) << error;
        if (store) engine->setPrefs(std::move(store));
        engine::Application& app = engine->application();
        app.platform = platform;
        app.persistentDataPath = persistent();
        app.streamingAssetsPath = package();
        app.dataPath = (root / "data").string();
        {
            engine::Engine::BuildScope build(*engine);
            setup(engine->activeScene().createObject("Startup"));
        }
        engine->step();
        return *engine;
    }

    // Reads the store as the next run would find it.
    std::unique_ptr<engine::SqlitePrefs> storedPrefs() {
        std::string error;
        auto store = engine::SqlitePrefs::open(prefsFile, &error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    static void writeFile(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string readFile(const fs::path& file) { return engine::files::readText(file).value_or("<missing>"); }

    bool logged(const std::string& line) const { return engine->log().contains(line); }

    fs::path root;
    fs::path prefsFile;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace faunix::testing
