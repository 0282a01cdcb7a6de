// The bundled models under assets/Resources/models are what the generator makes, one for every
// mesh the scenes name, and each is a model the drawing back end accepts.

#include <gtest/gtest.h>

#include <set>

#include "app/App.h"
#include "app/scenes/MainSceneCatalogue.h"
#include "models/ToyModels.h"
#include "platform/Files.h"
#include "platform/render/Models.h"

namespace {

namespace fs = std::filesystem;

TEST(ToyModels, CommittedModelsMatchTheGeneratorAndLoad) {
    // Compares the stored folder with a fresh run of the generator, so a change to the generator
    // needs the models written again and committed with it.
    const fs::path committed = faunix::App::defaultAssetsFolder() / "Resources" / "models";
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    const fs::path fresh = fs::temp_directory_path() / ("faunix-models-" + std::to_string(::getpid()));
    const auto names = faunix::tools::writeAppModels(fresh);
    std::set<std::string> wanted(names.begin(), names.end());
    for (const auto& card : mainscene::cardSpecs()) EXPECT_TRUE(wanted.count(card.model)) << card.model;
    EXPECT_TRUE(wanted.count("NamePlate"));

    std::set<std::string> stored;
    for (const auto& entry : fs::directory_iterator(committed)) stored.insert(entry.path().stem().string());
    // Equality of the two sets works both ways: a missing model fails, and so does a leftover file
    // that the generator no longer writes.
    EXPECT_EQ(stored, wanted);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(engine::files::readAll(committed / (name + ".glb")), engine::files::readAll(fresh / (name + ".glb")));
        std::string error;
        const auto model = engine::loadModel(committed / (name + ".glb"), 200000, &error);
        ASSERT_TRUE(model) << error;
        // 36 indices are 12 triangles, as many as a plain box needs.
        EXPECT_GE(model->indices.size(), 36u);
        // Starts far above the models so that the first vertex replaces it.
        float lowest = 1e9f;
        for (const auto& v : model->vertices) lowest = std::min(lowest, v.position[1]);
        EXPECT_FLOAT_EQ(lowest, 0);  // standing on its card
    }
    EXPECT_NE(faunix::tools::toyAnimalModel("Lion"), faunix::tools::toyAnimalModel("Zebra"));
    fs::remove_all(fresh);
}

}  // namespace
