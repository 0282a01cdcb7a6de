/*
 * Checks prefab templates that are also given the bundle, so that a built object can take assets
 * from it, here an audio clip. A bundle is written in memory, its prefab is tied to a template by
 * name, and objects are made from it after the loaded bundle has gone out of scope.
 */
#include <gtest/gtest.h>

#include "platform/core/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/AudioSource.h"

namespace engine {
namespace {

// A template that takes a clip of its own bundle, named by the prefab's data.
void buildSinger(GameObject& root, const Json& data, const AssetBundle& bundle) {
    root.addComponent<AudioSource>().clip = bundle.loadAudioClip(data["clip"].asString());
}

TEST(AssetBundleAssetTemplate, BuildsWithTheBundlesOwnAssetsAfterTheBundleIsGone) {
    BundleWriter writer("songs");
    ASSERT_TRUE(writer.addAudioClip("la", *AudioClip::tone("la", 0.25f, 440, 8000)));
    ASSERT_TRUE(writer.addPrefab("Singer", "Singer", R"({"clip": "la"})"));
    BundleTemplates templates;
    templates.addWithAssets("Singer", buildSinger);
    // The two kinds of template are looked up separately, so find does not see one added with
    // addWithAssets.
    EXPECT_EQ(templates.find("Singer"), nullptr);
    EXPECT_NE(templates.findWithAssets("Singer"), nullptr);

    std::optional<Prefab> prefab;
    {
        // load ends with this block, so the prefab itself must keep whatever its template still
        // needs from the bundle.
        AssetBundleLoad load = AssetBundle::loadFromMemory(writer.bytes());
        ASSERT_TRUE(load) << load.error;
        prefab = load.bundle->loadPrefab("Singer", templates);
    }
    ASSERT_TRUE(prefab);
    Engine e;
    GameObject& one = e.instantiate(*prefab);
    GameObject& two = e.instantiate(*prefab);
    ASSERT_NE(one.getComponent<AudioSource>()->clip, nullptr);
    EXPECT_EQ(one.getComponent<AudioSource>()->clip->name(), "la");
    EXPECT_FLOAT_EQ(two.getComponent<AudioSource>()->clip->length(), 0.25f);
}

TEST(AssetBundleAssetTemplate, AddingOneKindReplacesTheOtherOfTheSameName) {
    BundleTemplates templates;
    templates.add("T", [](GameObject&, const Json&) {});
    templates.addWithAssets("T", buildSinger);
    // A name holds one template across both kinds, and the last one added wins.
    EXPECT_EQ(templates.find("T"), nullptr);
    templates.add("T", [](GameObject&, const Json&) {});
    EXPECT_EQ(templates.findWithAssets("T"), nullptr);
    EXPECT_NE(templates.find("T"), nullptr);
}

}  // namespace
}  // namespace engine
