#pragma once
// Models: the geometry of a mesh name. A name resolves to a glTF 2.0 binary file
// (<resources>/models/NAME.glb); the triangles of every mesh the default scene places are read
// once, with the node transforms applied and each material's base colour baked into the
// vertices. A name without a usable file gets the placeholder box (one warning per name).
//
//   loadModel(file, vertexBudget)  the file's triangles, or nullopt and *error for a file that
//                                  does not parse, has no mesh, names missing buffers or data
//                                  past them, nests nodes deeper than maxNodeDepth, or holds more
//                                  vertices than the budget.
//   placeholderBox()               a unit box standing on y = 0 (x and z from -0.5 to 0.5).
//
// A model with skins or animations keeps its nodes, its skins' joints and its clips (ModelRig):
// skinned vertices stay in their bind pose weighted to joints, the parts of other nodes are
// weighted wholly to their node, and poseRig() gives the palette for a clip at a time. A model
// with neither is flattened as before and drawn as it is.
//
// The placeholder box and the triangles of a model follow the glTF rule for their front: counter-
// clockwise in the model's own (right-handed) axes; the renderer works out from each object's and
// camera's matrices which way round that is on the screen.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
    // Posed models: up to four entries of the joint palette and their weights (all zero when the
    // model is drawn as it was modelled).
    float joints[4];
    float weights[4];
};

// A node of a posed model, parents before their children.
struct ModelNode {
    int parent = -1;
    Vector3 translation{0, 0, 0};
    Quaternion rotation = Quaternion::identity();
    Vector3 scale{1, 1, 1};
};

// One animated property of a node: key times (seconds, rising) and the values at them (3 floats
// a key for translation and scale, 4 for rotation).
struct AnimationChannel {
    enum class Path { Translation, Rotation, Scale };
    int node = 0;
    Path path = Path::Translation;
    bool step = false;  // hold each key until the next; else linear (rotations: spherical)
    std::vector<float> times;
    std::vector<float> values;
};

struct AnimationClip {
    std::string name;
    int stateHash = 0;  // Animator::fullPathHash(name): the animator state it plays for
    float duration = 0;
    std::vector<AnimationChannel> channels;
};

// What poses a model: its nodes, the palette (node and inverse bind matrix per entry) its
// vertices are weighted to, and its clips. Empty for a model without skins or animations.
struct ModelRig {
    std::vector<ModelNode> nodes;
    std::vector<int> paletteNodes;
    std::vector<Matrix4x4> inverseBind;
    std::vector<AnimationClip> clips;

    bool posed() const { return !paletteNodes.empty(); }
    const AnimationClip* clipFor(int stateHash) const;
};

// Triangles seen from behind are drawn only where the model's material asks for both sides. The
// first `frontOnly` indices are the one-sided triangles, each counter-clockwise seen from its front
// once its part is placed (a part whose node transform mirrors has its triangles turned round at
// load); the triangles after them are drawn from both sides. A posed part whose joints could
// mirror it in some pose counts as two-sided.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    std::size_t frontOnly = 0;
    ModelRig rig;
};

// The largest joint palette a model may have (skin joints plus the rigid parts of an animated
// model), as the shader holds it.
constexpr std::size_t maxPaletteSize = 128;

// The deepest a model's nodes may nest (a root is at depth 1); a deeper file is refused.
constexpr std::size_t maxNodeDepth = 256;

std::optional<MeshData> loadModel(const std::filesystem::path& file, std::size_t vertexBudget,
                                  std::string* error = nullptr);
// The same from the file's bytes. A model's buffers and pictures come from its own binary chunk
// only: a name of an outside file in it is never opened.
std::optional<MeshData> loadModel(std::span<const std::uint8_t> bytes, std::size_t vertexBudget,
                                  std::string* error = nullptr);
const MeshData& placeholderBox();

// The palette of `rig` posed by `clip` at `time` seconds (nullptr or no channels: the rest
// pose). `nodes` is scratch space for the nodes' world matrices; neither vector shrinks, so a
// caller that keeps them does not allocate once they have grown.
void poseRig(const ModelRig& rig, const AnimationClip* clip, float time, std::vector<Matrix4x4>& nodes,
             std::vector<Matrix4x4>& palette);

}  // namespace engine
