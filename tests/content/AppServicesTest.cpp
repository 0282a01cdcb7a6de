#include <gtest/gtest.h>

#include <httplib.h>

#include "app/App.h"
#include "app/LocalServices.h"
#include "content/MakerServiceSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace faunix {
namespace {

TEST(AppServices, RunsStartTheLoopbackServicesAndPointTheSettingsAtThem) {
    AppOptions options;
    options.makerServices = faunix::makeLocalTools();
    App app(options);
    app.registerScenes = nullptr;
    app.start();
    const std::string base = app.servicesAddress();
    ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
    const MakerServiceSettings& settings = app.engine().service<MakerServiceSettings>();
    EXPECT_EQ(settings.signedUrlServiceBase, base);
    EXPECT_EQ(settings.contentCdnBase, base + "/cdn");
    EXPECT_EQ(settings.storageBase, base + "/storage");
    EXPECT_EQ(settings.apiKey, MakerServiceSettings{}.apiKey);
    // The built-in English packs are there, and the storage serves the Korean ones.
    EXPECT_TRUE(app.engine().service<engine::Resources>().loadPrefab("VO_english_3rdGrade"));
    EXPECT_TRUE(app.engine().service<engine::Resources>().loadPrefab("VO_english_PRE-SCHOOL"));
    httplib::Client client("127.0.0.1", std::stoi(base.substr(base.rfind(':') + 1)));
    auto pack = client.Get("/storage/vo_korean_3rdgrade");
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->status, 200);
}

// Whichever scene opens first finds the built-in resources set up (the main scene's builder is
// not the one that decides where they are).
TEST(AppServices, TheFirstSceneFindsTheBuiltInResources) {
    App app;
    // Both values start out as ones that fail the checks at the end, so a scene builder that never
    // runs cannot pass unnoticed.
    std::filesystem::path root;
    bool listRead = false;
    app.registerScenes = [&](engine::SceneManager& scenes) {
        scenes.add("First", [&](engine::Scene& scene) {
            const engine::Resources& resources = scene.engine().service<engine::Resources>();
            root = resources.root();
            listRead = resources.loadText("listlanguage").has_value();
        });
    };
    app.start();
    app.engine().step();
    EXPECT_EQ(root, app.assetsFolder() / "Resources");
    EXPECT_TRUE(listRead);
}

// The option takes the next argument as its value and loses the trailing slash, so paths can be
// appended to it; "scenario.scn" is no option and is handed back in rest. An address with another
// scheme is refused with an error that names the option.
TEST(AppServices, ServicesOptionPointsElsewhere) {
    AppOptions options;
    std::vector<std::string> rest;
    std::string error;
    const std::vector<std::string> args = {"--services", "http://127.0.0.1:8080/", "scenario.scn"};
    ASSERT_TRUE(AppOptions::parse(args, options, rest, error)) << error;
    EXPECT_EQ(options.servicesUrl, "http://127.0.0.1:8080");
    EXPECT_EQ(rest, std::vector<std::string>{"scenario.scn"});
    const std::vector<std::string> bad = {"--services", "ftp://x"};
    AppOptions other;
    EXPECT_FALSE(AppOptions::parse(bad, other, rest, error));
    EXPECT_NE(error.find("--services"), std::string::npos);
}

}  // namespace
}  // namespace faunix
