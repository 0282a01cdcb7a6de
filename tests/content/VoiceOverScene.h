#pragma once
// A small main scene for the voice-over packs: the catalogue hub, the voice-over module with its
// download object, the signed-URL client pointed at a loopback MakerServices, card animals, and a
// storage folder of packs. Packs here are made of short tones whose lengths tell them apart.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "MakerServices.h"
#include "TempFolder.h"
#include "audio/DataVo.h"
#include "audio/DownloadBundle.h"
#include "audio/VoicePack.h"
#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "content/APIGetFileSample.h"
#include "content/MakerServiceSettings.h"
#include "platform/core/AssetBundle.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"
#include "platform/io/Prefs.h"
#include "platform/io/Web.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "tracking/MainScript.h"

namespace faunix::testing {

namespace fs = std::filesystem;

inline fs::path uniqueFolder(const std::string& what) { return freshTestFolder(what); }

// One entry of a test pack: the animal and the tone lengths of its clips (0: no clip).
struct PackEntry {
    std::string name;
    float titleSeconds = 0.1f;
    float descSeconds = 0.2f;
};

// Bundle bytes of a pack whose prefab is `asset` (the template "languageData").
inline std::vector<std::uint8_t> packBytes(const std::string& asset, const std::vector<PackEntry>& entries) {
    engine::BundleWriter writer(asset);
    std::string voData = "[";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PackEntry& e = entries[i];
        std::string title, desc;
        if (e.titleSeconds > 0) {
            title = e.name + "_title";
            writer.addAudioClip(title, *engine::AudioClip::tone(title, e.titleSeconds, 660, 8000));
        }
        if (e.descSeconds > 0) {
            desc = e.name + "_desc";
            writer.addAudioClip(desc, *engine::AudioClip::tone(desc, e.descSeconds, 440, 8000));
        }
        voData += std::string(i ? "," : "") + R"({"Name":")" + e.name + R"(","TitleName_AC":")" + title +
            R"(","Desc_AC":")" + desc + R"("})";
    }
    voData += "]";
    writer.addPrefab(asset, voicePackTemplate, R"({"VoData":)" + voData + "}");
    return writer.bytes();
}

// ASSERT_TRUE only leaves the function it stands in, so this helper must return void, and a caller
// runs on after a failed write with the failure recorded.
inline void writeFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(engine::files::writeAtomic(file, bytes));
}

class VoiceOverScene {
public:
    static constexpr int animals = 35;

    engine::Engine e{[] {
        engine::EngineSettings s;
        s.webSettleWait = 2.0;  // loopback answers arrive on a repeatable frame
        return s;
    }()};
    TempFolder data{"data"};
    TempFolder storage{"storage"};
    MakerServices services;
    std::string address;

    MainDataAnimal* md = nullptr;
    voiceover_Module_Script* module = nullptr;
    DataVo* sets = nullptr;
    APIGetFileSample* client = nullptr;
    engine::GameObject* loader = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* button = nullptr;  // a language button with its badge (child 2)
    std::vector<engine::AudioSource*> titles;
    std::vector<engine::AudioSource*> titlesEdu;
    engine::AudioSource* cardWhale = nullptr;       // card holder "markereduseries Whale"
    engine::AudioSource* cardWhalePlain = nullptr;  // card holder "Whale"

    explicit VoiceOverScene(std::string language = "korean", bool startServices = true) {
        e.prefs().setInt("labeled", 0);
        e.application().platform = engine::Platform::Other;
        e.application().dataPath = data.path.string();
        if (startServices) {
            address = services.start(storage.path);
            EXPECT_FALSE(address.empty());
        }
        engine::Engine::BuildScope scope(e);
        engine::Scene& scene = e.activeScene();

        engine::GameObject& hub = scene.createObject("Data");
        md = &hub.addComponent<MainDataAnimal>();
        md->setEnabled(false);  // the catalogue's own start is not under test here
        md->language = std::move(language);
        for (int i = 0; i < 5; ++i) md->menu.push_back(scene.createObject("Panel" + std::to_string(i)));
        panel = md->menu[4].get();
        engine::GameObject& titleRoot = scene.createObject("Titles");
        for (int i = 0; i < animals; ++i) {
            titles.push_back(&titleRoot.createChild("T" + std::to_string(i)).addComponent<engine::AudioSource>());
            titlesEdu.push_back(&titleRoot.createChild("E" + std::to_string(i)).addComponent<engine::AudioSource>());
            md->ASAnimal.push_back(*titles.back());
            md->ASAnimalEdu.push_back(*titlesEdu.back());
        }

        engine::GameObject& voice = scene.createObject("VoiceOver");
        sets = &voice.addComponent<DataVo>();
        module = &voice.addComponent<voiceover_Module_Script>();
        module->dataVo = *sets;
        module->MD = *md;
        module->NameGradeContain = {"PRE-SCHOOL", "3rdGrade"};
        loader = &scene.createObject("Loader");
        loader->setActive(false);
        module->loader = *loader;
        engine::GameObject& covers = scene.createObject("BtnOf");
        for (int i = 0; i < 3; ++i) covers.createChild("Cover" + std::to_string(i)).setActive(false);
        module->BtnOf = covers;
        module->DownloadHandle =
            engine::Prefab{"DownloadHandle", [](engine::GameObject& root) { root.addComponent<DownloadBundle>(); }};

        engine::GameObject& apiObject = scene.createObject("API");
        client = &apiObject.addComponent<APIGetFileSample>();
        if (startServices) {
            client->serviceBase = address;
            client->contentCdnBase = services.cdnBase();
            client->storageBase = services.storageBase();
        } else {
            client->serviceBase = "http://127.0.0.1:9";  // nothing listens there
        }

        engine::GameObject& cards = scene.createObject("Cards");
        MainScript& main = cards.addComponent<MainScript>();
        engine::GameObject& c1 = cards.createChild("markereduseries Whale");
        cardWhale = &c1.addComponent<engine::AudioSource>();
        engine::GameObject& c2 = cards.createChild("Whale");
        cardWhalePlain = &c2.addComponent<engine::AudioSource>();
        main._AnimalObject = {c1, c2};

        button = &scene.createObject("KoreanButton");
        button->createChild("Label");
        button->createChild("Flag");
        engine::GameObject& badge = button->createChild("Badge");
        engine::GameObject& look = badge.createChild("Look");
        look.addComponent<engine::Image>();
        look.createChild("Progress").setActive(false);
    }

    // The catalogue-ordered entries of a pack: Ant, Bear, ..., with Whale at 22.
    static std::vector<PackEntry> catalogueEntries(float titleSeconds, float descSeconds) {
        static const char* names[animals] = {
            "Ant",       "Bear",     "Cow",   "Dog",     "Elephant", "Frog",     "Giraffe", "Horse",    "Iguana",
            "JellyFish", "Kangaroo", "Lion",  "Monkey",  "Narwhal",  "Octopus",  "Pig",     "QueenBee", "Rabbit",
            "Snake",     "Turtle",   "Urial", "Vulture", "Whale",    "XrayFish", "Yak",     "Zebra",    "Dog2",
            "Orca",      "Cat",      "Fox",   "Leopard", "Moose",    "Penguin",  "Rhino",   "Bear2"};
        std::vector<PackEntry> out;
        for (const char* n : names) out.push_back({n, titleSeconds, descSeconds});
        return out;
    }

    // Worked out at each call from the path the module holds at that time. While that path is
    // empty the result is the relative folder "sound", so the module must have its path before
    // storePack is used.
    fs::path soundFolder() const { return fs::path(module->absolutePath) / "sound"; }
    void storePack(const std::string& name, const std::vector<PackEntry>& entries) {
        // The name serves twice, as the file name and as the name of the prefab inside the bundle.
        writeFile(soundFolder() / name, packBytes(name, entries));
    }
    void servePack(const std::string& name, const std::vector<PackEntry>& entries) {
        writeFile(storage.path / name, packBytes(name, entries));
    }

    // Steps until the packs of a load are in (no request, no download object left) or a bound passes.
    void settle(int maxFrames = 600) {
        // At least one frame is stepped before the first check. When the bound is reached the
        // function returns without reporting a failure, so tests have to check the resulting state
        // themselves.
        for (int i = 0; i < maxFrames; ++i) {
            e.step();
            // An idle client is not enough: it is done once it has the address, while the pack
            // itself may still be on its way or its download object still at work.
            if (!client->IsRunning() && e.web().inFlight() == 0 && e.findObjectsOfType<DownloadBundle>(true).empty())
                return;
        }
    }
};

}  // namespace faunix::testing
