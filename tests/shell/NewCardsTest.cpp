// The "New cards" control against the loopback content service: the dataset pair, then the bundle.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MakerServices.h"
#include "TempFolder.h"
#include "app/scenes/CardTarget.h"
#include "cards/NewCardContent.h"
#include "platform/ar/CameraTracker.h"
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
#include "shell/NewCards.h"

namespace faunix {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The service's storage with the new cards, made once for the suite (the card's features take a while).
const fs::path& contentStorage() {
    // A function-local static is initialised on the first call and kept until the program ends, so
    // the folder outlives each test that copies from it. A failure to write the content is
    // recorded with EXPECT, which lets the lambda go on and return the folder.
    static const std::unique_ptr<TempFolder> folder = [] {
        auto made = std::make_unique<TempFolder>("newcards-content");
        std::string error;
        EXPECT_TRUE(cards::writeNewCardContent(made->path, &error)) << error;
        return made;
    }();
    return folder->path;
}

// The smallest description the tests need: it names "Lion" as its one target, so "Owl" can come
// from nowhere but the downloaded set.
constexpr const char* packageXml =
    R"(<?xml version="1.0"?><FaunixDataset name="Faunix"><Tracking><ImageTarget name="Lion"/></Tracking></FaunixDataset>)";

// Wires a NewCards control to a content service on this machine. SetUp copies the shared content,
// starts the service on the copy, and builds the download components, the progress panel and a
// holder with the package's card. A test chooses how the service behaves, calls press, and then
// looks at the stored files, the active datasets, the objects under the holder and the log.
class NewCardsTest : public ::testing::Test {
protected:
    // The settings are made in a lambda because the engine takes them at construction, before
    // SetUp runs.
    engine::Engine e{[] {
        engine::EngineSettings s;
        s.webSettleWait = 2.0;
        return s;
    }()};
    TempFolder data{"newcards"};
    TempFolder storage{"newcards-storage"};
    // Declared after the folders, so it is destroyed before them and the service does not outlive
    // the storage it serves.
    MakerServices services;
    NewCards* cards = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* indicator = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* holder = nullptr;

    fs::path vuforia() const { return data.path / "persistent" / "Vuforia"; }

    void SetUp() override {
        // Each test works on its own copy, so the storage shared by the suite stays as it was
        // written.
        fs::copy(contentStorage(), storage.path, fs::copy_options::recursive);
        const std::string address = services.start(storage.path);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // service address.
        ASSERT_FALSE(address.empty());
        e.application().platform = engine::Platform::Other;
        e.application().dataPath = data.path.string();
        e.application().persistentDataPath = (data.path / "persistent").string();
        // The package's copy of its dataset, as the startup scenes leave it.
        fs::create_directories(vuforia());
        ASSERT_TRUE(engine::files::writeAtomic(vuforia() / "Faunix.xml", std::string_view(packageXml)));
        // The card as a bare target: the scenes' template needs the whole catalogue.
        e.service<engine::BundleTemplates>().add(
            cardtarget::cardTargetTemplate, [](engine::GameObject& root, const engine::Json& d) {
                // The bundle's description supplies both names: "target" is what the tracker
                // recognises, and "model" becomes the name of the child object.
                root.addComponent<engine::ImageTarget>().targetName = d["target"].asString();
                root.createChild(d["model"].asString());
            });

        engine::Engine::BuildScope scope(e);
        engine::GameObject& downloads = e.activeScene().createObject("Downloads");
        // Bundles and datasets come from two different folders of the service: this address is for
        // the bundle, and datasetAddress below is for the pair.
        downloads.addComponent<MainPath>().Linkdownload = services.assetFolderAddress();
        auto& transfer = downloads.addComponent<DownloadAssets>();
        auto& server = downloads.addComponent<DownloadAssetsFromServer>();
        server._DownloadAssets = transfer;
        panel = &e.activeScene().createObject("Progress");
        label = &panel->createChild("Label").addComponent<engine::Text>();
        indicator = &panel->createChild("Indicator");
        server._TextProgress = *label;
        server.loadObjectUI = *indicator;
        // Both start hidden, so finding the panel active after a press shows that the run opened
        // it.
        panel->setActive(false);
        indicator->setActive(false);
        holder = &e.activeScene().createObject("ImageTargets");
        holder->createChild("Lion").addComponent<engine::ImageTarget>().targetName = "Lion";
        cards = &downloads.addComponent<NewCards>();
        cards->datasetAddress = services.datasetFolderAddress();
        cards->server = server;
        cards->cardHolder = *holder;
        cards->progressPanel = *panel;
    }

    // Starts a download and steps the engine until the control is idle, for at most 600 frames, so
    // a run that never ends fails the check instead of hanging the suite. The function returns
    // void because the ASSERT macros require it.
    void press() {
        e.step();
        cards->Download();
        for (int i = 0; i < 600 && cards->IsRunning(); ++i) e.step();
        ASSERT_FALSE(cards->IsRunning());
    }
    // The copies of the new card under the holder (beside the package's "Lion").
    std::vector<engine::GameObject*> placed() const {
        // The placed object is called "owl" in lower case, while the target it carries is "Owl";
        // the comparison is exact, so the two must not be mixed up.
        std::vector<engine::GameObject*> out;
        for (std::size_t i = 0; i < holder->childCount(); ++i)
            if (holder->child(i).name() == "owl") out.push_back(&holder->child(i));
        return out;
    }
    // Whether a sighting of the card reaches its target.
    bool cardShows(const std::string& target) {
        bool found = false;
        // Listens on the targets registered under this name, then reports a sighting and lets a
        // frame pass before the answer is read.
        e.service<engine::ImageTargetTracker>().forEachTarget(
            target, [&](engine::ImageTarget& t) { t.onTargetFound.add([&found] { found = true; }); });
        e.service<engine::ImageTargetTracker>().report(target, true);
        e.step();
        return found;
    }
};

TEST_F(NewCardsTest, TheDatasetPairThenTheBundleBringTheCardBesideThePackageCards) {
    press();
    const auto pair = std::vector{vuforia() / "FaunixNew.xml", vuforia() / "FaunixNew.dat"};
    // Compares the whole contents with the service's own files, so a shortened or altered copy
    // would fail.
    EXPECT_EQ(engine::files::readAll(pair[0]), engine::files::readAll(storage.path / "datasets" / "FaunixNew.xml"));
    EXPECT_EQ(engine::files::readAll(pair[1]), engine::files::readAll(storage.path / "datasets" / "FaunixNew.dat"));
    EXPECT_FALSE(fs::exists(vuforia() / "incoming"));
    engine::ImageTargetTracker& tracker = e.service<engine::ImageTargetTracker>();
    EXPECT_TRUE(tracker.isDatasetActive("FaunixNew"));
    EXPECT_TRUE(tracker.isDatasetActive("Faunix"));                           // the cards in use are still recognised
    EXPECT_TRUE(e.service<engine::CameraTracker>().hasDataset("FaunixNew"));  // the camera looks for it too

    // Has to be an ASSERT, because the next line takes the first element and the list may be
    // empty.
    ASSERT_EQ(placed().size(), 1u);
    engine::GameObject& card = *placed()[0];
    EXPECT_EQ(card.name(), "owl");
    EXPECT_TRUE(card.activeSelf());
    EXPECT_EQ(label->text, "100%");
    EXPECT_FALSE(indicator->activeSelf());
    // The panel outlasts the indicator: it still shows the final "100%" here and is hidden later
    // in this test.
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(cardShows("Owl"));
    EXPECT_TRUE(cardShows("Lion"));

    // A second press brings the card again: it replaces the first copy.
    press();
    // One more frame passes before the count, which the first press did not need as there was no
    // earlier copy to replace.
    e.step();
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_NE(placed()[0], &card);
    EXPECT_TRUE(placed()[0]->activeSelf());
    // The panel goes a few seconds after the end.
    for (int i = 0; i < 240; ++i) e.step();
    EXPECT_FALSE(panel->activeSelf());
}

// Whatever goes wrong with the service, the stored pair is kept and used, and the stored bundle
// places the card.
TEST_F(NewCardsTest, ABadServiceKeepsTheStoredPairAndTheStoredBundlePlacesTheCard) {
    // This first press meets a working service and stores the pair and the bundle that the failing
    // rounds below fall back on.
    press();
    const auto xml = engine::files::readAll(vuforia() / "FaunixNew.xml");
    const auto dat = engine::files::readAll(vuforia() / "FaunixNew.dat");
    // Without this check two missing files would compare as equal further down, and the test would
    // pass with nothing stored.
    ASSERT_TRUE(xml && dat);
    // One way for the service to fail, with a label for the trace and the piece of log text that
    // tells this failure from the others.
    struct Case {
        const char* what;
        MakerServices::ContentMode mode;
        const char* logged;
    };
    // The order matters: the silent service comes last because its round changes the web timeouts
    // and does not set them back. The HTML page arrives with a success status, so it has to be
    // turned down by its content.
    const Case cases[] = {
        {"404", MakerServices::ContentMode::NotFound, "404"},
        {"HTML page with 200", MakerServices::ContentMode::HtmlPage, "not a dataset description"},
        {"cut-off body", MakerServices::ContentMode::CutOff, "could not be downloaded"},
        {"no answer", MakerServices::ContentMode::NeverAnswer, "Request timeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.setContentMode(c.mode);
        if (c.mode == MakerServices::ContentMode::NeverAnswer) {
            // The shorter timeout lets the wait for an answer end within the frames that press
            // allows.
            e.web().setTimeout(0.5);
            e.web().setSettleWait(0);
        }
        // Emptied in each round, so the messages found below belong to this press and not to an
        // earlier case.
        e.log().clear();
        press();
        EXPECT_TRUE(e.log().containsPart("NewCards: the dataset FaunixNew could not be downloaded"));
        EXPECT_TRUE(e.log().containsPart(c.logged));
        EXPECT_TRUE(e.log().containsPart("NewCards: the stored dataset FaunixNew is used"));
        // The bytes must equal those stored by the first press, so a failed download may not leave
        // part of itself in their place.
        EXPECT_EQ(engine::files::readAll(vuforia() / "FaunixNew.xml"), xml);
        EXPECT_EQ(engine::files::readAll(vuforia() / "FaunixNew.dat"), dat);
        EXPECT_TRUE(e.service<engine::ImageTargetTracker>().isDatasetActive("FaunixNew"));
        e.step();
        // Still exactly one card: the copy made from the stored bundle takes the place of the
        // previous one and is not added to it.
        ASSERT_EQ(placed().size(), 1u);
        EXPECT_TRUE(placed()[0]->activeSelf());
        EXPECT_FALSE(indicator->activeSelf());
    }
}

// Without a stored pair or bundle the failure is logged and the indicator goes; nothing is placed.
TEST_F(NewCardsTest, WithNothingStoredAFailedServiceLeavesNoCard) {
    // Set before the first press, so this test's new folders have never received a pair or a
    // bundle.
    services.setContentMode(MakerServices::ContentMode::NotFound);
    press();
    EXPECT_TRUE(e.log().containsPart("NewCards: the dataset FaunixNew could not be downloaded: HTTP/1.1 404"));
    // The bundle has a message of its own, which shows that it is still tried after the dataset
    // has failed.
    EXPECT_TRUE(e.log().containsPart("NewCards: the bundle Owl could not be fetched"));
    EXPECT_FALSE(fs::exists(vuforia() / "FaunixNew.xml"));
    EXPECT_FALSE(e.service<engine::ImageTargetTracker>().isDatasetActive("FaunixNew"));
    EXPECT_TRUE(placed().empty());
    EXPECT_FALSE(indicator->activeSelf());
}

// A dataset name that reaches out of the folder is refused before anything is read or fetched.
TEST_F(NewCardsTest, ADatasetNameThatIsNotAPlainNameIsRefused) {
    // The file lies one level above the Vuforia folder, exactly where "../x" would lead. The
    // refusal therefore has to come from the name and not from a missing file.
    ASSERT_TRUE(engine::files::writeAtomic(data.path / "persistent" / "x.xml", std::string_view(packageXml)));
    // Three kinds of bad name: one that climbs out of the folder, an empty one, and one that
    // points into a subfolder.
    for (const char* name : {"../x", "", "a/b"}) {
        SCOPED_TRACE(name);
        cards->datasetName = name;
        e.log().clear();
        cards->Download();
        // Checked right after the call, with no frame in between, because the name must be refused
        // before a run begins.
        EXPECT_FALSE(cards->IsRunning());
        EXPECT_TRUE(e.log().containsPart("is not a plain dataset name"));
        // A frame passes so that work started in spite of the refusal would have a chance to show.
        // The dataset list must be quite empty, without even the package's own set.
        e.step();
        EXPECT_TRUE(e.service<engine::ImageTargetTracker>().datasets().empty());
        EXPECT_TRUE(placed().empty());
    }
}

// The loopback asset folder answers the platform folders and plain names alike.
TEST_F(NewCardsTest, TheAssetFolderServesEveryPlatformFolder) {
    // The empty prefix asks for the plain name directly in the asset folder.
    for (const char* folder : {"ios/", "android/", ""}) {
        SCOPED_TRACE(folder);
        auto request = e.web().get(services.assetFolderAddress() + folder + "owl");
        // Waits for at most 100 frames; a request that is still open then fails the check below.
        for (int i = 0; i < 100 && !request->isDone(); ++i) e.step();
        ASSERT_TRUE(request->succeeded()) << request->error();
        // A success status alone is not enough: the body must also load as a bundle.
        EXPECT_TRUE(engine::AssetBundle::loadFromMemory(request->data()));
    }
    // %2F is an encoded slash, so the path decodes to ios/../../datasets/FaunixNew.xml, which
    // climbs out of the asset folder. The service does store a dataset of that name, yet this
    // request has to fail.
    auto outside = e.web().get(services.assetFolderAddress() + "ios/..%2F..%2Fdatasets%2FFaunixNew.xml");
    for (int i = 0; i < 100 && !outside->isDone(); ++i) e.step();
    EXPECT_FALSE(outside->succeeded());
}

}  // namespace
}  // namespace faunix
