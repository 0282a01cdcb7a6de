// Models by name: a glTF binary file under the resources' models/ folder is drawn with its
// material colour; a missing or broken file draws the placeholder box and is reported once.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Renderer.h"
#include "platform/Resources.h"
#include "platform/render/Models.h"
#include "platform/render/RenderFixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// A glTF binary file: the JSON chunk and the binary chunk, each padded to four bytes.
std::string glb(std::string json, const std::vector<float>& binary) {
    while (json.size() % 4) json += ' ';
    std::string bin(binary.size() * 4, '\0');
    if (!binary.empty()) std::memcpy(bin.data(), binary.data(), bin.size());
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

// One green triangle, large enough to cover the middle of the view from 3 units away.
std::string triangle(int bufferLength = 36) {
    return glb(R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0},"material":0}]}],
        "materials":[{"pbrMetallicRoughness":{"baseColorFactor":[0,1,0,1]}}],
        "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}],
        "bufferViews":[{"buffer":0,"byteLength":)" + std::to_string(bufferLength) + R"(}],
        "buffers":[{"byteLength":36}]})",
               {-3, -3, 0, 3, -3, 0, 0, 3, 0});
}

class ModelDrawTest : public RenderFixture {
protected:
    fs::path folder;

    void SetUp() override {
        RenderFixture::SetUp();
        folder = fs::temp_directory_path() / ("faunix-models-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                              "-" + std::to_string(::getpid()));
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

}  // namespace
}  // namespace engine::testing
