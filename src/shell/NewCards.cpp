/*
 * Runs one chain at a time: the .xml, the .dat, activation of the dataset, then the bundle whose
 * template becomes the new card. The downloader's events drive the first half, and both
 * datasetArrived and datasetFailed lead on to fetchBundle, so a dataset problem does not cost the
 * card. Download sets running and finish clears it; placedThisTime tells awaitBundle whether the
 * transfer's event came. Listeners are added once and stay subscribed between presses.
 */
#include "shell/NewCards.h"

#include <filesystem>
#include <system_error>

#include "platform/ar/CameraTracker.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "shell/DatasetDownloader.h"
#include "shell/DownloadAssets.h"
#include "shell/DownloadAssetsFromServer.h"

namespace faunix {

ENGINE_ACTIONS(NewCards, Download)

namespace fs = std::filesystem;

namespace {
constexpr float hidePanelAfter = 3.0f;
}

// Defined here because the header only forward-declares DatasetDownloader, and the unique_ptr
// member needs the complete type to delete it.
NewCards::NewCards() = default;
NewCards::~NewCards() = default;

std::string NewCards::datasetFolder() const { return engine().application().persistentDataPath + "/Vuforia/"; }
std::string NewCards::incomingFolder() const { return datasetFolder() + "incoming/"; }
std::string NewCards::storedDataset() const { return datasetFolder() + datasetName + DatasetDownloader::XML; }

void NewCards::Download() {
    if (running) return;
    DownloadAssetsFromServer& assets = server.require();
    // Checked before running is set, so a refused name does not block the next press.
    if (!DownloadAssets::isPlainFileName(datasetName)) {
        log().warning("NewCards: '" + datasetName + "' is not a plain dataset name; nothing fetched");
        return;
    }
    running = true;
    placedThisTime = false;
    // A hide still pending from the previous run would otherwise close the panel in the middle of
    // this one.
    cancelInvoke("hideProgress");
    if (progressPanel) progressPanel->setActive(true);
    if (assets.loadObjectUI) assets.loadObjectUI->setActive(true);
    assets.progressbar(0);
    if (!downloader) {
        downloader = std::make_unique<DatasetDownloader>(*this);
        downloader->OnDownloaded.add(*this, [this](const std::string& file) { datasetArrived(file); });
        downloader->OnError.add(*this, [this](const std::string& why) { datasetFailed(why); });
    }
    downloader->Download(datasetAddress, datasetName + DatasetDownloader::XML, incomingFolder(), true);
}

void NewCards::datasetArrived(const std::string& file) {
    // One handler serves both files: the .xml asks for the .dat, and whatever arrives without the
    // .xml ending completes the pair.
    if (file.ends_with(DatasetDownloader::XML)) {
        downloader->Download(datasetAddress, datasetName + DatasetDownloader::DAT, incomingFolder(), true);
        return;
    }
    if (storeArrivedPair()) activateDataset();
    fetchBundle();
}

// Both files arrived: the pair is loaded from the download folder first, so only a pair the
// tracker takes replaces the stored one (and it stays loaded).
bool NewCards::storeArrivedPair() {
    const std::string xml = incomingFolder() + datasetName + DatasetDownloader::XML;
    const std::string dat = incomingFolder() + datasetName + DatasetDownloader::DAT;
    std::string error;
    bool stored = engine().service<engine::CameraTracker>().loadDataset(xml, &error);
    // The data file is copied first, and a failed copy skips the second one, so the stored .xml is
    // not replaced unless its new .dat is already in place.
    if (!stored) {
        log().warning("NewCards: the dataset " + datasetName + " could not be downloaded: " + error);
    } else if (!engine::files::copyWhole(dat, datasetFolder() + datasetName + DatasetDownloader::DAT, &error) ||
               !engine::files::copyWhole(xml, storedDataset(), &error)) {
        log().warning("NewCards: the dataset " + datasetName + " could not be stored: " + error);
        stored = false;
    }
    std::error_code ec;
    fs::remove_all(incomingFolder(), ec);
    return stored;
}

void NewCards::datasetFailed(const std::string& why) {
    log().warning("NewCards: the dataset " + datasetName + " could not be downloaded: " + why);
    std::error_code ec;
    // Also clears an .xml that had arrived before its .dat failed.
    fs::remove_all(incomingFolder(), ec);
    if (fs::is_regular_file(storedDataset(), ec)) {
        log().info("NewCards: the stored dataset " + datasetName + " is used");
        useDataset(storedDataset());
    }
    fetchBundle();
}

void NewCards::useDataset(const std::string& xml) {
    std::string error;
    if (!engine().service<engine::CameraTracker>().loadDataset(xml, &error)) {
        log().warning("NewCards: the dataset " + datasetName + " cannot be loaded: " + error);
        return;
    }
    activateDataset();
}

void NewCards::activateDataset() {
    // Must come before the new dataset is activated: the call returns at once when any dataset is
    // active, so in the reverse order the package's cards would stay off.
    activateDatasetsInUse(datasetName);
    engine().service<engine::ImageTargetTracker>().activateDataset(datasetName);
    log().info("NewCards: the dataset " + datasetName + " is active");
}

// While no dataset is active the tracker accepts every card; activating only the new one would
// stop the package's cards. They are activated with it (loaded from their copies when needed).
void NewCards::activateDatasetsInUse(const std::string& except) {
    engine::ImageTargetTracker& tracker = engine().service<engine::ImageTargetTracker>();
    if (!tracker.activeDatasets().empty()) return;
    std::error_code ec;
    // With the error_code, a missing folder gives an empty loop rather than an exception.
    for (const auto& entry : fs::directory_iterator(datasetFolder(), ec)) {
        // Skips the .dat files and the incoming folder as well as the new dataset, which the
        // caller activates itself.
        if (entry.path().extension() != DatasetDownloader::XML || entry.path().stem() == except) continue;
        const std::string name = entry.path().stem().string();
        bool loaded = false;
        for (const engine::Dataset& d : tracker.datasets()) loaded = loaded || d.name == name;
        if (!loaded) {
            std::string error;
            std::optional<engine::Dataset> dataset = engine::Dataset::loadXmlFile(entry.path(), &error);
            if (!dataset) {
                log().warning("NewCards: " + entry.path().filename().string() + " is not read: " + error);
                continue;
            }
            tracker.loadDataset(std::move(*dataset));
        }
        tracker.activateDataset(name);
    }
    // Catches datasets the tracker has loaded but that have no .xml in this folder.
    for (const engine::Dataset& d : tracker.datasets())
        if (d.name != except && !tracker.isDatasetActive(d.name)) tracker.activateDataset(d.name);
}

void NewCards::fetchBundle() {
    DownloadAssetsFromServer& assets = server.require();
    DownloadAssets& transfer = assets._DownloadAssets.require();
    // On the first run this call also subscribes the server's listener, which has to come ahead of
    // the one added below.
    assets.GetAssetsFromHost(cardHolder, bundleName, true);
    if (!listening) {
        // After the server's own listener, which places the copy.
        transfer.DownloadAssetRunning.add(
            *this, [this](const std::string&, float, const engine::Prefab* bundles) { bundleArrived(bundles); });
        listening = true;
    }
    // A refused bundle name starts no transfer, so the chain ends here and the control is free
    // again.
    if (!transfer.IsRunning()) {
        log().warning("NewCards: the bundle " + bundleName + " was not requested");
        finish();
        return;
    }
    startRoutine(awaitBundle(), "awaitBundle");
}

// The transfer raises its event in the step that ends it; one frame later it is over either way.
engine::Routine NewCards::awaitBundle() {
    DownloadAssets& transfer = server.require()._DownloadAssets.require();
    co_await engine::whileTrue([&transfer] { return transfer.IsRunning(); });
    co_await engine::nextFrame();
    if (!running) co_return;
    // No event came, so FinishDownload did not run and the indicator has to be hidden here.
    if (!placedThisTime) {
        log().warning("NewCards: the bundle " + bundleName + " could not be fetched");
        if (server->loadObjectUI) server->loadObjectUI->setActive(false);
    }
    finish();
}

void NewCards::bundleArrived(const engine::Prefab* bundles) {
    // The listener outlives the run, so transfers requested by others arrive here too and are
    // ignored while this chain is idle.
    if (!running) return;
    // Set before the checks because it records that the event came, not that a card was placed; an
    // empty bundle is then not reported a second time as a failed fetch.
    placedThisTime = true;
    if (!bundles || !cardHolder) {
        log().warning("NewCards: the bundle " + bundleName + " holds no card");
        return;
    }
    // The server's listener has just placed the copy: the last child of that name.
    engine::GameObject* copy = nullptr;
    // Searches from the end because a card from an earlier run can bear the same name: with
    // children "owl", "tree", "owl" it starts at index 2 and takes the new one. An empty holder
    // skips the loop.
    for (std::size_t i = cardHolder->childCount(); i-- > 0 && !copy;)
        if (cardHolder->child(i).name() == server->TmpNameFile()) copy = &cardHolder->child(i);
    if (!copy) return;
    // The old card goes only once its replacement is found, so a failed fetch leaves it on show.
    if (placed && placed.get() != copy) engine().destroy(*placed);
    placed = *copy;
    copy->setActive(true);
    log().info("NewCards: the card " + bundleName + " is placed");
}

void NewCards::finish() {
    running = false;
    // As running is already false, a press within these 3 s is accepted, and Download then cancels
    // this hide.
    invoke("hideProgress", hidePanelAfter, [this] {
        if (progressPanel) progressPanel->setActive(false);
    });
}

// The downloader's listeners capture this, so it is dropped while the component still exists.
void NewCards::onDestroy() { downloader.reset(); }

}  // namespace faunix
