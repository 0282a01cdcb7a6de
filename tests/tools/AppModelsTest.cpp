// The bundled models under assets/Resources/models: what the generator makes, byte for byte; one
// for every mesh any scene names; each a model the drawing back end accepts, small, standing on
// its card; and every animator of a scene finds a clip for each of its states in its model.

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_USE_CPP14
#include <tiny_gltf.h>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "TempFolder.h"
#include "app/App.h"
#include "models/AppModels.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Files.h"
#include "platform/io/Prefs.h"
#include "platform/render/Models.h"
#include "platform/world/Animator.h"
#include "platform/world/Renderer.h"

namespace {

namespace fs = std::filesystem;

fs::path committed() { return faunix::App::defaultAssetsFolder() / "Resources" / "models"; }

// Generates a fresh set into a temporary folder and compares it with the committed one. Editing a
// model by hand, or changing the generator without regenerating the files, fails here.
TEST(AppModels, TheCommittedFilesAreWhatTheGeneratorWritesAndEachLoadsStandingOnItsCard) {
    faunix::testing::TempFolder fresh("models");
    const auto names = faunix::tools::writeAppModels(fresh.path);
    std::set<std::string> stored;
    for (const auto& entry : fs::directory_iterator(committed())) stored.insert(entry.path().stem().string());
    // Set equality works both ways: a generated model that was not committed fails, and so does a
    // leftover file the generator no longer writes.
    EXPECT_EQ(stored, std::set<std::string>(names.begin(), names.end()));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path file = committed() / (name + ".glb");
        EXPECT_EQ(engine::files::readAll(file), engine::files::readAll(fresh.path / (name + ".glb")));
        EXPECT_LT(fs::file_size(file), 200u * 1024);
        std::string error;
        const auto model = engine::loadModel(file, 200000, &error);
        ASSERT_TRUE(model) << error;
        // Starts far above any real vertex, so a model without vertices keeps 1e9 and fails the
        // check for zero below.
        float lowest = 1e9f;
        for (const auto& v : model->vertices) lowest = std::min(lowest, v.position[1]);
        EXPECT_FLOAT_EQ(lowest, 0);
    }
    // An unknown name must throw instead of yielding an empty or default model.
    EXPECT_THROW(faunix::tools::appModel("Unicorn"), std::invalid_argument);
}

// The animation names, skin and joint count of a model file.
struct Rigging {
    std::set<std::string> clips;
    // True when the first skin lists at least one joint; a skin without joints doesn't count.
    bool skinned = false;
};

// Reads the glTF data directly with tinygltf, as the test needs the clip names and the skin. If
// the file can't be loaded the result stays empty, which then fails the checks for a skinned mesh
// or one with animator states.
Rigging riggingOf(const fs::path& file) {
    tinygltf::TinyGLTF loader;
    // The built-in image decoding is switched off by the defines at the top, so this callback
    // accepts each image undecoded; textures play no part in these checks.
    loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                             int, void*) { return true; },
                          nullptr);
    tinygltf::Model model;
    std::string error, warning;
    Rigging rigging;
    if (!loader.LoadBinaryFromFile(&model, &error, &warning, file.string())) return rigging;
    for (const auto& a : model.animations) rigging.clips.insert(a.name);
    rigging.skinned = !model.skins.empty() && !model.skins[0].joints.empty();
    return rigging;
}

// Walks the object and its children depth first, adding to the three collections, which the caller
// keeps across scenes.
void collect(engine::GameObject& object, std::map<std::string, std::string>& meshes,
             std::map<std::string, std::set<std::string>>& states, std::set<std::string>& skinned) {
    std::string mesh;
    if (const auto* r = object.getComponent<engine::MeshRenderer>()) mesh = r->mesh;
    if (const auto* r = object.getComponent<engine::SkinnedMeshRenderer>()) {
        mesh = r->mesh;
        skinned.insert(mesh);
    }
    if (!mesh.empty()) {
        // emplace keeps the first object found for a mesh, which is enough to name it in a
        // failure. The states below are merged instead, so a mesh used with two different
        // controllers needs the clips of both.
        meshes.emplace(mesh, object.path());
        if (const auto* animator = object.getComponent<engine::Animator>())
            for (const engine::AnimatorState& s : animator->controller.states) states[mesh].insert(s.name);
    }
    // Outside the mesh check, because an object without a mesh may still have children that show
    // one.
    for (std::size_t i = 0; i < object.childCount(); ++i) collect(object.child(i), meshes, states, skinned);
}

TEST(AppModels, EveryMeshTheScenesNameHasAModelWithAClipForEachStateOfItsAnimator) {
    faunix::AppOptions options;
    options.webSettleWait = 0;
    faunix::App app(options);
    app.start();
    engine::Engine& e = app.engine();
    e.runFor(0.5);
    std::map<std::string, std::string> meshes;  // name -> an object that shows it
    std::map<std::string, std::set<std::string>> states;
    std::set<std::string> skinned;
    // Gathers from every scene before checking, so a mesh shared by several scenes is checked once
    // against the union of its states.
    for (int scene = 0; scene < e.scenes().sceneCount(); ++scene) {
        e.scenes().loadScene(e.scenes().nameOf(scene));
        e.runFor(0.1);
        for (engine::GameObject* root : e.roots()) collect(*root, meshes, states, skinned);
    }
    // The animals of both decks, the foods, the mosquitoes and the chaser are among them.
    for (const char* name : {"Lion", "Dog2", "Bear2", "Orca", "Banana", "Mosquito", "Wolf", "RightMarker"})
        EXPECT_TRUE(meshes.count(name)) << name;
    for (const auto& [mesh, object] : meshes) {
        SCOPED_TRACE(mesh + " (" + object + ")");
        const fs::path file = committed() / (mesh + ".glb");
        ASSERT_TRUE(fs::is_regular_file(file));
        const Rigging rigging = riggingOf(file);
        if (skinned.count(mesh)) {
            EXPECT_TRUE(rigging.skinned);
        }
        // For a mesh without an animator, states[mesh] creates an empty set and the loop does
        // nothing.
        for (const std::string& state : states[mesh]) EXPECT_TRUE(rigging.clips.count(state)) << "no clip " << state;
    }
}

}  // namespace
