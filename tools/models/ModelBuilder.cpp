/*
 * Collects coloured shapes as raw vertex lists and turns them into one binary glTF document.
 * Joints come first: a shape must name a joint that exists, and a clip stores one pose for each
 * joint present when it is made, which `glb` later reads by joint index. Each shape finds the part
 * of its colour, appends its vertices and adds triangles numbered from the part's vertex count
 * before it began. `glb` leaves the stored figure unchanged: it shifts copies of the positions and
 * passes the arrays through one Packer, whose returned accessor numbers link mesh, skin and
 * animations.
 */
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_USE_CPP14
#include "models/ModelBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <tiny_gltf.h>

namespace faunix::models {

namespace {

constexpr float pi = 3.14159265358979f;

Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float length(Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
// A zero vector has no direction and becomes +y, so no division by zero reaches the normals or the
// axis of a tube.
Vec3 normalised(Vec3 a) {
    const float l = length(a);
    return l > 0 ? a * (1 / l) : Vec3{0, 1, 0};
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};
// Hamilton product: the result turns by `b` first and then by `a`, so the order of the arguments
// matters.
Quat multiply(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// `axis` must have unit length. A quaternion holds half the angle, hence 360 and not 180: 90
// degrees gives h = 0.785 and sine and cosine both 0.707.
Quat axisAngle(Vec3 axis, float degrees) {
    const float h = degrees * pi / 360;
    const float s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}
// The innermost factor acts first, which gives the z, x, y order that JointPose promises.
Quat fromEuler(Vec3 degrees) {
    return multiply(axisAngle({0, 1, 0}, degrees.y),
                    multiply(axisAngle({1, 0, 0}, degrees.x), axisAngle({0, 0, 1}, degrees.z)));
}

// Exact comparison is enough here: a joint that the pose function leaves alone keeps the literal
// defaults of JointPose, with no rounding.
bool isRest(Vec3 v, float rest) { return v.x == rest && v.y == rest && v.z == rest; }

// Appends raw floats or integers to the one buffer and makes a view (4-byte aligned) and an
// accessor for them.
class Packer {
public:
    // Creates the buffer that addView writes to as buffers[0], so one Packer serves one model that
    // has no buffer yet. The model must outlive it, as only a reference is kept.
    explicit Packer(tinygltf::Model& target) : model(target) { model.buffers.emplace_back(); }

    // `values` is a flat list, `components` numbers to an element, so 12 floats of 3 components
    // make a count of 4. `bounds` asks for the minimum and maximum of each component, which glTF
    // requires for positions and for animation times.
    int floats(const std::vector<float>& values, int type, int components, int target, bool bounds) {
        const int view = addView(values.data(), values.size() * sizeof(float), target);
        tinygltf::Accessor a;
        a.bufferView = view;
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.type = type;
        a.count = values.size() / static_cast<std::size_t>(components);
        if (bounds) {
            a.minValues.assign(static_cast<std::size_t>(components), std::numeric_limits<double>::max());
            a.maxValues.assign(static_cast<std::size_t>(components), std::numeric_limits<double>::lowest());
            for (std::size_t i = 0; i < values.size(); ++i) {
                // The remainder picks the component: in a list of 3-vectors, value 4 is the y of
                // the second vector.
                const std::size_t c = i % static_cast<std::size_t>(components);
                a.minValues[c] = std::min(a.minValues[c], static_cast<double>(values[i]));
                a.maxValues[c] = std::max(a.maxValues[c], static_cast<double>(values[i]));
            }
        }
        model.accessors.push_back(std::move(a));
        return static_cast<int>(model.accessors.size()) - 1;
    }
    // The values stay plain integers (the accessor is not marked normalised), as joint numbers
    // must.
    int bytes(const std::vector<std::uint8_t>& values, int type, int components, int target) {
        const int view = addView(values.data(), values.size(), target);
        tinygltf::Accessor a;
        a.bufferView = view;
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
        a.type = type;
        a.count = values.size() / static_cast<std::size_t>(components);
        model.accessors.push_back(std::move(a));
        return static_cast<int>(model.accessors.size()) - 1;
    }
    int indices(const std::vector<std::uint32_t>& values) {
        // Narrows to 16 bits. `glb` throws for a part of more than 65535 vertices, so in a
        // finished file the highest index is 65534 and fits.
        std::vector<std::uint16_t> shorts(values.begin(), values.end());
        const int view =
            addView(shorts.data(), shorts.size() * sizeof(std::uint16_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        tinygltf::Accessor a;
        a.bufferView = view;
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        a.type = TINYGLTF_TYPE_SCALAR;
        a.count = shorts.size();
        model.accessors.push_back(std::move(a));
        return static_cast<int>(model.accessors.size()) - 1;
    }

private:
    // Returns the number of the new view. Callers pass -1 as `target` for data that is neither
    // vertices nor indices, such as matrices and key times.
    int addView(const void* data, std::size_t size, int target) {
        std::vector<unsigned char>& buffer = model.buffers[0].data;
        while (buffer.size() % 4) buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        // Taken after the padding, so the view starts on a multiple of 4: after three 16-bit
        // indices (6 bytes) two zeros follow and the next view starts at 8.
        view.byteOffset = buffer.size();
        view.byteLength = size;
        view.target = target;
        buffer.resize(buffer.size() + size);
        // The destination is worked out after the resize, which may have moved the buffer. An
        // empty vector may hand over a null pointer, so nothing is copied for size 0.
        if (size) std::memcpy(buffer.data() + view.byteOffset, data, size);
        model.bufferViews.push_back(std::move(view));
        return static_cast<int>(model.bufferViews.size()) - 1;
    }
    tinygltf::Model& model;
};

}  // namespace

int Figure::addJoint(std::string name, int parent, Vec3 at) {
    // Throws both for a first joint with a parent and for a later one without.
    if (joints.empty() != (parent < 0)) throw std::logic_error("a figure has exactly one root joint, added first");
    // A parent must already be in the list, so it has a lower index than its children and the
    // joints cannot form a loop.
    if (parent >= static_cast<int>(joints.size())) throw std::logic_error("joint " + name + ": no such parent");
    if (joint(name) >= 0) throw std::logic_error("joint " + name + " added twice");
    joints.push_back({std::move(name), parent, at});
    return static_cast<int>(joints.size()) - 1;
}

// A linear search from the front; addJoint keeps names unique, so at most one joint matches.
int Figure::joint(std::string_view name) const {
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == name) return static_cast<int>(i);
    return -1;
}

// The reference points into `parts` and ends its life when a new colour makes the vector grow. A
// shape therefore asks once at its start and adds no other part while it uses it.
Figure::Part& Figure::partOf(Rgb colour) {
    for (Part& p : parts)
        if (p.colour == colour) return p;
    parts.push_back({colour, {}, {}, {}, {}});
    return parts.back();
}

// Keeps the arrays of a part in step: one call adds 3 position values, 3 normal values and 4 joint
// numbers, so positions.size() / 3 is the number of the next vertex.
void Figure::vertex(Part& part, int joint, Vec3 p, Vec3 n) {
    if (joint < 0 || joint >= static_cast<int>(joints.size()))
        throw std::logic_error("a part on a joint that does not exist");
    part.positions.insert(part.positions.end(), {p.x, p.y, p.z});
    part.normals.insert(part.normals.end(), {n.x, n.y, n.z});
    // glTF wants four joints to a vertex. The three spare zeros have no effect because `glb` gives
    // them weight 0.
    part.joints.insert(part.joints.end(), {static_cast<std::uint8_t>(joint), 0, 0, 0});
}

// Lays a grid of `rings` + 1 rows from the top pole to the bottom one, each with `segments` + 1
// vertices. The defaults 8 and 5 give 6 * 9 = 54 vertices and 80 triangles. Radii must not be 0,
// since the normals divide by them.
void Figure::ellipsoid(int joint, Rgb colour, Vec3 c, Vec3 r, int segments, int rings) {
    Part& part = partOf(colour);
    const auto first = static_cast<std::uint32_t>(part.positions.size() / 3);
    for (int i = 0; i <= rings; ++i) {
        const float v = pi * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            // The last column repeats the first; the remainder gives it the angle 0 exactly, so
            // both edges of the seam get identical positions and no gap from rounding.
            const float u = 2 * pi * static_cast<float>(j % segments) / static_cast<float>(segments);
            const Vec3 unit{std::sin(v) * std::cos(u), std::cos(v), std::sin(v) * std::sin(u)};
            // Dividing by the radii keeps the normal at right angles to a stretched surface. With
            // radii (2, 1, 1) the unit direction (0.707, 0.707, 0) gives the normal (0.447, 0.894,
            // 0), steeper than the direction itself.
            vertex(part, joint, {c.x + r.x * unit.x, c.y + r.y * unit.y, c.z + r.z * unit.z},
                   normalised({unit.x / r.x, unit.y / r.y, unit.z / r.z}));
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(rings); ++i)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            // `a` is a grid vertex and `b` the one below it. With rows of 9 and first = 0, i = 1
            // and j = 2 give a = 11 and b = 20, so the triangles are 11, 12, 20 and 12, 21, 20.
            const std::uint32_t a = first + i * row + j, b = a + row;
            // Outward faces wind counter-clockwise.
            part.indices.insert(part.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
}

// `h` holds half sizes, so a box reaches from c - h to c + h. The six faces share no vertices, 24
// in all, because each corner needs a different normal on each of its three faces.
void Figure::box(int joint, Rgb colour, Vec3 c, Vec3 h) {
    Part& part = partOf(colour);
    for (int axis = 0; axis < 3; ++axis)
        for (int sign : {-1, 1}) {
            const auto first = static_cast<std::uint32_t>(part.positions.size() / 3);
            // Taking the other two axes in cyclic order makes u cross v point along +axis, so the
            // corner list runs counter-clockwise seen from the positive side.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const float half[3] = {h.x, h.y, h.z}, centre[3] = {c.x, c.y, c.z};
            for (const auto& corner : {std::array<int, 2>{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                float p[3], n[3] = {0, 0, 0};
                p[axis] = centre[axis] + static_cast<float>(sign) * half[axis];
                p[u] = centre[u] + static_cast<float>(corner[0]) * half[u];
                p[v] = centre[v] + static_cast<float>(corner[1]) * half[v];
                n[axis] = static_cast<float>(sign);
                vertex(part, joint, {p[0], p[1], p[2]}, {n[0], n[1], n[2]});
            }
            // Seen from outside, the corners of a negative face run clockwise, so its triangles
            // swap two indices to face outwards.
            if (sign > 0)
                part.indices.insert(part.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
            else
                part.indices.insert(part.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
        }
}

// Builds the side and the two caps with separate vertices, so the rim stays a hard edge. With the
// default 6 sides that is 14 vertices for the side and 7 for each cap.
void Figure::tube(int joint, Rgb colour, Vec3 from, Vec3 to, float r0, float r1, int sides) {
    Part& part = partOf(colour);
    const Vec3 axis = normalised(to - from);
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero; an almost upright tube uses x instead of y.
    const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    // `a` and `b` are unit vectors at right angles to the axis and to each other, with a cross b
    // along the axis. The winding of the side and the caps relies on this.
    const Vec3 a = normalised(cross(axis, helper)), b = cross(axis, a);
    // Tilts the side normals towards the narrower end: radii 2 and 1 over a length of 2 give 0.5.
    // The lower limit avoids a division by zero when both ends coincide.
    const float slope = (r0 - r1) / std::max(length(to - from), 1e-6f);
    const auto first = static_cast<std::uint32_t>(part.positions.size() / 3);
    for (int i = 0; i <= sides; ++i) {
        const float t = 2 * pi * static_cast<float>(i % sides) / static_cast<float>(sides);
        const Vec3 round = a * std::cos(t) + b * std::sin(t);
        const Vec3 n = normalised(round + axis * slope);
        vertex(part, joint, from + round * r0, n);
        vertex(part, joint, to + round * r1, n);
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(sides); ++i) {
        // The side vertices alternate between `from` (even) and `to` (odd), so s + 2 and s + 3 are
        // the next pair round the tube.
        const std::uint32_t s = first + 2 * i;
        part.indices.insert(part.indices.end(), {s, s + 2, s + 1, s + 1, s + 2, s + 3});
    }
    // The two ends, flat.
    for (int end = 0; end < 2; ++end) {
        const Vec3 centre = end ? to : from;
        const float r = end ? r1 : r0;
        const Vec3 n = end ? axis : axis * -1;
        const auto c = static_cast<std::uint32_t>(part.positions.size() / 3);
        vertex(part, joint, centre, n);
        for (int i = 0; i < sides; ++i) {
            const float t = 2 * pi * static_cast<float>(i) / static_cast<float>(sides);
            vertex(part, joint, centre + (a * std::cos(t) + b * std::sin(t)) * r, n);
        }
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(sides); ++i) {
            // The caps do not repeat their first rim vertex, so the remainder leads the last
            // triangle back to it.
            const std::uint32_t p = c + 1 + i, q = c + 1 + (i + 1) % static_cast<std::uint32_t>(sides);
            if (end)
                part.indices.insert(part.indices.end(), {c, p, q});
            else
                part.indices.insert(part.indices.end(), {c, q, p});
        }
    }
}

// Calls `pose` at once, keys + 1 times, and keeps the results, not the function. With 2 seconds
// and 4 keys the phases 0, 0.25, 0.5, 0.75 and 1 are stored at 0, 0.5, 1, 1.5 and 2 seconds.
void Figure::clip(std::string name, float seconds, int keys, const Pose& pose) {
    if (keys < 1 || seconds <= 0) throw std::logic_error("clip " + name + ": no keys");
    for (const Clip& c : clips)
        if (c.name == name) throw std::logic_error("clip " + name + " made twice");
    Clip c;
    c.name = std::move(name);
    for (int k = 0; k <= keys; ++k) {
        const float phase = static_cast<float>(k) / static_cast<float>(keys);
        // A fresh vector for each key, so nothing a pose sets carries over to the next one.
        std::vector<JointPose> poses(joints.size());
        pose(phase, poses);
        // The callback gets the vector itself and could resize it; `glb` needs exactly one entry
        // for each joint.
        if (poses.size() != joints.size()) throw std::logic_error("clip " + c.name + ": joints added or removed");
        c.times.push_back(seconds * phase);
        c.keys.push_back(std::move(poses));
    }
    clips.push_back(std::move(c));
}

std::vector<std::string> Figure::clipNames() const {
    std::vector<std::string> names;
    for (const Clip& c : clips) names.push_back(c.name);
    return names;
}

std::vector<std::uint8_t> Figure::glb(std::string_view name) const {
    if (joints.empty()) throw std::logic_error(std::string(name) + ": a figure without joints");
    // Stand on y = 0.
    float lowest = std::numeric_limits<float>::max();
    for (const Part& p : parts)
        for (std::size_t i = 1; i < p.positions.size(); i += 3) lowest = std::min(lowest, p.positions[i]);
    // The start value is still there when no vertex was found, so there is nothing to stand on the
    // ground.
    if (lowest == std::numeric_limits<float>::max())
        throw std::logic_error(std::string(name) + ": a figure without parts");

    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "faunix model generator";
    Packer pack(model);

    tinygltf::Mesh mesh;
    mesh.name = std::string(name);
    for (const Part& p : parts) {
        std::vector<float> positions = p.positions;
        for (std::size_t i = 1; i < positions.size(); i += 3) positions[i] -= lowest;
        const std::size_t count = positions.size() / 3;
        std::vector<float> weights(count * 4, 0.f);
        // The whole weight goes to the first joint slot, so a vertex follows one joint rigidly and
        // its four weights add up to 1.
        for (std::size_t i = 0; i < count; ++i) weights[i * 4] = 1;
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.attributes["POSITION"] =
            pack.floats(positions, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
        primitive.attributes["NORMAL"] =
            pack.floats(p.normals, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        primitive.attributes["JOINTS_0"] = pack.bytes(p.joints, TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.attributes["WEIGHTS_0"] =
            pack.floats(weights, TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        primitive.indices = pack.indices(p.indices);
        if (count > 65535) throw std::logic_error(std::string(name) + ": too many vertices of one colour");
        // Read before the material is added below, so part k uses material k.
        primitive.material = static_cast<int>(model.materials.size());
        tinygltf::Material material;
        material.pbrMetallicRoughness.baseColorFactor = {p.colour.r, p.colour.g, p.colour.b, 1.0};
        // glTF takes a missing metallic factor as 1, which would make the figure look like metal.
        material.pbrMetallicRoughness.metallicFactor = 0;
        material.pbrMetallicRoughness.roughnessFactor = 0.8;
        model.materials.push_back(std::move(material));
        mesh.primitives.push_back(std::move(primitive));
    }
    model.meshes.push_back(std::move(mesh));

    // Node 0: the mesh with its skin; nodes 1...: the joints, the root joint also in the scene.
    auto grounded = [&](Vec3 v) { return Vec3{v.x, v.y - lowest, v.z}; };
    // A node's position is relative to its parent. The ground shift goes into the root alone,
    // since it cancels out in the difference between two joints: with a lowest point of -0.5, a
    // root at y = 1 moves to 1.5 and its children follow.
    auto local = [&](std::size_t j) {
        const Joint& joint = joints[j];
        return joint.parent < 0 ? grounded(joint.at) : joint.at - joints[static_cast<std::size_t>(joint.parent)].at;
    };
    tinygltf::Node figure;
    figure.name = std::string(name);
    figure.mesh = 0;
    figure.skin = 0;
    model.nodes.push_back(std::move(figure));
    std::vector<float> inverseBinds;
    tinygltf::Skin skin;
    skin.name = std::string(name) + " skeleton";
    // Joint j is node j + 1, because node 0 carries the mesh; the root is therefore node 1. The
    // child lists, the skin and the channel targets all use this offset.
    skin.skeleton = 1;
    for (std::size_t j = 0; j < joints.size(); ++j) {
        tinygltf::Node node;
        node.name = joints[j].name;
        const Vec3 t = local(j);
        node.translation = {t.x, t.y, t.z};
        for (std::size_t c = 0; c < joints.size(); ++c)
            if (joints[c].parent == static_cast<int>(j)) node.children.push_back(static_cast<int>(c) + 1);
        model.nodes.push_back(std::move(node));
        skin.joints.push_back(static_cast<int>(j) + 1);
        const Vec3 w = grounded(joints[j].at);
        // Column-major order, so the translation stands in the last four values. It undoes the
        // grounded bind position, and must use the same shift as the vertices, or the mesh would
        // jump when skinned.
        inverseBinds.insert(inverseBinds.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -w.x, -w.y, -w.z, 1});
    }
    skin.inverseBindMatrices = pack.floats(inverseBinds, TINYGLTF_TYPE_MAT4, 16, -1, false);
    model.skins.push_back(std::move(skin));

    for (const Clip& c : clips) {
        tinygltf::Animation animation;
        animation.name = c.name;
        // One time accessor serves all samplers of the clip, so each list of values needs one
        // entry for each key.
        const int times = pack.floats(c.times, TINYGLTF_TYPE_SCALAR, 1, -1, true);
        auto channel = [&](std::size_t j, const char* path, const std::vector<float>& values, int type,
                           int components) {
            tinygltf::AnimationSampler sampler;
            sampler.input = times;
            sampler.output = pack.floats(values, type, components, -1, false);
            sampler.interpolation = "LINEAR";
            animation.samplers.push_back(std::move(sampler));
            tinygltf::AnimationChannel ch;
            ch.sampler = static_cast<int>(animation.samplers.size()) - 1;
            ch.target_node = static_cast<int>(j) + 1;
            ch.target_path = path;
            animation.channels.push_back(std::move(ch));
        };
        for (std::size_t j = 0; j < joints.size(); ++j) {
            bool turns = false, moves = false, grows = false;
            // One key away from rest is enough for a channel; the channel then covers all keys,
            // those at rest too.
            for (const auto& key : c.keys) {
                turns |= !isRest(key[j].rotation, 0);
                moves |= !isRest(key[j].offset, 0);
                grows |= !isRest(key[j].scale, 1);
            }
            if (j == 0) turns = true;  // every clip moves the root, so none is empty
            if (turns) {
                std::vector<float> values;
                for (const auto& key : c.keys) {
                    // glTF players turn the shorter way between two keys, so a pose function needs
                    // steps below 180 degrees to keep its direction: a full turn works with 4 keys
                    // of 90 degrees.
                    const Quat q = fromEuler(key[j].rotation);
                    values.insert(values.end(), {q.x, q.y, q.z, q.w});
                }
                channel(j, "rotation", values, TINYGLTF_TYPE_VEC4, 4);
            }
            if (moves) {
                std::vector<float> values;
                const Vec3 rest = local(j);
                for (const auto& key : c.keys) {
                    // An animated translation replaces the node's own one, so the rest position
                    // has to be part of the value.
                    const Vec3 t = rest + key[j].offset;
                    values.insert(values.end(), {t.x, t.y, t.z});
                }
                channel(j, "translation", values, TINYGLTF_TYPE_VEC3, 3);
            }
            if (grows) {
                std::vector<float> values;
                for (const auto& key : c.keys)
                    values.insert(values.end(), {key[j].scale.x, key[j].scale.y, key[j].scale.z});
                channel(j, "scale", values, TINYGLTF_TYPE_VEC3, 3);
            }
        }
        model.animations.push_back(std::move(animation));
    }

    tinygltf::Scene scene;
    scene.name = std::string(name);
    scene.nodes = {0, 1};
    model.scenes.push_back(std::move(scene));
    model.defaultScene = 0;

    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    // The last two arguments turn pretty printing off and the binary container on.
    if (!writer.WriteGltfSceneToStream(&model, out, false, true))
        throw std::runtime_error(std::string(name) + ": glTF not written");
    const std::string bytes = out.str();
    return {bytes.begin(), bytes.end()};
}

}  // namespace faunix::models
