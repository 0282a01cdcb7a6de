// New cards: taking apart a downloaded 10 MB asset bundle (the body checked as a bundle, stored
// whole with fsync and rename, its template taken out and placed under the card holder), and one
// frame of a small scene while a bundle transfer runs (allocations counted).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchSupport.h"
#include "MakerServices.h"
#include "app/scenes/CardTarget.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Application.h"
#include "platform/core/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/Web.h"
#include "platform/ui/Text.h"
#include "shell/DownloadAssets.h"
#include "shell/DownloadAssetsFromServer.h"
#include "shell/MainPath.h"

namespace {

namespace fs = std::filesystem;

fs::path benchFolder(const char* tag) {
    fs::path dir = fs::temp_directory_path() / ("faunix-" + std::string(tag) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The scene of a transfer: its paths, the two components, the label, the indicator and a holder.
struct TransferScene {
    engine::Engine e;
    faunix::DownloadAssets* transfer = nullptr;
    faunix::DownloadAssetsFromServer* server = nullptr;
    engine::GameObject* holder = nullptr;

    TransferScene(const fs::path& data, const std::string& assetAddress) {
        e.application().platform = engine::Platform::Other;
        e.application().dataPath = data.string();
        e.application().persistentDataPath = (data / "persistent").string();
        e.service<engine::BundleTemplates>().add(
            cardtarget::cardTargetTemplate, [](engine::GameObject& root, const engine::Json& d) {
                root.addComponent<engine::ImageTarget>().targetName = d["target"].asString();
                root.createChild("Model").createChild(d["model"].asString());
            });
        engine::Engine::BuildScope scope(e);
        engine::GameObject& downloads = e.activeScene().createObject("Downloads");
        downloads.addComponent<faunix::MainPath>().Linkdownload = assetAddress;
        transfer = &downloads.addComponent<faunix::DownloadAssets>();
        server = &downloads.addComponent<faunix::DownloadAssetsFromServer>();
        server->_DownloadAssets = *transfer;
        server->_TextProgress = e.activeScene().createObject("Label").addComponent<engine::Text>();
        server->loadObjectUI = e.activeScene().createObject("Indicator");
        holder = &e.activeScene().createObject("ImageTargets");
    }
};

void BM_TakeApartDownloaded10MBBundle(benchmark::State& state) {
    const fs::path data = benchFolder("downloadbench");
    TransferScene s(data, "http://127.0.0.1:9/assetbundles/");
    s.e.runFrames(2);
    engine::BundleWriter writer("Owl");
    writer.addBytes("OwlModel", std::vector<std::uint8_t>(10u << 20, 0x5A));  // the model's data
    writer.addPrefab("Owl", cardtarget::cardTargetTemplate, R"({"target":"Owl","model":"Owl"})");
    const std::vector<std::uint8_t> bytes = writer.bytes();
    const std::string stored = faunix::DownloadAssets::storedFile("Owl");
    const std::string downloaded = stored + ".download";
    fs::create_directories(fs::path(stored).parent_path());
    s.e.log().setCapacity(100);
    for (auto _ : state) {
        state.PauseTiming();
        // The transfer's part: the body streamed into its temporary file, not yet synced (the
        // fsync is part of storing it).
        {
            std::ofstream body(downloaded, std::ios::binary | std::ios::trunc);
            body.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!body) state.SkipWithError("cannot write the body");
        }
        state.ResumeTiming();
        std::optional<engine::Prefab> prefab;
        if (!s.transfer->takeApart(downloaded, stored, "Owl", prefab) || !prefab)
            state.SkipWithError("not taken apart");
        s.server->GetAssetsFromHost(*s.holder, "Owl", true);  // names the copy; the stored one serves
        s.server->FinishDownload(stored, 1, &*prefab);
        state.PauseTiming();
        s.e.runFrames(1);
        for (std::size_t i = s.holder->childCount(); i-- > 0;) s.e.destroy(s.holder->child(i));
        s.e.runFrames(60);  // the started transfer of the stored copy ends
        state.ResumeTiming();
    }
    state.counters["bundle_MB"] = static_cast<double>(bytes.size()) / 1e6;
    fs::remove_all(data);
}
BENCHMARK(BM_TakeApartDownloaded10MBBundle)->Unit(benchmark::kMillisecond)->Iterations(30);

// A frame while the asset folder holds its answer back: the transfer's routine, the progress label
// and the web poll run every frame.
void BM_FrameWhileATransferRuns(benchmark::State& state) {
    const fs::path data = benchFolder("transferbench");
    faunix::MakerServices services;
    if (services.start(data / "storage").empty()) {
        state.SkipWithError("cannot start the services");
        return;
    }
    services.setContentMode(faunix::MakerServices::ContentMode::NeverAnswer);
    {
        TransferScene s(data, services.assetFolderAddress());
        s.e.web().setTimeout(1e9);
        s.e.log().setCapacity(100);
        s.e.runFrames(2);
        s.server->GetAssetsFromHost(*s.holder, "Owl", true);
        s.e.runFrames(30);
        if (!s.transfer->IsRunning()) state.SkipWithError("the transfer is not running");
        const long long before = bench::allocationCount();
        for (auto _ : state) s.e.step();
        state.counters["allocs/frame"] =
            static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
        if (!s.transfer->IsRunning()) state.SkipWithError("the transfer ended");
    }
    services.stop();
    fs::remove_all(data);
}
BENCHMARK(BM_FrameWhileATransferRuns)->Unit(benchmark::kMicrosecond);

}  // namespace
