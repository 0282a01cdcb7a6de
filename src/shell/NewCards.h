#pragma once
// NewCards: the "New cards" control of the main AR scene. One press brings the content service's
// new cards into the app:
//
//   1. the tracking dataset pair: datasetAddress + datasetName + ".xml", then (from the .xml's
//      OnDownloaded) the ".dat", each into a download folder beside the stored pair; when both
//      have arrived they replace the stored pair in the persistent data folder ("Vuforia/"),
//      the data file first. A pair that does not arrive whole leaves the stored one as it was.
//   2. the dataset is loaded (its description and recognition data) and activated beside the
//      datasets already in use: while none was active every card was accepted, so the package's
//      datasets (the copies in the same folder) are activated with it and the cards in use keep
//      working.
//   3. the bundle bundleName (DownloadAssetsFromServer: the stored copy, or the content service)
//      is fetched; its template, the new card's target with its model, is placed under cardHolder
//      and switched on. A card this control placed before is removed then.
//
// When the dataset cannot be had (the service is down, a 404, a body that is not a dataset), the
// error is logged ("NewCards: the dataset NAME could not be downloaded: WHY") and the stored pair,
// if there is one, is used instead; the bundle is fetched either way. The progress panel shows
// from the press: its label goes from "0%" to the bundle's progress, the indicator hides when the
// bundle has been taken apart (or its transfer failed), and the panel hides 3 s after the end.
// A press while the chain runs changes nothing.

#include <memory>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
struct Prefab;
}  // namespace engine

namespace faunix {

class DatasetDownloader;
class DownloadAssetsFromServer;

class NewCards : public engine::Component {
    ENGINE_COMPONENT(NewCards)

public:
    NewCards();
    ~NewCards() override;

    std::string datasetAddress;  // the content service's dataset folder, ending in "/"
    std::string datasetName = "FaunixNew";
    std::string bundleName = "Owl";  // the bundle and its template
    engine::Ref<DownloadAssetsFromServer> server;
    engine::Ref<engine::GameObject> cardHolder;     // where the new card goes
    engine::Ref<engine::GameObject> progressPanel;  // label and indicator; shown while it runs

    // The button's action.
    void Download();
    bool IsRunning() const { return running; }
    // The stored dataset pair's description file.
    std::string storedDataset() const;

    void onDestroy() override;

private:
    std::string datasetFolder() const;
    std::string incomingFolder() const;
    void datasetArrived(const std::string& file);
    void datasetFailed(const std::string& why);
    bool storeArrivedPair();
    void useDataset(const std::string& xml);
    void activateDataset();
    void activateDatasetsInUse(const std::string& except);
    void fetchBundle();
    engine::Routine awaitBundle();
    void bundleArrived(const engine::Prefab* bundles);
    void finish();

    std::unique_ptr<DatasetDownloader> downloader;
    bool running = false;
    bool listening = false;
    bool placedThisTime = false;
    engine::Ref<engine::GameObject> placed;
};

}  // namespace faunix
