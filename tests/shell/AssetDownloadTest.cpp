// Asset bundle and tracking dataset downloads against a loopback asset folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "content/ScriptedService.h"
#include "content/VoiceOverScene.h"
#include "platform/core/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Files.h"
#include "platform/ui/Text.h"
#include "shell/DatasetDownloader.h"
#include "shell/DownloadAssets.h"
#include "shell/DownloadAssetsFromServer.h"
#include "shell/MainPath.h"

namespace faunix {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedService;
using testing::TempFolder;

// The smallest description the downloader accepts in these tests. Half of it, as sent in CutOff
// mode, ends before the root element closes and so is no longer well-formed.
constexpr const char* datasetXml =
    R"(<?xml version="1.0"?><FaunixDataset name="NewCards"><Tracking><ImageTarget name="Owl" size="0.06 0.06"/></Tracking></FaunixDataset>)";

// A bundle whose template `asset` builds one child named "Model".
std::vector<std::uint8_t> bundleBytes(const std::string& asset) {
    engine::BundleWriter writer(asset);
    // The model value is "Owl" whatever the asset is called; the "newCard" builder registered in
    // SetUp reads it to name the child.
    writer.addPrefab(asset, "newCard", R"({"model":"Owl"})");
    return writer.bytes();
}

// The asset folder: GET /assets/NAME answers the file set for NAME, or what `mode` says.
struct AssetFolder {
    // HtmlPage and CutOff answer with status 200, so a client that trusts the status alone would
    // store their bodies. A name that was never put gets 404 in every mode.
    enum class Mode { Normal, NotFound, HtmlPage, CutOff };
    // The handler runs on the service's own thread, while put is called from the test.
    std::mutex mutex;
    std::map<std::string, std::string> files;
    Mode mode = Mode::Normal;
    // Declared last so that the members the handler uses exist before the service starts and
    // outlive it when the folder is destroyed.
    ScriptedService service{[this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        // Keeps what follows the last slash, so "/assets/owl" looks up "owl". The lookup is
        // case-sensitive.
        const std::string name = req.path.substr(req.path.rfind('/') + 1);
        const auto found = files.find(name);
        if (mode == Mode::NotFound || found == files.end()) {
            res.status = 404;
            res.set_content("Not found", "text/plain");
        } else if (mode == Mode::HtmlPage) {
            res.set_content("<html><body>Maintenance</body></html>", "text/html");
        } else if (mode == Mode::CutOff) {
            // The reply itself is complete and its length matches the shortened body, so the loss
            // can be noticed only from the content.
            res.set_content(found->second.substr(0, found->second.size() / 2), "application/octet-stream");
        } else {
            res.set_content(found->second, "application/octet-stream");
        }
    }};

    void put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::lock_guard lock(mutex);
        files[name] = std::string(bytes.begin(), bytes.end());
    }
    void put(const std::string& name, const std::string& text) {
        // Leaves the locking to the other overload; taking the mutex here as well would lock it
        // twice on one thread.
        put(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // Ends in a slash because callers append the file name directly.
    std::string base() const { return service.address() + "/assets/"; }
};

class AssetDownloadTest : public ::testing::Test {
protected:
    // The settings go in through the constructor, so a lambda called on the spot fills them while
    // the member is being initialised.
    engine::Engine e{[] {
        engine::EngineSettings s;
        s.webSettleWait = 2.0;
        return s;
    }()};
    TempFolder data{"assets"};
    AssetFolder folder;
    // These pointers are set in SetUp and do not own anything; the objects belong to the engine's
    // scene.
    DownloadAssets* transfer = nullptr;
    DownloadAssetsFromServer* server = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* indicator = nullptr;
    engine::GameObject* holder = nullptr;

    void SetUp() override {
        e.application().platform = engine::Platform::Other;
        // Both paths point into the temporary folder, so stored bundles and datasets never touch
        // real application data.
        e.application().dataPath = data.path.string();
        e.application().persistentDataPath = (data.path / "persistent").string();
        e.service<engine::BundleTemplates>().add("newCard", [](engine::GameObject& root, const engine::Json& d) {
            // The child is created as "Model" and renamed at once from the prefab's data, so a
            // placed copy of any bundle here has a child called "Owl".
            root.createChild("Model").setName(d["model"].asString());
        });
        // The scope lasts to the end of SetUp, so the components below are wired to each other
        // before it closes.
        engine::Engine::BuildScope scope(e);
        engine::GameObject& app = e.activeScene().createObject("Downloads");
        app.addComponent<MainPath>().Linkdownload = folder.base();
        transfer = &app.addComponent<DownloadAssets>();
        server = &app.addComponent<DownloadAssetsFromServer>();
        server->_DownloadAssets = *transfer;
        label = &e.activeScene().createObject("Progress").addComponent<engine::Text>();
        server->_TextProgress = *label;
        indicator = &e.activeScene().createObject("Loading");
        server->loadObjectUI = *indicator;
        holder = &e.activeScene().createObject("CardHolder");
    }

    // Runs frames until the transfer is idle and no web request is open. The step comes before the
    // check, so a request just made gets at least one frame. The frame limit turns a transfer that
    // hangs into a failed expectation instead of an endless test.
    void settle(int frames = 300) {
        for (int i = 0; i < frames; ++i) {
            e.step();
            if (!transfer->IsRunning() && e.web().inFlight() == 0) break;
        }
        // One more frame for work that the last one left to the next.
        e.step();
    }
    // Counts inactive children too, which matters because bundles are placed inactive.
    std::vector<engine::GameObject*> placed() const {
        std::vector<engine::GameObject*> out;
        for (std::size_t i = 0; i < holder->childCount(); ++i) out.push_back(&holder->child(i));
        return out;
    }
    fs::path stored(const std::string& name) const { return DownloadAssets::storedFile(name); }
};

TEST(AssetProgress, TheLabelShowsTheWholePercent) {
    engine::Engine e;
    engine::Engine::BuildScope scope(e);
    auto& server = e.activeScene().createObject("S").addComponent<DownloadAssetsFromServer>();
    auto& text = e.activeScene().createObject("L").addComponent<engine::Text>();
    server._TextProgress = text;
    // The fraction is cut, not rounded: 0.456 gives 45 and 0.999 gives 99, so "100%" appears only
    // when the progress reaches 1.
    for (const auto& [progress, shown] :
         std::vector<std::pair<float, const char*>>{{0.456f, "45%"}, {1.0f, "100%"}, {0.0f, "0%"}, {0.999f, "99%"}}) {
        server.progressbar(progress);
        EXPECT_EQ(text.text, shown) << progress;
    }
}

TEST_F(AssetDownloadTest, ABundleIsStoredAndItsTemplatePlacedInactiveOnceEachTime) {
    folder.put("owl", bundleBytes("Owl"));
    indicator->setActive(true);
    server->GetAssetsFromHost(*holder, "Owl", true);
    // The requested name is lowered for the address and for the placed copy, while the stored file
    // and the template keep "Owl" as written. That is why the folder holds "owl" but stored is
    // asked for "Owl".
    EXPECT_EQ(server->TmpNameFile(), "owl");
    settle();
    ASSERT_EQ(placed().size(), 1u);
    engine::GameObject& copy = *placed()[0];
    EXPECT_EQ(copy.name(), "owl");
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.child(0).name(), "Owl");
    EXPECT_FALSE(indicator->activeSelf());
    EXPECT_EQ(label->text, "100%");
    // Building the bundle a second time gives the same bytes, so it can stand for what was served.
    EXPECT_EQ(engine::files::readAll(stored("Owl")), bundleBytes("Owl"));
    EXPECT_EQ(stored("Owl").parent_path().filename(), "Resources");

    // A second request places one more copy, not two: the listener is subscribed once.
    server->GetAssetsFromHost(*holder, "Owl", true);
    settle();
    EXPECT_EQ(placed().size(), 2u);
}

TEST_F(AssetDownloadTest, ARequestDuringATransferChangesNothing) {
    folder.put("owl", bundleBytes("Owl"));
    engine::GameObject& other = e.activeScene().createObject("OtherHolder");
    server->GetAssetsFromHost(*holder, "Owl", true);
    ASSERT_TRUE(transfer->IsRunning());
    // A text set by hand, so that any reset of the label by the refused request would show.
    label->text = "12%";
    server->GetAssetsFromHost(other, "Fox", false);
    EXPECT_EQ(server->TmpNameFile(), "owl");
    // Had the second request replaced the parent, the running download would have landed in the
    // wrong holder.
    EXPECT_EQ(server->MyParent.get(), holder);
    EXPECT_EQ(label->text, "12%");
    settle();
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_EQ(placed()[0]->name(), "owl");
    EXPECT_EQ(other.childCount(), 0u);
}

TEST_F(AssetDownloadTest, TheStoredCopyServesWithTheServiceDownAndSurvivesBadBodies) {
    folder.put("owl", bundleBytes("Owl"));
    server->GetAssetsFromHost(*holder, "Owl", true);
    settle();
    // The reference copy that the three bad answers below must leave untouched.
    const auto good = engine::files::readAll(stored("Owl"));
    ASSERT_TRUE(good);

    for (const AssetFolder::Mode mode :
         {AssetFolder::Mode::HtmlPage, AssetFolder::Mode::CutOff, AssetFolder::Mode::NotFound}) {
        SCOPED_TRACE(static_cast<int>(mode));
        folder.mode = mode;
        // Cleared for each mode so that the message found below belongs to this attempt.
        e.log().clear();
        // GetAssetsFromHost would read the stored copy and never reach the failing service, so the
        // transfer is started directly.
        transfer->OnDownloadAsset(folder.base() + "owl", "Owl");  // straight at the service
        settle();
        EXPECT_EQ(engine::files::readAll(stored("Owl")), good);
        EXPECT_TRUE(e.log().containsPart("DownloadAssets: Owl"));
        // A download is written beside its target under this suffix; a refused one must not leave
        // it behind.
        EXPECT_FALSE(fs::exists(stored("Owl").string() + ".download"));
    }
    // With the service failing, a request is served from the stored copy.
    const std::size_t before = placed().size();
    // The mode is still NotFound from the last round, so a new copy can come only from the stored
    // file.
    server->GetAssetsFromHost(*holder, "Owl", true);
    EXPECT_EQ(server->pathdonload.rfind("file://", 0), 0u);
    settle();
    EXPECT_EQ(placed().size(), before + 1);

    // A stored copy that does not open counts as missing: the service is asked again.
    ASSERT_TRUE(engine::files::writeAtomic(stored("Owl"), std::string_view("cut")));
    folder.mode = AssetFolder::Mode::Normal;
    server->GetAssetsFromHost(*holder, "Owl", true);
    EXPECT_EQ(server->pathdonload, MainPath::CurrentPath->Linkdownload + "owl");
    settle();
    EXPECT_EQ(engine::files::readAll(stored("Owl")), good);
}

TEST_F(AssetDownloadTest, BadNamesAndAMissingTemplate) {
    // An empty name, the parent folder and both kinds of path separator: none may start a
    // transfer.
    for (const char* name : {"", "..", "a/b", "..\\x"}) {
        server->GetAssetsFromHost(*holder, name, true);
        EXPECT_FALSE(transfer->IsRunning()) << name;
    }
    EXPECT_TRUE(e.log().containsPart("is not a plain file name"));
    // Must come before the download below, which would create the folder.
    EXPECT_FALSE(fs::exists(DownloadAssets::assetFolder()));

    // The download succeeds and the bundle opens, but the lookup of "Fox" finds nothing. The
    // loading indicator must still go away on this path.
    folder.put("fox", bundleBytes("Owl"));  // a bundle without the template "Fox"
    indicator->setActive(true);
    server->GetAssetsFromHost(*holder, "Fox", true);
    settle();
    EXPECT_TRUE(placed().empty());
    EXPECT_FALSE(indicator->activeSelf());
    EXPECT_TRUE(e.log().containsPart("holds no template named Fox"));
}

class DatasetDownloadTest : public AssetDownloadTest {
protected:
    std::vector<std::string> errors, downloaded;
    // The trailing slash is needed because the tests join this with a file name to get the full
    // path. Nothing creates the folder until a test or a download does.
    std::string storage() const { return (data.path / "persistent" / "datasets" / "new").string() + "/"; }
    // The listeners write into the fixture's lists, so a downloader passed here must not outlive
    // the fixture; the tests keep theirs as locals.
    void listen(DatasetDownloader& d) {
        d.OnError.add([this](std::string why) { errors.push_back(std::move(why)); });
        d.OnDownloaded.add([this](std::string path) { downloaded.push_back(std::move(path)); });
    }
    void settleDataset(DatasetDownloader& d) {
        // Watches the dataset downloader, not just the shared transfer, and checks before
        // stepping, so an idle downloader costs only the final frame.
        for (int i = 0; i < 300 && (d.IsRunning() || e.web().inFlight() > 0); ++i) e.step();
        e.step();
    }
};

TEST_F(DatasetDownloadTest, TheDescriptionThenItsDataChainAndAMissingFolderIsCreated) {
    folder.put("NewCards.xml", std::string(datasetXml));
    folder.put("NewCards.dat", std::string("binary tracking data"));
    DatasetDownloader d(*transfer);
    listen(d);
    // Added after listen, so each path is recorded before this handler acts on it. The
    // description's path ends in the XML suffix and starts the data file; the data file's path
    // does not, which ends the chain.
    d.OnDownloaded.add([&](const std::string& path) {
        if (path.ends_with(DatasetDownloader::XML)) d.Download(folder.base(), "NewCards.dat", storage(), true);
    });
    d.Download(folder.base(), "NewCards.xml", storage(), true);
    // Called twice because the second download starts from inside the first one's completion.
    settleDataset(d);
    settleDataset(d);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(downloaded, (std::vector<std::string>{storage() + "NewCards.xml", storage() + "NewCards.dat"}));
    EXPECT_EQ(engine::files::readText(storage() + "NewCards.dat"), "binary tracking data");
    EXPECT_TRUE(e.log().contains("Storage path " + storage() + "NewCards.xml"));
    EXPECT_TRUE(e.log().contains("url path " + folder.base() + "NewCards.xml"));
}

TEST_F(DatasetDownloadTest, AGoodDownloadReplacesTheStoredDatasetAndABadOneKeepsIt) {
    ASSERT_TRUE(fs::create_directories(storage()));
    ASSERT_TRUE(engine::files::writeAtomic(storage() + "NewCards.xml", std::string_view("<old/>")));
    e.destroy(*server);  // the save needs no DownloadAssetsFromServer
    e.step();
    struct Case {
        const char* what;
        AssetFolder::Mode mode;
        std::string body;
        const char* error;  // nullptr: downloaded
    };
    // The failing answers come first, while the old file is still in place; the good one replaces
    // it and so must be last.
    const Case cases[] = {
        {"404", AssetFolder::Mode::NotFound, datasetXml, "HTTP/1.1 404 Not Found"},
        {"an HTML page with 200", AssetFolder::Mode::HtmlPage, datasetXml, "is not a dataset description"},
        {"a cut-off description", AssetFolder::Mode::CutOff, datasetXml, "is not a dataset description"},
        {"a good description", AssetFolder::Mode::Normal, datasetXml, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read again for each case, so the comparison is with what stood there just before this
        // download.
        const std::string before = *engine::files::readText(storage() + "NewCards.xml");
        folder.mode = c.mode;
        folder.put("NewCards.xml", c.body);
        errors.clear();
        downloaded.clear();
        // A new downloader per case starts without listeners; reusing one would record every error
        // twice from the second case on.
        DatasetDownloader d(*transfer);
        listen(d);
        d.Download(folder.base(), "NewCards.xml", storage(), false);
        settleDataset(d);
        EXPECT_FALSE(d.IsRunning());
        if (c.error) {
            ASSERT_EQ(errors.size(), 1u);
            // For the 404 the error carries the status line; for the two answers with status 200
            // it comes from examining the body.
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
            EXPECT_TRUE(downloaded.empty());
            EXPECT_EQ(engine::files::readText(storage() + "NewCards.xml"), before);
        } else {
            EXPECT_TRUE(errors.empty());
            EXPECT_EQ(engine::files::readText(storage() + "NewCards.xml"), std::string(datasetXml));
        }
        EXPECT_FALSE(fs::exists(storage() + "NewCards.xml.download"));
    }
}

TEST_F(DatasetDownloadTest, ANameThatIsNotAPlainFileIsRefused) {
    DatasetDownloader d(*transfer);
    listen(d);
    for (const char* name : {"", "../x.xml", "a/b.dat"}) d.Download(folder.base(), name, storage(), true);
    // No frame has run yet, so the refusals are reported from within Download itself.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_FALSE(d.IsRunning());
    EXPECT_FALSE(fs::exists(storage()));
    // The names are checked before any work: no folder is made and the service sees no request.
    EXPECT_EQ(folder.service.requests(), 0);
}

}  // namespace
}  // namespace faunix
