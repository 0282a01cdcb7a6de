/*
 * Checks how the resource service finds texts, bytes, images, sounds and prefabs by name. A
 * fixture builds a temporary folder for each test and points the engine's Resources at its "root"
 * subfolder. The tests write files there, load them by relative name without extension, and expect
 * an empty result when nothing matches. Prefabs take another path: they are registered in code and
 * then instantiated through the engine.
 */
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/io/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep runs in parallel out of each other's folders. Anything
        // left under the same name is removed first, so old files cannot satisfy a lookup.
        dir = fs::temp_directory_path() /
            ("faunix-resources-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "root" / "ui");
        resources.setRoot(dir / "root");
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const fs::path& relative, std::string_view text) {
        // A failed ASSERT returns from this helper only. The calling test is marked as failed but
        // goes on.
        ASSERT_TRUE(files::writeAtomic(dir / relative, text));
    }

    fs::path dir;
    Engine e;
    // Refers to a service owned by `e`, so it must be declared after it, as members are
    // initialised in declaration order.
    Resources& resources = e.service<Resources>();
};

TEST_F(ResourcesTest, TextsByNameWithoutExtensionInExtensionOrder) {
    write("root/description.json", "{\"a\":1}");
    write("root/ui/labels.xml", "<labels/>");
    // The length is given because the data begins with a zero byte; measured as a C string it
    // would be empty.
    write("root/data.bytes", std::string_view("\x00\x01\x02", 3));
    write("root/both.txt", "from txt");
    write("root/both.json", "from json");

    EXPECT_EQ(resources.loadText("description"), "{\"a\":1}");
    EXPECT_EQ(resources.loadText("ui/labels"), "<labels/>");
    EXPECT_EQ(resources.loadBytes("data"), (std::vector<std::uint8_t>{0, 1, 2}));
    // Two files share this name, and .txt is tried before .json, whatever order they were written
    // in.
    EXPECT_EQ(resources.loadText("both"), "from txt");
    EXPECT_EQ(resources.loadText("missing"), std::nullopt);
    EXPECT_EQ(resources.loadText("description.json"), std::nullopt);  // the name has no extension
}

TEST_F(ResourcesTest, TexturesSpritesAndClips) {
    Texture texture(3, 2);
    texture.setPixel(2, 1, 0xFF0000FF);
    ASSERT_TRUE(texture.savePng(dir / "root" / "ui" / "flag.png"));
    ASSERT_TRUE(files::writeAtomic(dir / "root" / "photo.jpg", texture.encodeJpg()));
    ASSERT_TRUE(AudioClip::tone("beep", 0.1f, 440)->saveWav(dir / "root" / "beep.wav"));

    auto flag = resources.loadTexture("ui/flag");
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->name(), "flag");
    EXPECT_EQ(flag->pixel(2, 1), 0xFF0000FFu);
    auto photo = resources.loadTexture("photo");
    ASSERT_TRUE(photo);
    // JPEG is lossy, so only the size is compared here, while the PNG above must give back the
    // exact pixel.
    EXPECT_EQ(photo->width(), 3);
    auto sprite = resources.loadSprite("ui/flag");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width(), 3);
    auto clip = resources.loadAudioClip("beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.1f, 1e-3f);

    // The file exists, but as a sound. Each loader looks only for its own kind, so the wrong kind
    // counts as missing.
    EXPECT_FALSE(resources.loadTexture("beep"));
    EXPECT_FALSE(resources.loadAudioClip("ui/flag"));
    EXPECT_FALSE(resources.loadSprite("missing"));

    // Deferred: the clip decodes when first played, also once its file has gone.
    EXPECT_FALSE(clip->decoded());
    fs::remove_all(dir / "root");
    ASSERT_TRUE(clip->decode());
    EXPECT_EQ(clip->samples().size(), clip->sampleFrames() * static_cast<std::size_t>(clip->channels()));
    EXPECT_NEAR(clip->length(), 0.1f, 1e-3f);
}

TEST_F(ResourcesTest, NamesCannotLeaveTheFolder) {
    // This file really exists one level above the root, so an empty result for "../secret" means
    // the name was refused, not that the file was absent.
    write("secret.txt", "outside");
    write("root/ok.txt", "inside");
    for (const char* name : {"../secret", "ui/../../secret", "/etc/hostname", "ui//x", "./ok", "..\\secret", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(resources.loadText(name), std::nullopt);
    }
    EXPECT_TRUE(e.log().containsPart("refused the name '../secret'"));
    EXPECT_EQ(resources.loadText("ok"), "inside");

    resources.setRoot({});
    EXPECT_EQ(resources.loadText("ok"), std::nullopt);
}

TEST_F(ResourcesTest, PrefabsRegisteredInCode) {
    resources.registerPrefab("Star", Prefab{"", [](GameObject& root) { root.createChild("Point"); }});
    // An unknown name gives an empty result, so callers must check before dereferencing.
    EXPECT_FALSE(resources.loadPrefab("Moon"));
    auto prefab = resources.loadPrefab("Star");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->name, "Star");
    GameObject& star = e.instantiate(*prefab);
    EXPECT_TRUE(star.findChild("Point"));

    // Registering a name again replaces the earlier prefab, so new instances are built by the
    // second function.
    resources.registerPrefab("Star", Prefab{"Star", [](GameObject& root) { root.createChild("Ray"); }});
    EXPECT_TRUE(e.instantiate(*resources.loadPrefab("Star")).findChild("Ray"));
}

}  // namespace
}  // namespace engine
