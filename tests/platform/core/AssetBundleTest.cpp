/*
 * Takes asset bundles from BundleWriter through bytes, file or download to AssetBundle, and checks
 * what comes out and what is refused. Good input comes from sampleBundle; damaged input is put
 * together by assemble or made by cutting and overwriting good bytes. A load yields an
 * AssetBundleLoad that is true on success and otherwise carries the reason. Failures come at two
 * stages: a broken layout stops the whole load, while a wrong name, a wrong kind or undecodable
 * media shows only when that asset is asked for. Prefabs also need their template, which the
 * fixture registers, when they are loaded.
 */
#include "platform/core/AssetBundle.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "platform/io/Web.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> toBytes(std::string_view text) { return {text.begin(), text.end()}; }

// A bundle file put together by hand, for the damaged ones.
std::vector<std::uint8_t> assemble(std::string_view manifest, std::string_view data,
                                   std::string_view magic = "FAUNIXBUNDLE 1\n") {
    // The layout is a magic line, the manifest's length in decimal on its own line, the manifest,
    // then the data. A manifest of {} gives "FAUNIXBUNDLE 1", "2", "{}". The length written here
    // is always right, so cases with a wrong one are spelled out through toBytes instead.
    std::string file(magic);
    file += std::to_string(manifest.size()) + "\n";
    file += manifest;
    file += data;
    return toBytes(file);
}

// The sides differ, 4 by 3, so swapping width and height would show. The name given here is not
// the one a loaded texture has: that is the name of its bundle entry.
Texture checkerTexture() {
    Texture texture(4, 3, "ignored");
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) texture.setPixel(x, y, (x + y) % 2 ? 0xFF8000FFu : 0x00000080u);
    return texture;
}

// Builds the animal from the prefab's data: a child per part, named after it.
void buildAnimal(GameObject& root, const Json& data) {
    // A prefab without a tag gets "Untagged". The children are made in the order of the parts
    // list, which lets a test address them by index.
    root.setTag(data["tag"].asString("Untagged"));
    for (std::size_t i = 0; i < data["parts"].size(); ++i) root.createChild(data["parts"][i].asString());
}

BundleWriter sampleBundle() {
    BundleWriter writer("animals");
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns a writer.
    EXPECT_TRUE(writer.addText("ant_description", "Ants carry twenty times their weight."));
    // A zero byte, a 255 and both line-end characters: bytes that handling as text could cut off
    // or change.
    EXPECT_TRUE(writer.addBytes("raw", std::vector<std::uint8_t>{0, 255, 10, 13}));
    EXPECT_TRUE(writer.addTexture("ant_card", checkerTexture()));
    EXPECT_TRUE(writer.addAudioClip("ant_sound", *AudioClip::tone("x", 0.05f, 440, 8000)));
    EXPECT_TRUE(writer.addPrefab("Ant", "Animal", R"({"tag":"Animal","parts":["Head","Thorax","Abdomen"]})"));
    return writer;
}

class AssetBundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id keep tests that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() /
            ("faunix-bundle-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
        // Process ids are reused, so a directory left by a run that was broken off may already
        // have this name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // This is the template name that the "Ant" prefab of sampleBundle asks for.
        templates.add("Animal", buildAnimal);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    BundleTemplates templates;
};

TEST_F(AssetBundleTest, RoundTripOfTextTextureAudioAndPrefab) {
    std::string error;
    ASSERT_TRUE(sampleBundle().writeFile(dir / "animals.bundle", &error)) << error;
    AssetBundleLoad load = AssetBundle::loadFromFile(dir / "animals.bundle");
    ASSERT_TRUE(load) << load.error;
    const AssetBundle& bundle = *load.bundle;

    EXPECT_EQ(bundle.name(), "animals");
    // The names come back in the order they were added, whatever their kind.
    EXPECT_EQ(bundle.assetNames(),
              (std::vector<std::string>{"ant_description", "raw", "ant_card", "ant_sound", "Ant"}));
    EXPECT_EQ(bundle.kindOf("ant_card"), AssetKind::Texture);
    EXPECT_EQ(bundle.kindOf("nothing"), std::nullopt);

    EXPECT_EQ(bundle.loadText("ant_description"), "Ants carry twenty times their weight.");
    EXPECT_EQ(bundle.loadBytes("raw"), (std::vector<std::uint8_t>{0, 255, 10, 13}));

    auto texture = bundle.loadTexture("ant_card", &error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->name(), "ant_card");
    // Every pixel must be the same, so the form in which a texture is stored may not lose
    // anything.
    EXPECT_EQ(texture->rgba(), checkerTexture().rgba());
    auto sprite = bundle.loadSprite("ant_card");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->height(), 3);

    auto clip = bundle.loadAudioClip("ant_sound", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "ant_sound");
    EXPECT_EQ(clip->frequency(), 8000);
    // 0.05 seconds at 8000 samples a second is about 400 frames; the count is compared with a clip
    // made in the same way, so rounding does not matter.
    EXPECT_EQ(clip->sampleFrames(), AudioClip::tone("x", 0.05f, 440, 8000)->sampleFrames());

    EXPECT_EQ(bundle.prefabTemplate("Ant"), "Animal");
    // The template name and the data can be read without any template being registered.
    EXPECT_EQ(bundle.prefabData("Ant")["parts"].size(), 3u);
}

TEST_F(AssetBundleTest, APrefabBuildsFromItsDataAndOutlivesTheBundle) {
    std::optional<Prefab> prefab;
    {
        // The bundle lives only in this block. The prefab is built after it, so it must hold its
        // own data and builder.
        AssetBundleLoad load = AssetBundle::loadFromMemory(sampleBundle().bytes());
        ASSERT_TRUE(load) << load.error;
        prefab = load.bundle->loadPrefab("Ant", templates);
    }
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->name, "Ant");

    Engine e;
    GameObject& ant = e.instantiate(*prefab);
    EXPECT_EQ(ant.tag(), "Animal");
    ASSERT_EQ(ant.childCount(), 3u);
    EXPECT_EQ(ant.child(0).name(), "Head");
    EXPECT_EQ(ant.child(2).name(), "Abdomen");
}

TEST_F(AssetBundleTest, ADeferredClipOfABundleFileDecodesAfterTheBundleAndTheFileHaveGone) {
    std::string error;
    ASSERT_TRUE(sampleBundle().writeFile(dir / "animals.bundle", &error)) << error;
    std::shared_ptr<AudioClip> clip;
    {
        AssetBundleLoad load = AssetBundle::loadFromFile(dir / "animals.bundle");
        ASSERT_TRUE(load) << load.error;
        // Deferred means the clip is handed out before its samples are decoded; decode has to be
        // called before they are read.
        clip = load.bundle->loadDeferredAudioClip("ant_sound", &error);
        ASSERT_TRUE(clip) << error;
        // Handing out the clip must not use up the bundle's source: another asset can still be
        // read after it.
        EXPECT_EQ(load.bundle->loadText("ant_description"), "Ants carry twenty times their weight.");
    }
    // The file is replaced (as a new download is) and then removed: the clip still has its bytes.
    ASSERT_TRUE(files::writeAtomic(dir / "animals.bundle", std::string_view("not a bundle")));
    fs::remove(dir / "animals.bundle");
    // Still undecoded with the file gone, so the decode below can only work from bytes the clip
    // kept for itself.
    EXPECT_FALSE(clip->decoded());
    // One 16-bit step is about 1/32768, or 0.00003, so the tolerance of 0.0001 below allows for
    // roughly three steps of rounding.
    const std::vector<float> expected = AudioClip::tone("x", 0.05f, 440, 8000)->samples();  // stored as 16 bits
    ASSERT_TRUE(clip->decode(&error)) << error;
    ASSERT_EQ(clip->samples().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(clip->samples()[i], expected[i], 1e-4f) << i;
}

TEST_F(AssetBundleTest, AssetsOfAnotherKindOrAMissingTemplateAreErrors) {
    AssetBundleLoad load = AssetBundle::loadFromMemory(sampleBundle().bytes());
    ASSERT_TRUE(load) << load.error;
    const AssetBundle& bundle = *load.bundle;
    // The loaders return optionals or pointers; each lambda reduces its result to "got something",
    // so that one loop can check them all.
    struct Case {
        const char* what;
        std::function<bool(std::string*)> loads;
        const char* error;
    };
    // A set with no templates: the prefab "Ant" is fine in itself, and only the lookup of Animal
    // can fail.
    BundleTemplates none;
    const Case cases[] = {
        {"missing", [&](std::string* e) { return bundle.loadText("nothing", e).has_value(); }, "No asset nothing"},
        {"text as texture", [&](std::string* e) { return bundle.loadTexture("raw", e) != nullptr; },
         "is of type text, not texture"},
        {"texture as clip", [&](std::string* e) { return bundle.loadAudioClip("ant_card", e) != nullptr; },
         "not audio"},
        {"prefab as text", [&](std::string* e) { return bundle.loadText("Ant", e).has_value(); }, "is of type prefab"},
        {"clip as prefab", [&](std::string* e) { return bundle.loadPrefab("ant_sound", templates, e).has_value(); },
         "not prefab"},
        {"no template", [&](std::string* e) { return bundle.loadPrefab("Ant", none, e).has_value(); },
         "template Animal"},
    };
    // The bundle is good and is shared by the cases, so a failed request may not spoil it for the
    // next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(c.loads(&error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(AssetBundleTest, TheWriterRefusesBadEntries) {
    BundleWriter writer("b");
    EXPECT_TRUE(writer.addText("a", "x"));
    // A name is taken once for all kinds: neither a second text nor a prefab may use "a" again.
    EXPECT_FALSE(writer.addText("a", "again"));
    EXPECT_FALSE(writer.addPrefab("a", "T"));
    EXPECT_FALSE(writer.addText("", "no name"));
    EXPECT_FALSE(writer.addTexture("empty", Texture(0, 0)));
    EXPECT_FALSE(writer.addAudioClip("silent", AudioClip("silent", 0, 1, {})));
    // Prefab data is checked when it is added, so text that is not JSON never gets into a bundle.
    EXPECT_FALSE(writer.addPrefab("p", "T", "{not json"));
    EXPECT_FALSE(writer.addPrefab("p", "", "{}"));
    AssetBundleLoad load = AssetBundle::loadFromMemory(writer.bytes());
    ASSERT_TRUE(load) << load.error;
    // The refused entries leave nothing behind: the bundle still loads and lists only the first
    // text.
    EXPECT_EQ(load.bundle->assetNames(), std::vector<std::string>{"a"});
}

TEST_F(AssetBundleTest, EveryTruncationIsRejected) {
    const std::vector<std::uint8_t> whole = sampleBundle().bytes();
    // Each proper prefix is tried, from the empty file to one byte short of the whole, so a cut
    // can fall in the magic, the length, the manifest or the data.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        AssetBundleLoad load =
            AssetBundle::loadFromMemory({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)});
        ASSERT_FALSE(load) << "cut at " << size;
        EXPECT_FALSE(load.error.empty());
    }
    // Half the file still holds the whole header and manifest, so the expected complaint is about
    // the data.
    ASSERT_TRUE(files::writeAtomic(dir / "short.bundle", std::span(whole).first(whole.size() / 2)));
    AssetBundleLoad load = AssetBundle::loadFromFile(dir / "short.bundle");
    EXPECT_FALSE(load);
    EXPECT_NE(load.error.find("truncated data"), std::string::npos) << load.error;
    // Loading from a file adds the file's name to the reason, which the bytes alone could not
    // give.
    EXPECT_NE(load.error.find("short.bundle"), std::string::npos);
    EXPECT_FALSE(AssetBundle::loadFromFile(dir / "missing.bundle"));
}

TEST_F(AssetBundleTest, DamagedHeadersAndManifestsAreRejected) {
    // Offset 0 and size 4 cover exactly the data "abcd" and match the default dataSize, so a case
    // built on this asset has only the fault it adds.
    const std::string goodAsset = R"({"name":"t","type":"text","offset":0,"size":4})";
    // dataSize is passed as text so that a case can write a value such as 1.5 straight into the
    // JSON.
    auto manifest = [](const std::string& assets, const std::string& dataSize = "4") {
        return R"({"name":"b","dataSize":)" + dataSize + R"(,"assets":[)" + assets + "]}";
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        const char* error;
    };
    // The cases follow the file from front to back. 99999999999 is refused as a length at all,
    // while 999999999 is read and then found too large. Offset 2 with size 3 ends at 5, past the 4
    // data bytes. Offset 2 with size 9223372036854775807 does not fit a signed 64-bit sum, so a
    // check that simply added the two could wrap and accept it.
    const Case cases[] = {
        {"empty file", {}, "not a bundle"},
        {"other magic", assemble(manifest(goodAsset), "abcd", "FAUNIXBUNDLE 2\n"), "not a bundle"},
        {"no length", toBytes("FAUNIXBUNDLE 1\n\n{}"), "no manifest length"},
        {"letters for a length", toBytes("FAUNIXBUNDLE 1\n12a\n{}"), "no manifest length"},
        {"signed length", toBytes("FAUNIXBUNDLE 1\n-2\n{}"), "no manifest length"},
        {"huge length", toBytes("FAUNIXBUNDLE 1\n99999999999\n{}"), "no manifest length"},
        {"large length", toBytes("FAUNIXBUNDLE 1\n999999999\n{}"), "manifest too large"},
        {"length past the end", toBytes("FAUNIXBUNDLE 1\n50\n{}"), "truncated manifest"},
        {"not json", assemble("{\"name\":", ""), "not JSON"},
        {"not an object", assemble("[1,2]", ""), "not an object"},
        {"no data size", assemble(R"({"assets":[]})", ""), "no dataSize"},
        {"fractional data size", assemble(manifest("", "1.5"), "a"), "no dataSize"},
        {"trailing bytes", assemble(manifest(goodAsset), "abcdef"), "unexpected bytes"},
        {"no asset list", assemble(R"({"dataSize":0,"assets":{}})", ""), "no asset list"},
        {"asset not an object", assemble(manifest("7"), "abcd"), "asset 0 is not an object"},
        {"nameless asset", assemble(manifest(R"({"type":"text","offset":0,"size":1})"), "abcd"), "has no name"},
        {"listed twice", assemble(manifest(goodAsset + "," + goodAsset), "abcd"), "listed twice"},
        {"unknown type", assemble(manifest(R"({"name":"t","type":"script","offset":0,"size":1})"), "abcd"),
         "unknown type"},
        {"no range", assemble(manifest(R"({"name":"t","type":"text"})"), "abcd"), "no byte range"},
        {"negative offset", assemble(manifest(R"({"name":"t","type":"text","offset":-1,"size":1})"), "abcd"),
         "no byte range"},
        {"past the data", assemble(manifest(R"({"name":"t","type":"text","offset":2,"size":3})"), "abcd"),
         "outside the data"},
        {"overflowing range",
         assemble(manifest(R"({"name":"t","type":"text","offset":2,"size":9223372036854775807})"), "abcd"),
         "outside the data"},
        {"prefab without template", assemble(manifest(R"({"name":"p","type":"prefab","data":{}})"), "abcd"),
         "names no template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetBundleLoad load = AssetBundle::loadFromMemory(c.file);
        EXPECT_FALSE(load);
        EXPECT_NE(load.error.find(c.error), std::string::npos) << load.error;
    }
    // The hand-made good one loads, so the cases above fail for their own reason.
    AssetBundleLoad good = AssetBundle::loadFromMemory(assemble(manifest(goodAsset), "abcd"));
    ASSERT_TRUE(good) << good.error;
    // The asset's range is cut from the data exactly: four bytes from offset 0.
    EXPECT_EQ(good.bundle->loadText("t"), "abcd");
}

TEST_F(AssetBundleTest, DamagedBytesNeverCrashAndBadMediaFailToDecode) {
    // Undecodable media inside a well-formed bundle.
    BundleWriter writer("bad");
    // The writer stores these bytes without decoding them, as it does for the sound, so the bundle
    // itself is well formed and the fault appears only when the asset is loaded.
    writer.addImageFile("picture", toBytes("not a png at all"));
    writer.addWavFile("sound", toBytes("RIFF....WAVEjunk"));
    AssetBundleLoad load = AssetBundle::loadFromMemory(writer.bytes());
    ASSERT_TRUE(load) << load.error;
    std::string error;
    EXPECT_FALSE(load.bundle->loadTexture("picture", &error));
    EXPECT_FALSE(error.empty());
    // Emptied so that the next check sees the message of the clip and not the one left by the
    // picture.
    error.clear();
    EXPECT_FALSE(load.bundle->loadAudioClip("sound", &error));
    EXPECT_FALSE(error.empty());

    // Random damage to a good bundle: each copy either loads or is rejected, and whatever loads
    // can be read.
    const std::vector<std::uint8_t> whole = sampleBundle().bytes();
    // A fixed seed, so a round that fails can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> copy = whole;
        // Up to three bytes are overwritten with random values. A place may be drawn twice or get
        // its old value again, so a copy can even stay intact, and loading is as good an outcome
        // as refusal.
        for (int flips = 0; flips < 3; ++flips)
            copy[std::uniform_int_distribution<std::size_t>(0, copy.size() - 1)(random)] =
                static_cast<std::uint8_t>(random());
        AssetBundleLoad damaged = AssetBundle::loadFromMemory(std::move(copy));
        if (!damaged) continue;
        // Each name goes through every loader, whatever its kind. The results are ignored: the
        // test is that the calls return, with data or without.
        for (const std::string& name : damaged.bundle->assetNames()) {
            damaged.bundle->loadText(name);
            damaged.bundle->loadTexture(name);
            damaged.bundle->loadAudioClip(name);
            damaged.bundle->loadPrefab(name, templates);
        }
    }
}

TEST_F(AssetBundleTest, ABundleDownloadedToAFileLoads) {
    const std::vector<std::uint8_t> bundleBytes = sampleBundle().bytes();
    httplib::Server server;
    server.Get("/assets/animals", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(bundleBytes.begin(), bundleBytes.end()), "application/octet-stream");
    });
    // The system picks a free port. It is bound before the thread starts, so the number is known
    // here and no other program can take it in between.
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    // The thread uses server by reference, so it must be joined before server goes out of scope.
    std::thread listener([&] { server.listen_after_bind(); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();

    bool succeeded = false;
    std::string error;
    {
        // The engine (and the connection its web client keeps open) goes before the server stops.
        EngineSettings settings;
        // Set before the engine is built, since the settings are handed to its constructor.
        settings.webSettleWait = 5;
        Engine e(settings);
        auto request = e.web().downloadToFile("http://127.0.0.1:" + std::to_string(port) + "/assets/animals",
                                              dir / "animals.bundle");
        // At most 30 steps; a request that is still not done then counts as not succeeded and
        // fails the assertion below.
        for (int i = 0; i < 30 && !request->isDone(); ++i) e.step();
        // Copied out of the block, because the engine and the request are gone when the result is
        // checked.
        succeeded = request->succeeded();
        error = request->error();
    }
    // Stopping makes listen_after_bind return, without which the join would wait for ever.
    server.stop();
    listener.join();
    // Checked only after the join: a failed ASSERT returns at once, and destroying a thread that
    // is still joinable ends the whole process.
    ASSERT_TRUE(succeeded) << error;

    AssetBundleLoad load = AssetBundle::loadFromFile(dir / "animals.bundle");
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.bundle->loadText("ant_description"), "Ants carry twenty times their weight.");
    // The prefab's template comes from the fixture; the downloaded file carries only its name and
    // data.
    EXPECT_TRUE(load.bundle->loadPrefab("Ant", templates));
}

}  // namespace
}  // namespace engine
