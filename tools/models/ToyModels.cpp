/*
 * Builds binary glTF models out of coloured boxes and writes one file per animal, then the name
 * plate. Control runs from writeAppModels, which gathers names, through toyAnimalModel, which
 * turns an animal's proportions and colours into a list of boxes, to glbOf, which turns boxes into
 * triangles and packs them with their JSON description. The name plate takes the same path with a
 * single box. A box refers to its colour by index, so the box list and the colour list given to
 * glbOf must agree. The only state kept between calls is the constant table of looks.
 */
#include "models/ToyModels.h"

#include <cstring>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/scenes/MainSceneCatalogue.h"
#include "platform/Files.h"

namespace faunix::tools {

namespace {

// Channels run from 0 to 1 and go unchanged into the material's base colour, with alpha fixed at
// 1.
struct Rgb {
    float r, g, b;
};

// Each min must be no greater than its max, because the winding in glbOf assumes it. The material
// indexes the colour list passed to glbOf; a box whose index matches no entry there is left out of
// the mesh.
struct Box {
    float min[3], max[3];
    int material;
};

// Sizes are in model units: length runs along z, height is the body's alone, and legs is the gap
// below the body. The defaults serve animals that have no table entry.
struct Look {
    Rgb body, accent;
    float length = 0.8f, height = 0.45f, legs = 0.35f;
};

// Looks up by exact, case-sensitive name, so a variant such as Dog2 needs its own entry. The keys
// may be string views because they point at literals, which outlive the static map.
Look lookOf(std::string_view animal) {
    static const std::map<std::string_view, Look> looks = {
        {"Ant", {{0.25f, 0.1f, 0.05f}, {0.1f, 0.05f, 0.02f}, 0.7f, 0.25f, 0.2f}},
        {"Bear", {{0.45f, 0.28f, 0.15f}, {0.3f, 0.18f, 0.1f}, 0.9f, 0.55f, 0.3f}},
        {"Bear2", {{0.9f, 0.9f, 0.88f}, {0.2f, 0.2f, 0.2f}, 0.9f, 0.55f, 0.3f}},
        {"Cat", {{0.95f, 0.6f, 0.25f}, {0.9f, 0.85f, 0.8f}, 0.7f, 0.35f, 0.3f}},
        {"Cow", {{0.95f, 0.95f, 0.92f}, {0.15f, 0.12f, 0.1f}, 1.0f, 0.5f, 0.4f}},
        {"Dog", {{0.75f, 0.55f, 0.3f}, {0.35f, 0.22f, 0.1f}, 0.8f, 0.4f, 0.35f}},
        {"Dog2", {{0.3f, 0.3f, 0.32f}, {0.9f, 0.9f, 0.9f}, 0.8f, 0.4f, 0.35f}},
        {"Elephant", {{0.55f, 0.55f, 0.6f}, {0.45f, 0.45f, 0.5f}, 1.1f, 0.7f, 0.45f}},
        {"Fox", {{0.9f, 0.4f, 0.1f}, {0.95f, 0.95f, 0.95f}, 0.8f, 0.35f, 0.3f}},
        {"Frog", {{0.3f, 0.75f, 0.2f}, {0.9f, 0.85f, 0.3f}, 0.6f, 0.3f, 0.12f}},
        {"Giraffe", {{0.95f, 0.75f, 0.3f}, {0.55f, 0.35f, 0.15f}, 0.8f, 0.45f, 0.7f}},
        {"Horse", {{0.55f, 0.35f, 0.2f}, {0.2f, 0.12f, 0.08f}, 1.0f, 0.45f, 0.55f}},
        {"Iguana", {{0.4f, 0.65f, 0.3f}, {0.25f, 0.45f, 0.2f}, 1.0f, 0.2f, 0.12f}},
        {"JellyFish", {{0.95f, 0.55f, 0.85f}, {0.8f, 0.4f, 0.9f}, 0.6f, 0.45f, 0.4f}},
        {"Kangaroo", {{0.75f, 0.5f, 0.3f}, {0.9f, 0.75f, 0.55f}, 0.6f, 0.6f, 0.4f}},
        {"Leopard", {{0.95f, 0.75f, 0.35f}, {0.2f, 0.15f, 0.1f}, 0.9f, 0.4f, 0.35f}},
        {"Lion", {{0.9f, 0.65f, 0.25f}, {0.6f, 0.3f, 0.1f}, 0.9f, 0.45f, 0.35f}},
        {"Monkey", {{0.5f, 0.32f, 0.18f}, {0.9f, 0.75f, 0.6f}, 0.5f, 0.5f, 0.35f}},
        {"Moose", {{0.4f, 0.25f, 0.15f}, {0.85f, 0.75f, 0.55f}, 1.0f, 0.5f, 0.55f}},
        {"Narwhal", {{0.6f, 0.65f, 0.75f}, {0.95f, 0.95f, 0.9f}, 1.1f, 0.4f, 0.1f}},
        {"Octopus", {{0.9f, 0.35f, 0.35f}, {0.75f, 0.2f, 0.25f}, 0.6f, 0.55f, 0.3f}},
        {"Orca", {{0.1f, 0.1f, 0.12f}, {0.95f, 0.95f, 0.95f}, 1.1f, 0.45f, 0.1f}},
        {"Penguin", {{0.1f, 0.1f, 0.15f}, {0.95f, 0.95f, 0.95f}, 0.45f, 0.7f, 0.15f}},
        {"Pig", {{0.95f, 0.65f, 0.7f}, {0.85f, 0.5f, 0.55f}, 0.8f, 0.45f, 0.25f}},
        {"QueenBee", {{0.95f, 0.8f, 0.1f}, {0.1f, 0.08f, 0.05f}, 0.6f, 0.35f, 0.2f}},
        {"Rabbit", {{0.85f, 0.85f, 0.85f}, {0.95f, 0.7f, 0.75f}, 0.6f, 0.4f, 0.2f}},
        {"Rhino", {{0.55f, 0.55f, 0.55f}, {0.85f, 0.85f, 0.8f}, 1.1f, 0.55f, 0.35f}},
        {"Snake", {{0.35f, 0.6f, 0.2f}, {0.85f, 0.75f, 0.2f}, 1.2f, 0.15f, 0.02f}},
        {"Turtle", {{0.3f, 0.5f, 0.25f}, {0.6f, 0.45f, 0.25f}, 0.8f, 0.35f, 0.12f}},
        {"Urial", {{0.7f, 0.5f, 0.3f}, {0.9f, 0.85f, 0.75f}, 0.8f, 0.4f, 0.45f}},
        {"Vulture", {{0.3f, 0.25f, 0.2f}, {0.9f, 0.75f, 0.7f}, 0.6f, 0.5f, 0.3f}},
        {"Whale", {{0.25f, 0.35f, 0.6f}, {0.8f, 0.85f, 0.9f}, 1.3f, 0.55f, 0.1f}},
        {"XrayFish", {{0.75f, 0.85f, 0.9f}, {0.3f, 0.3f, 0.35f}, 0.7f, 0.35f, 0.1f}},
        {"Yak", {{0.3f, 0.2f, 0.15f}, {0.85f, 0.8f, 0.7f}, 1.0f, 0.55f, 0.35f}},
        {"Zebra", {{0.95f, 0.95f, 0.95f}, {0.1f, 0.1f, 0.1f}, 1.0f, 0.45f, 0.5f}},
    };
    auto it = looks.find(animal);
    // An unknown name still gives a model: a grey animal with the default sizes, not an error.
    return it != looks.end() ? it->second : Look{{0.7f, 0.7f, 0.7f}, {0.4f, 0.4f, 0.4f}};
}

// Boxes as triangles with flat normals, one primitive per material; packed into a GLB.
std::vector<std::uint8_t> glbOf(const std::vector<Box>& boxes, const std::vector<Rgb>& materials) {
    using nlohmann::json;
    // Holds interleaved vertices for the whole mesh, six floats each: position, then normal. A box
    // adds 6 faces x 6 vertices = 36 vertices, or 864 bytes. Corners are repeated, not indexed,
    // since each face needs its own normal.
    std::vector<float> data;
    json primitives = json::array(), accessors = json::array(), views = json::array(), mats = json::array();
    for (std::size_t m = 0; m < materials.size(); ++m) {
        const std::size_t start = data.size();
        // Starts inverted so that the first vertex sets both bounds; glTF requires min and max on
        // position accessors.
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        std::size_t vertices = 0;
        for (const Box& b : boxes) {
            if (b.material != static_cast<int>(m)) continue;
            // Six faces: normal axis, sign; four corners each, two triangles, counter-clockwise outside.
            for (int axis = 0; axis < 3; ++axis)
                for (int sign : {-1, 1}) {
                    // Taking the next two axes in cyclic order makes u cross v point along +axis,
                    // e.g. y cross z gives +x.
                    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                    float corner[4][3];
                    const int uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                    for (int c = 0; c < 4; ++c) {
                        corner[c][axis] = sign > 0 ? b.max[axis] : b.min[axis];
                        corner[c][u] = uv[c][0] ? b.max[u] : b.min[u];
                        corner[c][v] = uv[c][1] ? b.max[v] : b.min[v];
                    }
                    // The first order is counter-clockwise seen from +axis. The negative face is
                    // seen from the other side, so it swaps two corners of each triangle;
                    // otherwise it would face inwards and could be culled.
                    const int order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
                    for (int k : order[sign > 0 ? 0 : 1]) {
                        for (int i = 0; i < 3; ++i) {
                            data.push_back(corner[k][i]);
                            lo[i] = std::min(lo[i], corner[k][i]);
                            hi[i] = std::max(hi[i], corner[k][i]);
                        }
                        for (int i = 0; i < 3; ++i) data.push_back(i == axis ? static_cast<float>(sign) : 0.f);
                        ++vertices;
                    }
                }
        }
        // A colour no box uses gets no view, accessor or material, which avoids an empty buffer
        // view.
        if (vertices == 0) continue;
        const std::size_t byteOffset = start * 4, byteLength = (data.size() - start) * 4;
        const std::size_t view = views.size();
        // The stride of 24 is six floats of 4 bytes. Both accessors share this view, with the
        // normal starting 12 bytes in, after the position.
        views.push_back({{"buffer", 0}, {"byteOffset", byteOffset}, {"byteLength", byteLength}, {"byteStride", 24}});
        const std::size_t position = accessors.size();
        accessors.push_back({{"bufferView", view}, {"byteOffset", 0}, {"componentType", 5126}, {"count", vertices},
                             {"type", "VEC3"}, {"min", {lo[0], lo[1], lo[2]}}, {"max", {hi[0], hi[1], hi[2]}}});
        accessors.push_back({{"bufferView", view}, {"byteOffset", 12}, {"componentType", 5126}, {"count", vertices}, {"type", "VEC3"}});
        // Uses the count of materials written so far, not m, so the index stays right when an
        // unused colour was skipped.
        primitives.push_back({{"attributes", {{"POSITION", position}, {"NORMAL", position + 1}}}, {"material", mats.size()}});
        mats.push_back({{"pbrMetallicRoughness", {{"baseColorFactor", {materials[m].r, materials[m].g, materials[m].b, 1.0}},
                                                   {"metallicFactor", 0.0}}}});
    }
    // The extra braces around a single scene, node, mesh and buffer make each a one-element array,
    // as glTF expects.
    const json doc = {{"asset", {{"version", "2.0"}, {"generator", "faunix toy models"}}},
                      {"scene", 0},
                      {"scenes", {{{"nodes", {0}}}}},
                      {"nodes", {{{"mesh", 0}}}},
                      {"meshes", {{{"primitives", primitives}}}},
                      {"materials", mats},
                      {"accessors", accessors},
                      {"bufferViews", views},
                      {"buffers", {{{"byteLength", data.size() * 4}}}}};
    // GLB chunks must end on a 4-byte boundary, and trailing spaces keep the JSON valid: 1001
    // bytes become 1004. This has to precede the lengths below, which count the padding.
    std::string text = doc.dump();
    while (text.size() % 4) text += ' ';
    std::vector<std::uint8_t> out;
    // Writes the low byte first whatever the host's byte order, as GLB requires.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const std::size_t binBytes = data.size() * 4;
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    u32(2);
    // The total covers the 12-byte header, two 8-byte chunk headers and both payloads. The binary
    // payload needs no padding, being whole 4-byte floats.
    u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + binBytes));
    u32(static_cast<std::uint32_t>(text.size()));
    u32(0x4E4F534A);
    out.insert(out.end(), text.begin(), text.end());
    u32(static_cast<std::uint32_t>(binBytes));
    u32(0x004E4942);
    const std::size_t at = out.size();
    out.resize(at + binBytes);
    if (binBytes) std::memcpy(out.data() + at, data.data(), binBytes);
    return out;
}

Box box(float x0, float y0, float z0, float x1, float y1, float z1, int material) {
    return Box{{x0, y0, z0}, {x1, y1, z1}, material};
}

}  // namespace

// The head overlaps the body and the nose overlaps the head, so no gaps show. For Cat, half is
// 0.35, top 0.65 and head 0.32: the body starts at z = -0.35, the head spans -0.606 to -0.286, and
// the nose starts at -0.654.
std::vector<std::uint8_t> toyAnimalModel(std::string_view animal) {
    const Look look = lookOf(animal);
    // Animals with very short legs lie on the card.
    const float half = look.length / 2, w = 0.2f, leg = look.legs > 0.05f ? look.legs : 0, top = leg + look.height;
    std::vector<Box> boxes;
    boxes.push_back(box(-w, leg, -half, w, top, half, 0));  // body, head towards -z
    // The cap keeps big animals from getting huge heads, while flat ones shrink: Snake, 0.15 high,
    // gets 0.2.
    const float head = std::min(0.32f, look.height + 0.05f);
    boxes.push_back(box(-head / 2, top - head * 0.6f, -half - head * 0.8f, head / 2, top + head * 0.4f, -half + head * 0.2f, 0));
    boxes.push_back(box(-0.06f, top - head * 0.35f, -half - head * 0.95f, 0.06f, top - head * 0.05f, -half - head * 0.75f, 1));  // nose
    if (leg > 0)
        for (float x : {-w + 0.06f, w - 0.06f})
            for (float z : {-half + 0.1f, half - 0.1f}) boxes.push_back(box(x - 0.05f, 0, z - 0.05f, x + 0.05f, leg, z + 0.05f, 1));
    boxes.push_back(box(-0.03f, top - 0.1f, half, 0.03f, top - 0.04f, half + 0.25f, 1));  // tail
    boxes.push_back(box(-w * 0.6f, top, -half * 0.4f, w * 0.6f, top + 0.04f, half * 0.3f, 1));  // back stripe
    return glbOf(boxes, {look.body, look.accent});
}

std::vector<std::uint8_t> namePlateModel() {
    return glbOf({box(-0.45f, 0, -0.12f, 0.45f, 0.04f, 0.12f, 0)}, {{0.95f, 0.9f, 0.75f}});
}

// The set merges names found in both sources and sorts them, so each model is written once and in
// a stable order, with NamePlate last. A failed write throws, and files written before it stay in
// the folder.
std::vector<std::string> writeAppModels(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& a : mainscene::catalogueAnimals()) names.insert(a.name);
    for (const auto& c : mainscene::cardSpecs()) names.insert(c.model);
    std::filesystem::create_directories(folder);
    std::vector<std::string> written;
    for (const std::string& name : names) {
        std::string error;
        if (!engine::files::writeAtomic(folder / (name + ".glb"), toyAnimalModel(name), &error))
            throw std::runtime_error(error);
        written.push_back(name);
    }
    std::string error;
    if (!engine::files::writeAtomic(folder / "NamePlate.glb", namePlateModel(), &error)) throw std::runtime_error(error);
    written.push_back("NamePlate");
    return written;
}

}  // namespace faunix::tools
