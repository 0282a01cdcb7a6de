/*
 * Turns a binary glTF model into one MeshData and computes the poses of models that have a rig.
 * Loading by path reads the bytes and passes them to the overload that checks the chunk lengths,
 * lets tinygltf parse them and walks the chosen scene. A still model gets its node transforms
 * baked into its vertices, while one with skins or animations keeps its nodes and clips and has
 * its vertices bound to palette entries; both end in addPrimitive. ModelError carries a refusal up
 * to loadModel, which returns it as text. poseRig relies on the order set while loading: parents
 * before children, channels sorted by node. This define compiles tinygltf's implementation here,
 * so no other source file may have it.
 */
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_USE_CPP14
#include "platform/render/Models.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <unordered_map>

#include <tiny_gltf.h>

#include "platform/core/Math.h"
#include "platform/io/Files.h"
#include "platform/world/Animator.h"

namespace engine {

namespace {

// Carries the reason for refusing a model from the nested readers to loadModel, which catches this
// type and hands the text to its caller.
struct ModelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Pictures inside a model are not used (models are coloured by their materials); they are
// skipped undecoded, so no image decoder ever sees a model's bytes.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // True tells tinygltf that the picture was dealt with; false would make the whole load fail.
    return true;
}

// The bytes of element i of an accessor, bounds-checked against its view and buffer.
class AccessorReader {
public:
    // Does the checking for the whole accessor up front, so the reading methods below can skip it.
    // They rely on i being less than size() and on the component type being one the caller listed
    // here.
    AccessorReader(const tinygltf::Model& model, int index, int type, std::initializer_list<int> componentTypes) {
        if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
            throw ModelError("an accessor that does not exist");
        const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(index)];
        if (accessor.sparse.isSparse) throw ModelError("sparse accessors are not supported");
        if (accessor.type != type) throw ModelError("an accessor of the wrong type");
        bool known = false;
        for (int c : componentTypes) known = known || c == accessor.componentType;
        if (!known) throw ModelError("an accessor of an unsupported component type");
        if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= model.bufferViews.size())
            throw ModelError("an accessor names a missing buffer view");
        const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
            throw ModelError("a buffer view names a missing buffer");
        const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
        componentType = accessor.componentType;
        const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(type));
        componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(componentType));
        const std::size_t element = static_cast<std::size_t>(components) * static_cast<std::size_t>(componentSize);
        // A byteStride of 0 means tightly packed elements, so three floats step by 12 bytes.
        // Interleaved data gives a larger stride.
        stride = view.byteStride ? view.byteStride : element;
        count = accessor.count;
        // Written as a subtraction because byteOffset + byteLength could wrap round; the first
        // test makes sure the subtraction itself cannot.
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
            throw ModelError("a buffer view reaches past its buffer");
        // With no elements, count - 1 would wrap to a huge number, so an empty accessor skips the
        // range check.
        if (count > 0) {
            if (stride < element) throw ModelError("a buffer view's stride is shorter than its elements");
            // The end of the last element, measured from the view's start. Offset 8, stride 16, 3
            // elements of 12 bytes: 8 + 32 + 12 = 52, so the view needs at least 52 bytes.
            const std::size_t last = accessor.byteOffset + stride * (count - 1) + element;
            // The sum above may have wrapped for huge values. The first two tests bound the offset
            // and the count by the view's length, so by the time `last` is compared it is a true
            // sum.
            if (accessor.byteOffset > view.byteLength || count - 1 > view.byteLength / stride || last > view.byteLength)
                throw ModelError("an accessor reaches past its buffer view");
        }
        // Points into the model's buffer without owning it, so a reader must not outlive the model
        // or a change to that buffer.
        base = data.data() + view.byteOffset + accessor.byteOffset;
    }

    std::size_t size() const { return count; }

    // For accessors opened as float, whose components are 4 bytes apart. memcpy is used because
    // the bytes in the file need not be aligned for a float. NaN and infinity pass through
    // unchanged.
    float floatAt(std::size_t i, int component) const {
        float value;
        std::memcpy(&value, base + stride * i + static_cast<std::size_t>(component) * 4, 4);
        return value;
    }
    // A float, or an unsigned byte or short read as a fraction of its largest value.
    float fractionAt(std::size_t i, int component) const {
        // A byte of 255 gives 1 and one of 51 gives .2. Floats fall to the default case and are
        // returned as stored, even outside 0 to 1.
        const unsigned char* p = base + stride * i + static_cast<std::size_t>(component * componentSize);
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return static_cast<float>(*p) / 255.f;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return static_cast<float>(v) / 65535.f;
            }
            default: return floatAt(i, component);
        }
    }
    // An unsigned byte or short.
    std::uint32_t uintAt(std::size_t i, int component) const {
        // Whatever is not an unsigned byte is read as two bytes, so this fits just the accessors
        // opened with those two types, as the joints are.
        const unsigned char* p = base + stride * i + static_cast<std::size_t>(component * componentSize);
        if (componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) return *p;
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    std::uint32_t indexAt(std::size_t i) const {
        // For scalar accessors, so there is no component offset. The default case reads four
        // bytes, the remaining index type that addPrimitive allows.
        const unsigned char* p = base + stride * i;
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            default: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
        }
    }

private:
    const unsigned char* base = nullptr;
    std::size_t stride = 0;
    std::size_t count = 0;
    int componentType = 0;
    int componentSize = 0;
};

// A node's own translation, rotation and scale (a matrix is taken apart; it holds no shear).
ModelNode nodeParts(const tinygltf::Node& node) {
    // Rigs need the parts separately because a clip replaces one of them and leaves the others.
    // When the node has a full matrix, its separate parts are ignored; a part that is absent keeps
    // ModelNode's default.
    ModelNode out;
    if (node.matrix.size() == 16) {
        Matrix4x4 m;
        // glTF and Matrix4x4 both store columns one after another, so the numbers are copied in
        // order and m[0] to m[2] are the x axis.
        for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        const Vector3 x{m.m[0], m.m[1], m.m[2]}, y{m.m[4], m.m[5], m.m[6]}, z{m.m[8], m.m[9], m.m[10]};
        out.translation = m.getPosition();
        // Lengths are never negative, so a reflection is lost here and has to be restored from the
        // determinant below.
        out.scale = {x.magnitude(), y.magnitude(), z.magnitude()};
        // The rotation is built from the z and y axes, and both are divided by their length. If
        // either is flat, the default rotation stays instead of a division by zero.
        if (out.scale.y > 0 && out.scale.z > 0)
            out.rotation = Quaternion::lookRotation(z / out.scale.z, y / out.scale.y);
        // Negating x is enough for a mirror along another axis too. With z reversed, lookRotation
        // gives a half turn about y, which reverses x and z; the negative x scale then puts x
        // back, leaving z alone reversed.
        if (m.determinant() < 0) out.scale.x = -out.scale.x;  // a mirror: x points against y and z's rotation
        return out;
    }
    if (node.translation.size() == 3)
        out.translation = {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                           static_cast<float>(node.translation[2])};
    if (node.scale.size() == 3)
        out.scale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                     static_cast<float>(node.scale[2])};
    if (node.rotation.size() == 4)
        out.rotation = Quaternion{static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
                                  static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3])}
                           .normalized();
    return out;
}

// The node's local transform for still models. A given matrix is used whole, so shear that
// nodeParts could not express is kept here.
Matrix4x4 nodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Matrix4x4 m;
        for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        return m;
    }
    // The values glTF gives to absent parts: no translation, no rotation, a scale of 1.
    Vector3 t{0, 0, 0}, s{1, 1, 1};
    Quaternion r = Quaternion::identity();
    if (node.translation.size() == 3)
        t = {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
             static_cast<float>(node.translation[2])};
    if (node.scale.size() == 3)
        s = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]), static_cast<float>(node.scale[2])};
    if (node.rotation.size() == 4)
        r = Quaternion{static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
                       static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3])}
                .normalized();
    return Matrix4x4::trs(t, r, s);
}

// How a palette entry turns the faces of what hangs on it, in every pose the model's clips give.
enum class Facing : signed char { Kept = 1, Mirrored = -1, Varies = 0 };

// How the vertices of a posed model's part hang on its palette: a skin's joints from `offset`
// (count of them), or wholly on the entry `rigid`; `facing` holds every entry's Facing.
struct PaletteBinding {
    int offset = 0, count = 0;
    // -1 means the part is bound through its skin's joints; otherwise this is the one palette
    // entry that moves the whole part.
    int rigid = -1;
    // Points at loadRig's vector itself and not at its elements, so it stays valid while entries
    // are still being added. Must be set on a binding before addPrimitive gets it.
    const std::vector<Facing>* facing = nullptr;
};

// The triangles being read: one-sided ones (counter-clockwise from their front, after the part's
// transform) and those drawn from both sides.
struct Triangles {
    // Indices into the vertices of the whole model. The lists stay apart until all parts are read,
    // so that the one-sided triangles end up as one unbroken run in the index buffer.
    std::vector<std::uint32_t> frontOnly, twoSided;
};

void addPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, const Matrix4x4& transform,
                  std::size_t budget, MeshData& out, Triangles& triangles, const PaletteBinding* binding = nullptr) {
    // -1 is a mode left unset, which glTF takes as triangles. Points, lines, strips and fans are
    // passed over without an error.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) return;
    auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) throw ModelError("a mesh part without positions");
    const AccessorReader positions(model, position->second, TINYGLTF_TYPE_VEC3, {TINYGLTF_COMPONENT_TYPE_FLOAT});
    // The budget covers the whole model, not one part. With a budget of 1000 and 900 vertices
    // held, 150 more are refused because 900 > 850. The first test keeps the subtraction from
    // wrapping below zero.
    if (positions.size() > budget || out.vertices.size() > budget - positions.size())
        throw ModelError("more than " + std::to_string(budget) + " vertices");

    std::optional<AccessorReader> normals, uvs;
    if (auto n = primitive.attributes.find("NORMAL"); n != primitive.attributes.end()) {
        normals.emplace(model, n->second, TINYGLTF_TYPE_VEC3,
                        std::initializer_list<int>{TINYGLTF_COMPONENT_TYPE_FLOAT});
        // Equal numbers let the vertex loop use one index i for all the attributes without further
        // checks.
        if (normals->size() != positions.size()) throw ModelError("normals and positions differ in number");
    }
    if (auto t = primitive.attributes.find("TEXCOORD_0"); t != primitive.attributes.end()) {
        uvs.emplace(model, t->second, TINYGLTF_TYPE_VEC2, std::initializer_list<int>{TINYGLTF_COMPONENT_TYPE_FLOAT});
        if (uvs->size() != positions.size()) throw ModelError("texture coordinates and positions differ in number");
    }
    std::optional<AccessorReader> joints, weights;
    // Joints and weights are read just for skinned parts. A rigid part gets its single entry
    // below, whatever attributes it has.
    if (binding && binding->rigid < 0) {
        auto j = primitive.attributes.find("JOINTS_0");
        auto w = primitive.attributes.find("WEIGHTS_0");
        if (j == primitive.attributes.end() || w == primitive.attributes.end())
            throw ModelError("a skinned mesh part without joints or weights");
        joints.emplace(
            model, j->second, TINYGLTF_TYPE_VEC4,
            std::initializer_list<int>{TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT});
        weights.emplace(model, w->second, TINYGLTF_TYPE_VEC4,
                        std::initializer_list<int>{TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                                   TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT});
        if (joints->size() != positions.size() || weights->size() != positions.size())
            throw ModelError("joints, weights and positions differ in number");
    }
    // White and one-sided unless a material says otherwise. A material index that is out of range
    // is treated like no material.
    float color[4] = {1, 1, 1, 1};
    bool doubleSided = false;
    if (primitive.material >= 0 && static_cast<std::size_t>(primitive.material) < model.materials.size()) {
        const tinygltf::Material& material = model.materials[static_cast<std::size_t>(primitive.material)];
        const std::vector<double>& factor = material.pbrMetallicRoughness.baseColorFactor;
        for (std::size_t i = 0; i < 4 && i < factor.size(); ++i) color[i] = static_cast<float>(factor[i]);
        doubleSided = material.doubleSided;
    }
    // Which way round the part's faces end up: its transform, or the palette entries it hangs on.
    Facing facing = transform.determinant() < 0 ? Facing::Mirrored : Facing::Kept;
    bool facingSeen = false;
    auto hangsOn = [&](int entry) {
        // Merges the facing of the entries the part uses. The first one sets it and a differing
        // one makes it Varies, so Kept followed by Mirrored ends as Varies and can no longer
        // change back.
        const Facing f = (*binding->facing)[static_cast<std::size_t>(entry)];
        if (!facingSeen)
            facing = f, facingSeen = true;
        else if (f != facing)
            facing = Facing::Varies;
    };
    // For normals, as in the mesh pass: the inverse transpose keeps them perpendicular when the
    // scale differs by axis.
    const Matrix4x4 normalMatrix = transform.inverse().transpose();

    // The part's own indices start at 0, so they are shifted by the vertices already held: index 2
    // in a part that starts at 24 becomes 26.
    const std::uint32_t first = static_cast<std::uint32_t>(out.vertices.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        MeshVertex v{};
        const Vector3 p =
            transform.multiplyPoint3x4({positions.floatAt(i, 0), positions.floatAt(i, 1), positions.floatAt(i, 2)});
        // Parts without normals are lit as if they faced straight up.
        Vector3 n{0, 1, 0};
        if (normals)
            n = normalMatrix.multiplyVector({normals->floatAt(i, 0), normals->floatAt(i, 1), normals->floatAt(i, 2)})
                    .normalized();
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        if (uvs) v.uv[0] = uvs->floatAt(i, 0), v.uv[1] = uvs->floatAt(i, 1);
        // The material's colour goes into the vertices, so parts with different materials can
        // share one mesh and one draw. meshSlot reads its alpha to decide whether the mesh is
        // opaque.
        std::memcpy(v.color, color, sizeof color);
        if (joints) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t joint = joints->uintAt(i, k);
                v.weights[k] = std::max(0.f, weights->fractionAt(i, k));
                // A joint number out of range is an error just where its weight counts. With no
                // weight it is clamped below instead, so the stored palette index still lies
                // within the skin.
                if (v.weights[k] > 0 && joint >= static_cast<std::uint32_t>(binding->count))
                    throw ModelError("a vertex weighted to a joint its skin lacks");
                // Joint numbers count within the skin and are moved to the skin's place in the
                // palette: joint 3 of a skin at offset 10 becomes entry 13.
                v.joints[k] = static_cast<float>(
                    binding->offset +
                    static_cast<int>(std::min<std::uint32_t>(joint, static_cast<std::uint32_t>(binding->count - 1))));
                sum += v.weights[k];
                // Joints without weight have no effect on the vertex, so they must not influence
                // the part's facing.
                if (v.weights[k] > 0) hangsOn(static_cast<int>(v.joints[k]));
            }
            if (sum > 0) {
                // The weights must add up to 1, or the blended matrix would also scale the vertex.
                // Weights .5 and .25 add up to .75 and become about .667 and .333.
                for (float& weight : v.weights) weight /= sum;
            } else {
                // Without any weight the blended matrix would be zero and collapse the vertex, so
                // it hangs wholly on the skin's first joint.
                v.joints[0] = static_cast<float>(binding->offset), v.weights[0] = 1;
                hangsOn(binding->offset);
            }
        } else if (binding) {
            v.joints[0] = static_cast<float>(binding->rigid), v.weights[0] = 1;
        }
        out.vertices.push_back(v);
    }
    // One call is enough, since all the vertices of a rigid part share this entry.
    if (binding && binding->rigid >= 0) hangsOn(binding->rigid);
    // Culling goes by a winding fixed at load time. A part whose facing differs between joints or
    // poses would lose visible faces, so it is drawn from both sides like a double-sided material.
    std::vector<std::uint32_t>& list =
        doubleSided || facing == Facing::Varies ? triangles.twoSided : triangles.frontOnly;
    // Marks where this part's indices begin, so that turning triangles round below leaves the
    // earlier parts alone.
    const std::size_t firstIndex = list.size();
    const std::uint32_t count = static_cast<std::uint32_t>(positions.size());
    if (primitive.indices >= 0) {
        const AccessorReader indices(model, primitive.indices, TINYGLTF_TYPE_SCALAR,
                                     {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT});
        if (indices.size() % 3 != 0) throw ModelError("a triangle list with a partial triangle");
        for (std::size_t i = 0; i < indices.size(); ++i) {
            const std::uint32_t index = indices.indexAt(i);
            // Checked against this part's own vertices before the shift, so an index cannot reach
            // into another part or past the end.
            if (index >= count) throw ModelError("an index past the vertices");
            list.push_back(first + index);
        }
    } else {
        // Without indices the vertices themselves form the triangles, three at a time in their
        // order.
        if (count % 3 != 0) throw ModelError("a triangle list with a partial triangle");
        for (std::uint32_t i = 0; i < count; ++i) list.push_back(first + i);
    }
    // A mirrored one-sided part: its triangles turned round, so they are counter-clockwise from
    // their front again.
    if (&list == &triangles.frontOnly && facing == Facing::Mirrored)
        for (std::size_t i = firstIndex; i + 2 < list.size(); i += 3) std::swap(list[i + 1], list[i + 2]);
}

// A posed model's clips (the rig's nodes are in place; `rigIndex` maps glTF nodes to them).
void readClips(const tinygltf::Model& model, const std::vector<int>& rigIndex, ModelRig& rig) {
    for (std::size_t a = 0; a < model.animations.size(); ++a) {
        const tinygltf::Animation& animation = model.animations[a];
        AnimationClip clip;
        // An unnamed clip gets a name from its position, such as "clip 0". The hash of the name is
        // what clipFor compares with the animator's state.
        clip.name = animation.name.empty() ? "clip " + std::to_string(a) : animation.name;
        clip.stateHash = Animator::fullPathHash(clip.name);
        for (const tinygltf::AnimationChannel& c : animation.channels) {
            if (c.target_node < 0 || static_cast<std::size_t>(c.target_node) >= model.nodes.size() ||
                rigIndex[static_cast<std::size_t>(c.target_node)] < 0)
                continue;  // moves nothing that is drawn
            AnimationChannel channel;
            channel.node = rigIndex[static_cast<std::size_t>(c.target_node)];
            int type = TINYGLTF_TYPE_VEC3;
            if (c.target_path == "translation")
                channel.path = AnimationChannel::Path::Translation;
            else if (c.target_path == "scale")
                channel.path = AnimationChannel::Path::Scale;
            else if (c.target_path == "rotation")
                channel.path = AnimationChannel::Path::Rotation, type = TINYGLTF_TYPE_VEC4;
            else
                continue;  // morph weights are not drawn
            if (c.sampler < 0 || static_cast<std::size_t>(c.sampler) >= animation.samplers.size())
                throw ModelError("an animation channel names a missing sampler");
            const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<std::size_t>(c.sampler)];
            // Whatever is neither STEP nor CUBICSPLINE is treated as linear.
            channel.step = sampler.interpolation == "STEP";
            // Cubic splines keep (in-tangent, value, out-tangent) a key: their values are used, linearly.
            const std::size_t perKey = sampler.interpolation == "CUBICSPLINE" ? 3 : 1;
            const AccessorReader times(model, sampler.input, TINYGLTF_TYPE_SCALAR, {TINYGLTF_COMPONENT_TYPE_FLOAT});
            const AccessorReader values(model, sampler.output, type, {TINYGLTF_COMPONENT_TYPE_FLOAT});
            // At least one key is required: sample reads the first and last key without checking
            // for an empty channel.
            if (times.size() == 0 || values.size() != times.size() * perKey)
                throw ModelError("an animation sampler whose keys and values differ in number");
            const int components = type == TINYGLTF_TYPE_VEC4 ? 4 : 3;
            for (std::size_t k = 0; k < times.size(); ++k) {
                const float t = times.floatAt(k, 0);
                // sample searches the times with upper_bound, which needs them in order. Equal
                // neighbours are let through, while NaN and infinity are refused.
                if (!std::isfinite(t) || (k > 0 && t < channel.times.back()))
                    throw ModelError("animation key times that do not rise");
                channel.times.push_back(t);
                // For splines the value is the middle one of three: key 2 is at element 2 * 3 + 1
                // = 7. Other samplers have one element per key, so key 2 is element 2.
                for (int v = 0; v < components; ++v)
                    channel.values.push_back(values.floatAt(k * perKey + (perKey == 3 ? 1 : 0), v));
            }
            // The clip lasts as long as its longest channel; a shorter channel holds its last key
            // until the end.
            clip.duration = std::max(clip.duration, channel.times.back());
            clip.channels.push_back(std::move(channel));
        }
        // Channels by node, so posing meets them in the order it walks the nodes.
        std::stable_sort(clip.channels.begin(), clip.channels.end(),
                         [](const AnimationChannel& x, const AnimationChannel& y) { return x.node < y.node; });
        rig.clips.push_back(std::move(clip));
    }
}

// Which rig nodes some clip could turn into a mirror (or flatten), itself or through a parent:
// a scale key with a component of another sign than the node's own scale, or zero.
std::vector<bool> mirrorsInSomePose(const ModelRig& rig) {
    std::vector<bool> varies(rig.nodes.size(), false);
    for (const AnimationClip& clip : rig.clips)
        for (const AnimationChannel& c : clip.channels) {
            if (c.path != AnimationChannel::Path::Scale) continue;
            const Vector3 own = rig.nodes[static_cast<std::size_t>(c.node)].scale;
            for (std::size_t k = 0; k + 2 < c.values.size(); k += 3)
                if (!(c.values[k] * own.x > 0 && c.values[k + 1] * own.y > 0 && c.values[k + 2] * own.z > 0))
                    varies[static_cast<std::size_t>(c.node)] = true;
        }
    // One pass carries the mark down any number of levels, because a parent precedes its children
    // and has its final value by then.
    for (std::size_t i = 0; i < rig.nodes.size(); ++i)
        if (const int parent = rig.nodes[i].parent; parent >= 0 && varies[static_cast<std::size_t>(parent)])
            varies[i] = true;
    return varies;
}

// A model with skins or animations: its scene's nodes (parents first), every mesh part weighted
// to the palette, and its clips.
void loadRig(const tinygltf::Model& model, const std::vector<int>& roots, std::size_t budget, MeshData& data,
             Triangles& triangles) {
    ModelRig& rig = data.rig;
    // -1 marks a glTF node that the scene does not reach. readClips skips channels aimed at such
    // nodes, and a skin that uses one as a joint is refused.
    std::vector<int> rigIndex(model.nodes.size(), -1);
    std::vector<int> order;  // glTF node of each rig node
    // Parents first, children in their order, walked with a stack of our own.
    struct Frame {
        // `index` is the glTF node, `self` its place in the rig, which its children store as their
        // parent, and `next` the child to enter next.
        int index;
        int self;
        std::size_t next;
    };
    std::vector<Frame> stack;
    auto enter = [&](int index, int parent) {
        if (index < 0 || static_cast<std::size_t>(index) >= model.nodes.size())
            throw ModelError("a node that does not exist");
        // A node has one place in the rig, so meeting it again is an error even under another
        // parent. This also stops cycles.
        if (rigIndex[static_cast<std::size_t>(index)] >= 0)
            throw ModelError("a node placed twice or containing itself");
        if (stack.size() >= maxNodeDepth) throw ModelError("nodes nested deeper than " + std::to_string(maxNodeDepth));
        const int self = static_cast<int>(rig.nodes.size());
        rigIndex[static_cast<std::size_t>(index)] = self;
        ModelNode node = nodeParts(model.nodes[static_cast<std::size_t>(index)]);
        node.parent = parent;
        // rig.nodes and order grow together, so the same position in both means the same node; the
        // mesh loop below depends on that.
        rig.nodes.push_back(node);
        order.push_back(index);
        stack.push_back({index, self, 0});
    };
    for (int root : roots) {
        enter(root, -1);
        while (!stack.empty()) {
            Frame& top = stack.back();
            const std::vector<int>& children = model.nodes[static_cast<std::size_t>(top.index)].children;
            if (top.next == children.size()) {
                stack.pop_back();
                continue;
            }
            // Step past the child before entering it, because enter may move the stack's storage
            // and leave `top` dangling.
            const int child = children[top.next++];
            enter(child, top.self);
        }
    }

    // Comes after the walk, since channels need the rig's node numbers, and before the palette,
    // since the facing of its entries depends on the clips' scale keys.
    readClips(model, rigIndex, rig);

    // How each palette entry turns faces: as in the rest pose, unless some clip could change that.
    const std::vector<bool> varies = mirrorsInSomePose(rig);
    std::vector<Matrix4x4> rest, unused;
    // Without a clip this gives the nodes' rest matrices. The palette is still empty at this
    // point, so nothing is written to `unused`.
    poseRig(rig, nullptr, 0, rest, unused);
    std::vector<Facing> facing;
    // The first palette entry of a skin, or -1 until some node uses it. Nodes that share a skin
    // also share its entries.
    std::vector<int> skinOffset(model.skins.size(), -1);
    auto paletteEntry = [&](int rigNode, const Matrix4x4& inverseBind) {
        // drawScene uploads a model's whole palette to one uniform array, so its length has to be
        // limited at load time.
        if (rig.paletteNodes.size() >= maxPaletteSize)
            throw ModelError("more than " + std::to_string(maxPaletteSize) + " joints and moving parts");
        rig.paletteNodes.push_back(rigNode);
        rig.inverseBind.push_back(inverseBind);
        // The sign tells whether the entry mirrors in the rest pose: a joint scaled by -1 in x
        // with an identity inverse bind gives a negative value. Zero means flattened, where
        // neither side is the front, so it counts as Varies.
        const float turn = (rest[static_cast<std::size_t>(rigNode)] * inverseBind).determinant();
        facing.push_back(varies[static_cast<std::size_t>(rigNode)] || turn == 0 ? Facing::Varies
                             : turn > 0                                         ? Facing::Kept
                                                                                : Facing::Mirrored);
        return static_cast<int>(rig.paletteNodes.size()) - 1;
    };
    for (std::size_t i = 0; i < order.size(); ++i) {
        const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(order[i])];
        if (node.mesh < 0) continue;
        if (static_cast<std::size_t>(node.mesh) >= model.meshes.size()) throw ModelError("a node names a missing mesh");
        PaletteBinding binding;
        binding.facing = &facing;
        if (node.skin >= 0) {
            if (static_cast<std::size_t>(node.skin) >= model.skins.size())
                throw ModelError("a node names a missing skin");
            const tinygltf::Skin& skin = model.skins[static_cast<std::size_t>(node.skin)];
            if (skin.joints.empty()) throw ModelError("a skin without joints");
            // A reference, so setting it below also records the skin's place for later nodes that
            // use the same skin.
            int& offset = skinOffset[static_cast<std::size_t>(node.skin)];
            if (offset < 0) {
                std::optional<AccessorReader> inverse;
                if (skin.inverseBindMatrices >= 0) {
                    inverse.emplace(model, skin.inverseBindMatrices, TINYGLTF_TYPE_MAT4,
                                    std::initializer_list<int>{TINYGLTF_COMPONENT_TYPE_FLOAT});
                    // Extra matrices are ignored; too few would leave joints without one.
                    if (inverse->size() < skin.joints.size())
                        throw ModelError("a skin with fewer inverse bind matrices than joints");
                }
                for (std::size_t j = 0; j < skin.joints.size(); ++j) {
                    const int joint = skin.joints[j];
                    if (joint < 0 || static_cast<std::size_t>(joint) >= model.nodes.size() ||
                        rigIndex[static_cast<std::size_t>(joint)] < 0)
                        throw ModelError("a skin joint that is not in the scene");
                    // glTF takes missing inverse bind matrices as identity, meaning the vertices
                    // are already in joint space.
                    Matrix4x4 m = Matrix4x4::identity();
                    if (inverse)
                        for (int k = 0; k < 16; ++k) m.m[k] = inverse->floatAt(j, k);
                    const int entry = paletteEntry(rigIndex[static_cast<std::size_t>(joint)], m);
                    // The joints are added one after another with nothing in between, so joint j
                    // is at offset + j, as addPrimitive assumes.
                    if (j == 0) offset = entry;
                }
            }
            binding.offset = offset;
            binding.count = static_cast<int>(skin.joints.size());
        } else {
            // i is also the rig node's number. With an identity inverse bind the entry is simply
            // the node's posed matrix, so the vertices stay in the node's own space. Each node
            // with an unskinned mesh takes an entry of its own.
            binding.rigid = paletteEntry(static_cast<int>(i), Matrix4x4::identity());
        }
        // The transform is identity because the palette does the moving. For a skinned mesh glTF
        // ignores the node's own transform, and here it is left out as well. A mesh used by two
        // nodes adds its vertices twice, once for each binding.
        for (const tinygltf::Primitive& p : model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
            addPrimitive(model, p, Matrix4x4::identity(), budget, data, triangles, &binding);
    }
}

}  // namespace

std::optional<MeshData> loadModel(const std::filesystem::path& file, std::size_t vertexBudget, std::string* error) {
    const std::optional<std::vector<std::uint8_t>> bytes = files::readAll(file);
    if (!bytes) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    // The explicit span selects the overload for bytes, which does the actual loading.
    return loadModel(std::span<const std::uint8_t>(*bytes), vertexBudget, error);
}

std::optional<MeshData> loadModel(std::span<const std::uint8_t> bytes, std::size_t vertexBudget, std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<MeshData> {
        if (error) *error = message;
        return std::nullopt;
    };
    // tinygltf takes the length as an unsigned int, so a larger size would be cut short by the
    // cast below.
    if (bytes.size() > std::numeric_limits<unsigned>::max()) return fail("the file is too large");
    // The container's chunk lengths are checked here: the glTF library's own check of the binary
    // chunk forgets that chunk's 8-byte header and would read past the end of the bytes.
    auto u32 = [&bytes](std::size_t at) {
        // The caller must make sure that four bytes exist at `at`.
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    if (bytes.size() >= 20 && std::memcmp(bytes.data(), "glTF", 4) == 0) {
        // The JSON chunk follows a 12-byte file header and its own 8-byte chunk header, with its
        // length at byte 12. The sum is done in 64 bits because a length near the 32-bit limit
        // would wrap.
        const std::uint64_t jsonEnd = 20 + std::uint64_t{u32(12)};
        if (jsonEnd > bytes.size()) return fail("the JSON chunk runs past the end of the file");
        // The binary chunk is optional, so it is checked just when its header fits. With jsonEnd
        // 120 and a chunk length of 40, the file must hold 120 + 8 + 40 = 168 bytes.
        if (jsonEnd + 8 <= bytes.size() &&
            jsonEnd + 8 + std::uint64_t{u32(static_cast<std::size_t>(jsonEnd))} > bytes.size())
            return fail("the binary chunk runs past the end of the file");
    }
    tinygltf::TinyGLTF loader;
    // Must be set before loading; without a loader callback tinygltf would have no way to handle
    // the pictures.
    loader.SetImageLoader(skipImage, nullptr);
    // A binary file carries its buffers: a model never reads another file by a name it gives.
    tinygltf::FsCallbacks noFiles{};
    noFiles.FileExists = [](const std::string&, void*) { return true; };  // so that reading it is refused below
    noFiles.ExpandFilePath = [](const std::string& path, void*) { return path; };
    // Returning false makes the load fail, and the text added to err names the file for the
    // message that loadModel returns.
    noFiles.ReadWholeFile = [](std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
        if (err) *err += "the model names the outside file " + path + "\n";
        return false;
    };
    noFiles.WriteWholeFile = [](std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
        return false;
    };
    loader.SetFsCallbacks(noFiles);
    tinygltf::Model model;
    std::string err, warn;
    // The library throws on some damaged files (a buffer of no bytes meets `vector::at(0)`): such a
    // file is refused like any other it cannot read.
    bool read = false;
    try {
        read = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()));
    } catch (const std::exception& thrown) {
        return fail(std::string("the file cannot be read: ") + thrown.what());
    }
    if (!read) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        // The trailing line breaks are cut off above because callers put the message inside a
        // sentence, as meshSlot does in its log line.
        return fail(err.empty() ? "not a glTF binary file" : err);
    }
    try {
        MeshData data;
        Triangles triangles;
        std::vector<int> roots;
        if (!model.scenes.empty()) {
            // Without a default scene the first one is used.
            const std::size_t scene = model.defaultScene >= 0 ? static_cast<std::size_t>(model.defaultScene) : 0;
            if (scene >= model.scenes.size()) throw ModelError("the default scene does not exist");
            roots = model.scenes[scene].nodes;
        }
        // A rig needs a scene to take its nodes from. A scene without roots goes to the walk
        // below, adds nothing and is refused as having no mesh.
        if (!roots.empty() && (!model.skins.empty() || !model.animations.empty())) {
            loadRig(model, roots, vertexBudget, data, triangles);
        } else if (!model.scenes.empty()) {
            // Depth first with a stack of our own; `visiting` marks the nodes on the stack.
            std::vector<bool> visiting(model.nodes.size(), false);
            struct Frame {
                int index;
                Matrix4x4 transform;
                std::size_t next;
            };
            std::vector<Frame> stack;
            auto enter = [&](int index, Matrix4x4 parent) {
                if (index < 0 || static_cast<std::size_t>(index) >= model.nodes.size())
                    throw ModelError("a node that does not exist");
                // Just the ancestors of the node are marked, so a node reached again through
                // another parent is accepted and its mesh added once more with that parent's
                // transform. Only a cycle is refused.
                if (visiting[static_cast<std::size_t>(index)]) throw ModelError("a node that contains itself");
                if (stack.size() >= maxNodeDepth)
                    throw ModelError("nodes nested deeper than " + std::to_string(maxNodeDepth));
                visiting[static_cast<std::size_t>(index)] = true;
                const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
                // The parent's transform goes on the left, so a vertex passes through the node's
                // own transform first.
                const Matrix4x4 transform = parent * nodeMatrix(node);
                if (node.mesh >= 0) {
                    if (static_cast<std::size_t>(node.mesh) >= model.meshes.size())
                        throw ModelError("a node names a missing mesh");
                    // The transform is baked into the vertices, so a still model needs no nodes
                    // after loading.
                    for (const tinygltf::Primitive& p : model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
                        addPrimitive(model, p, transform, vertexBudget, data, triangles);
                }
                stack.push_back({index, transform, 0});
            };
            for (int root : roots) {
                enter(root, Matrix4x4::identity());
                while (!stack.empty()) {
                    Frame& top = stack.back();
                    const std::vector<int>& children = model.nodes[static_cast<std::size_t>(top.index)].children;
                    if (top.next == children.size()) {
                        // Leaving a node clears its mark, which is what lets it appear again in
                        // another branch.
                        visiting[static_cast<std::size_t>(top.index)] = false;
                        stack.pop_back();
                        continue;
                    }
                    const int child = children[top.next++];
                    enter(child, top.transform);  // a copy: entering may move the stack
                }
            }
        } else {
            // A file without scenes places its meshes nowhere, so they are added untransformed and
            // overlap around the origin.
            for (const tinygltf::Mesh& mesh : model.meshes)
                for (const tinygltf::Primitive& p : mesh.primitives)
                    addPrimitive(model, p, Matrix4x4::identity(), vertexBudget, data, triangles);
        }
        // The one-sided indices must come first: frontOnly is both their number and the place
        // where the two-sided ones begin, which is where drawScene splits its two draws.
        data.indices = std::move(triangles.frontOnly);
        data.frontOnly = data.indices.size();
        data.indices.insert(data.indices.end(), triangles.twoSided.begin(), triangles.twoSided.end());
        // Also reached when the model has nothing but lines or points, since addPrimitive passes
        // over those.
        if (data.indices.empty()) return fail("no mesh");
        return data;
    } catch (const ModelError& e) {
        return fail(e.what());
    }
}

// Built on the first call and shared afterwards. A cube of side 1 standing on the origin: x and z
// run from -.5 to .5, y from 0 to 1.
const MeshData& placeholderBox() {
    static const MeshData box = [] {
        MeshData data;
        // Each face: its normal and two axes spanning it.
        const float faces[6][9] = {
            {1, 0, 0, 0, 0, -1, 0, 1, 0}, {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, -1},
            {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, -1, 0, 0, 0, 1, 0},
        };
        for (const auto& f : faces) {
            // Four vertices of its own for each face, 24 in total, because shared corners could
            // not hold a different flat normal for each face.
            const std::uint32_t first = static_cast<std::uint32_t>(data.vertices.size());
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                MeshVertex v{};
                for (int k = 0; k < 3; ++k) {
                    // The normal plus or minus the two axes, halved. On the first face the corner
                    // {-1, -1} gives (.5, -.5, .5), which the lift below turns into (.5, 0, .5).
                    v.position[k] = 0.5f * (f[k] + c[0] * f[3 + k] + c[1] * f[6 + k]);
                    v.normal[k] = f[k];
                }
                v.position[1] += 0.5f;
                v.uv[0] = (c[0] + 1) / 2, v.uv[1] = (c[1] + 1) / 2;
                for (float& channel : v.color) channel = 1;
                data.vertices.push_back(v);
            }
            // Two triangles along the diagonal from corner 0 to 2. The first axis crossed with the
            // second gives the normal, so this order is counter-clockwise from outside.
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) data.indices.push_back(first + i);
        }
        data.frontOnly = data.indices.size();  // closed, every face counter-clockwise from outside
        return data;
    }();
    return box;
}

}  // namespace engine

namespace engine {

// The first clip wins when two share a hash. The pointer refers into `clips`, so it is valid as
// long as that vector is not changed.
const AnimationClip* ModelRig::clipFor(int stateHash) const {
    for (const AnimationClip& clip : clips)
        if (clip.stateHash == stateHash) return &clip;
    return nullptr;
}

namespace {

// The channel's value at `time` (clamped to its keys) into `out` (3 or 4 floats).
void sample(const AnimationChannel& c, float time, float* out) {
    // Rotations are quaternions of four floats; translations and scales have three.
    const int n = c.path == AnimationChannel::Path::Rotation ? 4 : 3;
    const std::size_t keys = c.times.size();
    auto at = [&](std::size_t k) { return &c.values[k * static_cast<std::size_t>(n)]; };
    // Needs at least one key, which readClips guarantees. Times before the first key hold its
    // value.
    if (time <= c.times.front() || keys == 1) return static_cast<void>(std::copy_n(at(0), n, out));
    if (time >= c.times.back()) return static_cast<void>(std::copy_n(at(keys - 1), n, out));
    // The first key later than `time`. The two returns above leave a time strictly between the
    // ends, so `next` is at least 1 and within the keys. With keys at 0, 1 and 2 and time 1.5,
    // next is 2, k is 1 and f is .5.
    const std::size_t next =
        static_cast<std::size_t>(std::upper_bound(c.times.begin(), c.times.end(), time) - c.times.begin());
    const std::size_t k = next - 1;
    const float span = c.times[next] - c.times[k];
    // A factor of 0 keeps the earlier key, which is how stepped channels hold their value until
    // the next one.
    const float f = c.step || span <= 0 ? 0.f : (time - c.times[k]) / span;
    const float* a = at(k);
    const float* b = at(next);
    if (n == 4) {
        // Rotations are blended along the arc and brought back to length 1, since the matrix built
        // from them would otherwise distort the model.
        const Quaternion q = Quaternion::slerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, f).normalized();
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    } else {
        for (int i = 0; i < 3; ++i) out[i] = a[i] + (b[i] - a[i]) * f;
    }
}

}  // namespace

void poseRig(const ModelRig& rig, const AnimationClip* clip, float time, std::vector<Matrix4x4>& nodes,
             std::vector<Matrix4x4>& palette) {
    // Both outputs are resized to fit the rig, so callers can pass the same vectors for one rig
    // after another.
    nodes.resize(rig.nodes.size());
    std::size_t next = 0;  // channels are sorted by node
    for (std::size_t i = 0; i < rig.nodes.size(); ++i) {
        ModelNode local = rig.nodes[i];
        // `next` is not reset between nodes. It takes the channels up to node i and stays at the
        // first one of a later node, so the channels are passed over once per pose.
        for (; clip && next < clip->channels.size() && clip->channels[next].node <= static_cast<int>(i); ++next) {
            const AnimationChannel& c = clip->channels[next];
            if (c.node != static_cast<int>(i)) continue;
            float v[4];
            // The sampled value replaces that part of the rest pose; parts without a channel keep
            // their own.
            sample(c, time, v);
            if (c.path == AnimationChannel::Path::Translation)
                local.translation = {v[0], v[1], v[2]};
            else if (c.path == AnimationChannel::Path::Scale)
                local.scale = {v[0], v[1], v[2]};
            else
                local.rotation = Quaternion{v[0], v[1], v[2], v[3]};
        }
        const Matrix4x4 own = Matrix4x4::trs(local.translation, local.rotation, local.scale);
        // The parent's matrix is already final here because parents come earlier in rig.nodes, so
        // this yields the node's transform in model space.
        nodes[i] = local.parent >= 0 ? nodes[static_cast<std::size_t>(local.parent)] * own : own;
    }
    palette.resize(rig.paletteNodes.size());
    // The inverse bind matrix acts first and takes a vertex from the mesh's space into the
    // joint's; the posed node matrix then carries it to where the joint is now.
    for (std::size_t j = 0; j < rig.paletteNodes.size(); ++j)
        palette[j] = nodes[static_cast<std::size_t>(rig.paletteNodes[j])] * rig.inverseBind[j];
}

}  // namespace engine
