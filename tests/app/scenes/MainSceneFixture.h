#pragma once
// The main AR scene as the app builds it, on the bundled content: a per-test persistent folder,
// the class-wide instances reset around each test, and the lookups the scene tests share.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "TempFolder.h"
#include "app/App.h"
#include "audio/PlayAudio.h"
#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "services/FirebaseManager.h"
#include "shell/ARMenu.h"

class MainSceneFixture : public ::testing::Test {
protected:
    // A fresh persistent folder named after `tag` and the test, and the package folder.
    void prepareFolders(const std::string& tag) {
        persistent = faunix::testing::freshTestFolder(tag);
        e.application().persistentDataPath = persistent.string();
        e.application().streamingAssetsPath = (faunix::App::defaultAssetsFolder() / "StreamingAssets").string();
    }
    void TearDown() override { faunix::testing::removeTestFolder(persistent); }

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = e.findObject(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    // The errors logged, but for the voice-over packs, which these scenes do not install.
    std::string errors() {
        std::string out;
        for (const auto& line : e.log().lines())
            if (line.level == engine::LogLevel::Error && line.text.rfind("No built-in voice-over pack", 0) != 0)
                out += line.text + "\n";
        return out;
    }

    std::filesystem::path persistent;
    engine::Engine e;
};
