// Installing one downloaded voice-over pack of 35 entries from the device: reading the stored
// bundle, building its languageData (decoding 70 clips) and filling the "3rdGrade" set, the
// catalogue's title sources and the card animals — the whole LoadDataFile routine, frames included.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "audio/DataVo.h"
#include "audio/DownloadBundle.h"
#include "audio/VoicePack.h"
#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/core/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Files.h"
#include "platform/io/Prefs.h"
#include "platform/media/AudioSource.h"
#include "tracking/MainScript.h"

namespace {

namespace fs = std::filesystem;
// Sets both the rows in the pack and the title and description sources in the scene, so the two
// stay the same length. Each entry brings two clips, which makes 70 for 35 entries.
constexpr int entries = 35;

// A pack the size the generator makes: a 0.8 s title and a 3 s description per animal, 22,050 Hz.
std::vector<std::uint8_t> packOf35(const std::string& asset) {
    // The prefab's rows refer to clips by name, so the _title and _desc names passed to
    // addAudioClip must match those written into voData exactly. The tone's third argument runs
    // from 300 to 334 for titles and from 200 to 234 for descriptions.
    engine::BundleWriter writer(asset);
    std::string voData = "[";
    for (int i = 0; i < entries; ++i) {
        const std::string n = "animal" + std::to_string(i);
        writer.addAudioClip(n + "_title", *engine::AudioClip::tone(n + "_title", 0.8f, 300 + i));
        writer.addAudioClip(n + "_desc", *engine::AudioClip::tone(n + "_desc", 3.0f, 200 + i));
        // The comma goes before every row but the first, so the array has no trailing one. The
        // first row reads
        // {"Name":"animal0","TitleName_AC":"animal0_title","Desc_AC":"animal0_desc"}.
        voData += std::string(i ? "," : "") + R"({"Name":")" + n + R"(","TitleName_AC":")" + n +
            R"(_title","Desc_AC":")" + n + R"(_desc"})";
    }
    // The prefab is stored under the bundle's own name, and the "]}" closes the array opened above
    // and the object around it.
    writer.addPrefab(asset, faunix::voicePackTemplate, R"({"VoData":)" + voData + "]}");
    return writer.bytes();
}

// The pack is built once, before the loop. Each iteration then makes a new engine and scene with
// the timer paused, so only starting the routine and stepping its frames is measured.
void BM_InstallStoredPack(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("faunix-packbench-" + std::to_string(::getpid()));
    fs::create_directories(data);
    const std::vector<std::uint8_t> pack = packOf35("vo_korean_3rdgrade");
    state.counters["pack_MB"] = static_cast<double>(pack.size()) / 1e6;

    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that the engine can be destroyed by reset() while the timer is still
        // paused.
        auto e = std::make_unique<engine::Engine>();
        e->application().dataPath = data.string();
        // Declared outside the build scope because both components are used after it has closed;
        // the engine's scene holds them, so they must not be used after e.reset().
        faunix::voiceover_Module_Script* module = nullptr;
        faunix::DownloadBundle* copy = nullptr;
        {
            engine::Engine::BuildScope scope(*e);
            engine::Scene& scene = e->activeScene();
            auto& md = scene.createObject("Data").addComponent<faunix::MainDataAnimal>();
            md.setEnabled(false);
            md.language = "korean";
            for (int i = 0; i < 5; ++i) md.menu.push_back(scene.createObject("Panel"));
            engine::GameObject& titles = scene.createObject("Titles");
            for (int i = 0; i < entries; ++i) {
                md.ASAnimal.push_back(titles.createChild("T").addComponent<engine::AudioSource>());
                md.ASAnimalEdu.push_back(titles.createChild("E").addComponent<engine::AudioSource>());
            }
            engine::GameObject& cards = scene.createObject("Cards");
            auto& main = cards.addComponent<faunix::MainScript>();
            // The holders carry the names animal0 to animal25 after a prefix, so the last nine
            // entries of the pack, animal26 to animal34, have no card here.
            for (int i = 0; i < 26; ++i) {
                engine::GameObject& holder = cards.createChild("markereduseries animal" + std::to_string(i));
                holder.addComponent<engine::AudioSource>();
                main._AnimalObject.push_back(holder);
            }
            engine::GameObject& voice = scene.createObject("VoiceOver");
            auto& sets = voice.addComponent<faunix::DataVo>();
            module = &voice.addComponent<faunix::voiceover_Module_Script>();
            module->dataVo = sets;
            module->MD = md;
            module->loader = scene.createObject("Loader");
            copy = &scene.createObject("vo_korean_3rdgrade").addComponent<faunix::DownloadBundle>();
        }
        e->step();  // the module works out its folders
        // The path can only be asked for after the step above, and the name must be the one later
        // given to LoadDataFile.
        const fs::path stored = module->packFile("vo_korean_3rdgrade");
        fs::create_directories(stored.parent_path());
        engine::files::writeAtomic(stored, pack);
        // Cleared before the routine starts, so that the wait below ends on a value written by
        // this install.
        e->prefs().setInt("labeled", 0);
        state.ResumeTiming();

        copy->startRoutine(copy->LoadDataFile("vo_korean_3rdgrade"));
        int frames = 0;
        // The limit of 100 frames keeps a failed install from looping forever. Any non-zero value
        // ends the wait, but the check after it accepts only 1.
        while (e->prefs().getInt("labeled") == 0 && frames < 100) {
            e->step();
            ++frames;
        }

        state.PauseTiming();
        if (e->prefs().getInt("labeled") != 1) {
            state.SkipWithError("the pack did not install");
            // Leaves by break, not return, so the temporary folder is still removed below.
            break;
        }
        // Overwritten by each iteration, so the report shows the frame count of the last one.
        state.counters["frames"] = frames;
        e.reset();
        state.ResumeTiming();
    }
    fs::remove_all(data);
}
BENCHMARK(BM_InstallStoredPack)->Unit(benchmark::kMillisecond);

}  // namespace
