// Models by name: a glTF binary file under the resources' models/ folder is drawn with its
// material colour; a missing or broken file draws the placeholder box and is reported once.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/render/Models.h"
#include "platform/render/RenderFixture.h"
#include "platform/world/Animator.h"
#include "platform/world/Renderer.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// A glTF binary file: the JSON chunk and the binary chunk, each padded to four bytes.
std::string glbOf(std::string json, std::string bin) {
    while (json.size() % 4) json += ' ';
    while (bin.size() % 4) bin += '\0';
    std::string out;
    auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    out += "glTF";
    u32(2);
    u32(static_cast<std::uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
    u32(static_cast<std::uint32_t>(json.size()));
    u32(0x4E4F534A);
    out += json;
    if (!bin.empty()) {
        u32(static_cast<std::uint32_t>(bin.size()));
        u32(0x004E4942);
        out += bin;
    }
    return out;
}

template <class T>
void append(std::string& bin, std::initializer_list<T> values) {
    for (T v : values) bin.append(reinterpret_cast<const char*>(&v), sizeof v);
}

std::string glb(std::string json, const std::vector<float>& binary) {
    std::string bin(binary.size() * 4, '\0');
    if (!binary.empty()) std::memcpy(bin.data(), binary.data(), bin.size());
    return glbOf(std::move(json), std::move(bin));
}

// One green triangle, large enough to cover the middle of the view from 3 units away, its front
// toward the camera (counter-clockwise seen from -z).
std::string triangle(int bufferLength = 36) {
    return glb(R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0},"material":0}]}],
        "materials":[{"pbrMetallicRoughness":{"baseColorFactor":[0,1,0,1]}}],
        "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}],
        "bufferViews":[{"buffer":0,"byteLength":)" +
                   std::to_string(bufferLength) + R"(}],
        "buffers":[{"byteLength":36}]})",
               {-3, -3, 0, 0, 3, 0, 3, -3, 0});
}

class ModelDrawTest : public RenderFixture {
protected:
    fs::path folder;

    void SetUp() override {
        RenderFixture::SetUp();
        folder = fs::temp_directory_path() /
            ("faunix-models-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "models");
        e.service<Resources>().setRoot(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / "models" / (name + ".glb"), std::ios::binary) << bytes;
    }
    void show(const std::string& mesh) {
        Engine::BuildScope build(e);
        camera(Color::black());
        GameObject& model = e.activeScene().createObject("Model");
        model.transform().setLocalPosition({0, 0, 3});
        model.addComponent<MeshRenderer>().mesh = mesh;
    }
};

TEST_F(ModelDrawTest, AModelFileIsDrawnInItsMaterialColour) {
    write("Leaf", triangle());
    show("Leaf");
    e.runFrames(2);
    const Rgb centre = pixel(width / 2, height / 2);
    EXPECT_GT(centre.g, 80) << centre;
    EXPECT_LT(centre.r, 10) << centre;
    EXPECT_EQ(e.log().count(LogLevel::Warning) + e.log().count(LogLevel::Error), 0u);
}

TEST_F(ModelDrawTest, BrokenFilesDrawThePlaceholderAndAreReportedOnce) {
    const std::pair<const char*, std::string> cases[] = {
        {"Garbage", "not a model at all"},
        {"NoMesh", glb(R"({"asset":{"version":"2.0"}})", {})},
        {"PastItsBuffer", triangle(48)},
        {"Missing", ""},
    };
    {
        Engine::BuildScope build(e);
        camera(Color::black());
        float x = -3;
        for (const auto& [name, bytes] : cases) {
            if (!bytes.empty()) write(name, bytes);
            GameObject& model = e.activeScene().createObject(name);
            model.transform().setLocalPosition({x, -0.5f, 8});
            model.addComponent<MeshRenderer>().mesh = name;
            x += 2;
        }
    }
    e.runFrames(3);
    for (const auto& [name, bytes] : cases) {
        int reports = 0;
        for (const LogLine& line : e.log().lines())
            if (line.text.find(std::string("'") + name + "'") != std::string::npos) ++reports;
        EXPECT_EQ(reports, 1) << name;
    }
    EXPECT_TRUE(e.log().containsPart("No model file for 'Missing'"));
    // The boxes are white and lit: grey to white where they stand.
    const Camera& cam = *e.findObject("Camera")->getComponent<Camera>();
    const Vector3 first = cam.worldToScreenPoint({-3, 0, 8});
    EXPECT_GT(pixel(static_cast<int>(first.x), static_cast<int>(first.y)).g, 80);
}

// A green right triangle at z = 0 below the line y = x (corners (-3, -3), (3, -3), (3, 3)), its
// front toward -z or away; `material` and `node` are added to its material's and node's JSON;
// `keys` (two VEC3 values) give it a clip that moves its node along `path`, which makes it a
// posed model.
std::string cornerTriangle(bool towardMinusZ, const std::string& material, const std::string& node,
                           const std::string& path = "", const std::vector<float>& keys = {}) {
    std::vector<float> bin = towardMinusZ ? std::vector<float>{-3, -3, 0, 3, 3, 0, 3, -3, 0}
                                          : std::vector<float>{-3, -3, 0, 3, -3, 0, 3, 3, 0};
    std::string clip;
    if (!keys.empty()) {
        bin.insert(bin.end(), {0, 1});
        bin.insert(bin.end(), keys.begin(), keys.end());
        clip = R"(,"animations":[{"name":"move","samplers":[{"input":1,"output":2}],
                  "channels":[{"sampler":0,"target":{"node":0,"path":")" +
            path + R"("}}]}])";
    }
    return glb(R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0)" + node + R"(}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0},"material":0}]}],
        "materials":[{"pbrMetallicRoughness":{"baseColorFactor":[0,1,0,1]})" +
                   material + R"(}],
        "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},
                     {"bufferView":1,"componentType":5126,"count":2,"type":"SCALAR"},
                     {"bufferView":2,"componentType":5126,"count":2,"type":"VEC3"}],
        "bufferViews":[{"buffer":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":8},
                       {"buffer":0,"byteOffset":44,"byteLength":24}],
        "buffers":[{"byteLength":)" +
                   std::to_string(bin.size() * 4) + "}]" + clip + "}",
               bin);
}

TEST_F(ModelDrawTest, OneSidedTrianglesShowOnlyTheirFrontWhereverMirrorsTurnThem) {
    const std::string doubleSided = R"(,"doubleSided":true)";
    const std::string mirrorScale = R"(,"scale":[-1,1,1])";
    const std::string mirrorMatrix = R"(,"matrix":[-1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1])";
    const std::vector<float> still = {0, 0, 0, 0, 0, 0}, flipping = {1, 1, 1, -1, 1, 1};
    // The camera looks along +z at the triangle 3 units away: it sees the side facing -z.
    const struct {
        const char* name;
        std::string model;
        float objectScaleX;
        bool drawn;
        bool mirrored;  // the triangle stands at -x
    } cases[] = {
        {"front", cornerTriangle(true, "", ""), 1, true, false},
        {"back", cornerTriangle(false, "", ""), 1, false, false},
        {"back of a double-sided material", cornerTriangle(false, doubleSided, ""), 1, true, false},
        {"front, mirrored node", cornerTriangle(true, "", mirrorScale), 1, true, true},
        {"back, mirrored node", cornerTriangle(false, "", mirrorScale), 1, false, true},
        {"front, mirrored object", cornerTriangle(true, "", ""), -1, true, true},
        {"back, mirrored object", cornerTriangle(false, "", ""), -1, false, true},
        {"front, mirrored node in a mirrored object", cornerTriangle(true, "", mirrorScale), -1, true, false},
        {"posed front, mirrored node matrix", cornerTriangle(true, "", mirrorMatrix, "translation", still), 1, true,
         true},
        {"posed back, mirrored node matrix", cornerTriangle(false, "", mirrorMatrix, "translation", still), 1, false,
         true},
        {"posed back, a clip could mirror it", cornerTriangle(false, "", "", "scale", flipping), 1, true, false},
    };
    MeshRenderer* renderer = nullptr;
    {
        Engine::BuildScope build(e);
        camera(Color::black());
        GameObject& model = e.activeScene().createObject("Model");
        model.transform().setLocalPosition({0, 0, 3});
        renderer = &model.addComponent<MeshRenderer>();
    }
    const Camera& cam = *e.findObject("Camera")->getComponent<Camera>();
    auto green = [&](float x) {
        const Vector3 at = cam.worldToScreenPoint({x, 0, 3});
        return pixel(static_cast<int>(at.x), static_cast<int>(at.y)).g > 60;
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "Case" + std::to_string(n++);
        write(name, c.model);
        renderer->mesh = name;
        renderer->gameObject().transform().setLocalScale({c.objectScaleX, 1, 1});
        e.step();
        EXPECT_EQ(green(c.mirrored ? -1.5f : 1.5f), c.drawn) << c.name;
        EXPECT_FALSE(green(c.mirrored ? 1.5f : -1.5f)) << c.name;
    }
    EXPECT_EQ(e.log().count(LogLevel::Warning) + e.log().count(LogLevel::Error), 0u);
}

TEST(ModelLoadTest, AModelOverTheVertexBudgetIsRefused) {
    const fs::path file = fs::temp_directory_path() / ("faunix-budget-" + std::to_string(::getpid()) + ".glb");
    std::ofstream(file, std::ios::binary) << triangle();
    std::string error;
    EXPECT_FALSE(loadModel(file, 2, &error));
    EXPECT_NE(error.find("more than 2 vertices"), std::string::npos) << error;
    const auto ok = loadModel(file, 3, &error);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->indices.size(), 3u);
    EXPECT_FLOAT_EQ(ok->vertices[1].color[1], 1);
    fs::remove(file);
}

// Two green squares on a two-joint skin: the left one on the root joint, the right one (below the
// middle) on its child, which stands 0.7 to the right with the matching inverse bind. Clip "walk"
// lifts the child by 1.4 over a second, linearly; clip "hop" lifts it at half a second, stepwise.
// `from` -> `to` edits the JSON (to break it).
std::string twoJointSkin(const std::string& from = "", const std::string& to = "") {
    std::string bin;
    auto square = [&](float x0, float y0) {  // its front toward the camera
        const float x1 = x0 + 1, y1 = y0 + 1;
        append<float>(bin, {x0, y0, 0, x1, y1, 0, x1, y0, 0, x0, y0, 0, x0, y1, 0, x1, y1, 0});
    };
    square(-1.2f, -0.5f);
    square(0.2f, -1.2f);  // 144 bytes of positions
    for (int v = 0; v < 12; ++v) append<std::uint8_t>(bin, {static_cast<std::uint8_t>(v < 6 ? 0 : 1), 0, 0, 0});  // 48
    for (int v = 0; v < 12; ++v) append<float>(bin, {1, 0, 0, 0});                                                // 192
    append<float>(bin, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});  // inverse binds: 128
    append<float>(bin, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.7f, 0, 0, 1});
    append<float>(bin, {0, 1});                                      // walk keys: 8
    append<float>(bin, {0.7f, 0, 0, 0.7f, 1.4f, 0});                 // walk values: 24
    append<float>(bin, {0, 0.5f, 1});                                // hop keys: 12
    append<float>(bin, {0.7f, 0, 0, 0.7f, 1.4f, 0, 0.7f, 1.4f, 0});  // hop values: 36
    std::string json = R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0,2]}],
        "nodes":[{"children":[1]},{"translation":[0.7,0,0]},{"mesh":0,"skin":0}],
        "skins":[{"joints":[0,1],"inverseBindMatrices":3}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0,"JOINTS_0":1,"WEIGHTS_0":2},"material":0}]}],
        "materials":[{"pbrMetallicRoughness":{"baseColorFactor":[0,1,0,1]}}],
        "accessors":[{"bufferView":0,"componentType":5126,"count":12,"type":"VEC3"},
                     {"bufferView":1,"componentType":5121,"count":12,"type":"VEC4"},
                     {"bufferView":2,"componentType":5126,"count":12,"type":"VEC4"},
                     {"bufferView":3,"componentType":5126,"count":2,"type":"MAT4"},
                     {"bufferView":4,"componentType":5126,"count":2,"type":"SCALAR"},
                     {"bufferView":5,"componentType":5126,"count":2,"type":"VEC3"},
                     {"bufferView":6,"componentType":5126,"count":3,"type":"SCALAR"},
                     {"bufferView":7,"componentType":5126,"count":3,"type":"VEC3"}],
        "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":144},{"buffer":0,"byteOffset":144,"byteLength":48},
                       {"buffer":0,"byteOffset":192,"byteLength":192},{"buffer":0,"byteOffset":384,"byteLength":128},
                       {"buffer":0,"byteOffset":512,"byteLength":8},{"buffer":0,"byteOffset":520,"byteLength":24},
                       {"buffer":0,"byteOffset":544,"byteLength":12},{"buffer":0,"byteOffset":556,"byteLength":36}],
        "buffers":[{"byteLength":592}],
        "animations":[
          {"name":"walk","samplers":[{"input":4,"output":5}],"channels":[{"sampler":0,"target":{"node":1,"path":"translation"}}]},
          {"name":"hop","samplers":[{"input":6,"output":7,"interpolation":"STEP"}],"channels":[{"sampler":0,"target":{"node":1,"path":"translation"}}]}]})";
    if (!from.empty()) json.replace(json.find(from), from.size(), to);
    return glbOf(std::move(json), std::move(bin));
}

TEST_F(ModelDrawTest, ASkinnedModelPlaysTheClipOfItsAnimatorsState) {
    write("Skinned", twoJointSkin());
    Animator* animator = nullptr;
    {
        Engine::BuildScope build(e);
        camera(Color::black());
        GameObject& model = e.activeScene().createObject("Model");
        model.transform().setLocalPosition({0, 0, 3});
        model.addComponent<SkinnedMeshRenderer>().mesh = "Skinned";
        animator = &model.addComponent<Animator>();
        animator->controller.addState("idle").addState("walk").addState("hop", 1, false);
    }
    const Camera& cam = *e.findObject("Camera")->getComponent<Camera>();
    auto green = [&](float x, float y) {
        const Vector3 at = cam.worldToScreenPoint({x, y, 3});
        return pixel(static_cast<int>(at.x), static_cast<int>(at.y)).g > 60;
    };
    // Where the child's square has its centre, by state and time (passes of the state).
    const struct {
        const char* state;
        float passes;
        float centre;
    } cases[] = {
        {"idle", 0.5f, -0.7f},  // no clip of that name: the rest pose
        {"walk", 0.5f, 0.0f},   // half way up
        {"walk", 1.5f, 0.0f},   // looping: half way through the second pass
        {"hop", 0.4f, -0.7f},   // stepwise: the first key holds until the second
        {"hop", 3.0f, 0.7f},    // not looping: the last key stays
    };
    for (const auto& c : cases) {
        animator->play(c.state, c.passes);
        e.step();
        EXPECT_TRUE(green(0.7f, c.centre)) << c.state << " " << c.passes;
        for (float other : {-0.7f, 0.0f, 0.7f})
            if (std::abs(other - c.centre) > 0.5f) {
                EXPECT_FALSE(green(0.7f, other)) << c.state << " " << c.passes << " at " << other;
            }
        EXPECT_TRUE(green(-0.7f, 0)) << "the root joint's square stays";
    }
    EXPECT_EQ(e.log().count(LogLevel::Warning) + e.log().count(LogLevel::Error), 0u);
}

TEST(ModelLoadTest, SkinsThatNameWhatIsNotThereAreRefused) {
    const fs::path file = fs::temp_directory_path() / ("faunix-skin-" + std::to_string(::getpid()) + ".glb");
    const std::pair<std::string, std::string> cases[] = {
        {R"("joints":[0,1])", R"("joints":[0,7])"},                    // a joint node that does not exist
        {R"("joints":[0,1])", R"("joints":[0])"},                      // vertices weighted to a joint the skin lacks
        {R"("inverseBindMatrices":3)", R"("inverseBindMatrices":4)"},  // the wrong accessor
        {R"("count":3,"type":"SCALAR")", R"("count":2,"type":"SCALAR")"},  // keys and values differ in number
    };
    for (const auto& [from, to] : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << twoJointSkin(from, to);
        std::string error;
        EXPECT_FALSE(loadModel(file, 1000, &error)) << to;
        EXPECT_FALSE(error.empty()) << to;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << twoJointSkin();
    const auto rig = loadModel(file, 1000);
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->rig.paletteNodes.size(), 2u);
    EXPECT_EQ(rig->rig.clips.size(), 2u);
    fs::remove(file);
}

// The triangle's node at the end of a chain of `depth` nodes, each the only child of the one
// before and moved 1 along x; with `animated`, a clip on the first node (so the rig keeps them).
std::string chainedTriangle(std::size_t depth, bool animated) {
    std::string nodes;
    for (std::size_t k = 0; k + 1 < depth; ++k)
        nodes += R"({"translation":[1,0,0],"children":[)" + std::to_string(k + 1) + "]},";
    nodes += R"({"mesh":0})";
    std::string animation;
    if (animated)
        animation = R"(,"animations":[{"name":"a","samplers":[{"input":1,"output":2}],
            "channels":[{"sampler":0,"target":{"node":0,"path":"translation"}}]}])";
    std::string bin;
    append<float>(bin, {-3, -3, 0, 0, 3, 0, 3, -3, 0});  // positions: 36
    append<float>(bin, {0});                             // key: 4
    append<float>(bin, {0, 0, 0});                       // value: 12
    return glbOf(R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[)" + nodes + R"(],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
        "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},
                     {"bufferView":1,"componentType":5126,"count":1,"type":"SCALAR"},
                     {"bufferView":2,"componentType":5126,"count":1,"type":"VEC3"}],
        "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":4},
                       {"buffer":0,"byteOffset":40,"byteLength":12}],
        "buffers":[{"byteLength":52}])" +
                     animation + "}",
                 bin);
}

TEST(ModelLoadTest, NodesNestedBeyondTheBoundAreRefusedWithoutRecursion) {
    const fs::path file = fs::temp_directory_path() / ("faunix-chain-" + std::to_string(::getpid()) + ".glb");
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "kept as a rig" : "flattened");
        // One chain of 50,000 nodes: refused, without the walk running out of stack.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << chainedTriangle(50000, animated);
        std::string error;
        EXPECT_FALSE(loadModel(file, 1000, &error));
        EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;

        // At the bound the chain reads, each node placed under the one before.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << chainedTriangle(maxNodeDepth, animated);
        const auto deep = loadModel(file, 1000, &error);
        ASSERT_TRUE(deep) << error;
        if (animated) {
            ASSERT_EQ(deep->rig.nodes.size(), maxNodeDepth);
            EXPECT_EQ(deep->rig.nodes.back().parent, static_cast<int>(maxNodeDepth) - 2);
        } else {
            EXPECT_FLOAT_EQ(deep->vertices[0].position[0], -3.0f + static_cast<float>(maxNodeDepth - 1));
        }
    }
    fs::remove(file);
}

TEST(ModelLoadTest, AModelNeverReadsAnOutsideFileItNames) {
    const fs::path folder = fs::temp_directory_path() / ("faunix-outside-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::string floats;
    append<float>(floats, {-3, -3, 0, 0, 3, 0, 3, -3, 0});
    std::ofstream(folder / "triangle.bin", std::ios::binary) << floats;
    // A binary file without its own buffer, naming the outside one beside it.
    const std::string model = glbOf(R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
        "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}],
        "bufferViews":[{"buffer":0,"byteLength":36}],
        "buffers":[{"byteLength":36,"uri":")" +
                                        (folder / "triangle.bin").string() + R"("}]})",
                                    "");
    std::ofstream(folder / "outside.glb", std::ios::binary) << model;
    std::string error;
    EXPECT_FALSE(loadModel(folder / "outside.glb", 1000, &error));
    EXPECT_NE(error.find("triangle.bin"), std::string::npos) << error;
    fs::remove_all(folder);
}

TEST(ModelLoadTest, ABinaryChunkLongerThanTheFileIsRefused) {
    // The triangle's file cut by up to its binary chunk's 8-byte header, the total length put right:
    // the chunk claims bytes the file does not have.
    for (std::size_t cut : {1u, 4u, 8u}) {
        SCOPED_TRACE(cut);
        std::string file = triangle();
        file.resize(file.size() - cut);
        const auto total = static_cast<std::uint32_t>(file.size());
        std::memcpy(file.data() + 8, &total, 4);
        std::string error;
        EXPECT_FALSE(
            loadModel(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()),
                      1000, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ModelLoadTest, AFileTheLibraryThrowsOnIsRefused) {
    // Found by the glTF fuzz target: a buffer of no bytes in a file with a binary chunk made the
    // library throw out of loadModel.
    std::ifstream in(std::filesystem::path(FAUNIX_SOURCE_DIR) / "tests/fixtures/models/empty-binary-buffer.glb",
                     std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.empty());
    std::string error;
    EXPECT_FALSE(loadModel(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), 1000, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine::testing
