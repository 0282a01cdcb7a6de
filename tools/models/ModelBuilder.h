#pragma once
// ModelBuilder: a low-poly figure made of primitives (ellipsoids, boxes, tapered tubes), each part
// fixed to one joint of a skeleton, with animation clips sampled from pose functions, written as a
// glTF 2.0 binary file (tinygltf): one mesh with a primitive per colour, a skin whose joints are
// plain nodes (bind pose: no rotation, so the inverse bind matrices are translations), and one
// animation per clip with rotation, translation and scale channels for the joints that move.
//
// The figure is moved so its lowest point is on y = 0. The same calls give the same bytes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace faunix::models {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }

struct Rgb {
    float r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A joint's pose in a clip, relative to its bind pose: rotation in degrees about its x, y and z
// axes (applied z, then x, then y), an offset added to its position, a scale.
struct JointPose {
    Vec3 rotation;
    Vec3 offset;
    Vec3 scale{1, 1, 1};
};

class Figure {
public:
    // A joint at `at` (model space); `parent` -1 for the one root, which must come first.
    int addJoint(std::string name, int parent, Vec3 at);
    // The joint of that name, or -1.
    int joint(std::string_view name) const;
    const Vec3& jointAt(int joint) const { return joints.at(static_cast<std::size_t>(joint)).at; }
    std::size_t jointCount() const { return joints.size(); }

    // Parts, each moving with `joint`.
    void ellipsoid(int joint, Rgb colour, Vec3 centre, Vec3 radii, int segments = 8, int rings = 5);
    void box(int joint, Rgb colour, Vec3 centre, Vec3 half);
    // A tapered tube from `from` (radius r0) to `to` (radius r1), closed at both ends.
    void tube(int joint, Rgb colour, Vec3 from, Vec3 to, float r0, float r1, int sides = 6);

    // A clip of `seconds`, sampled at `keys` + 1 evenly spaced times (phase 0 to 1); `pose` fills
    // the poses of the joints it moves (the vector starts at rest, one entry per joint).
    using Pose = std::function<void(float phase, std::vector<JointPose>& joints)>;
    void clip(std::string name, float seconds, int keys, const Pose& pose);
    std::vector<std::string> clipNames() const;

    std::vector<std::uint8_t> glb(std::string_view name) const;

private:
    struct Joint {
        std::string name;
        int parent;
        Vec3 at;
    };
    struct Part {
        Rgb colour;
        std::vector<float> positions, normals;
        std::vector<std::uint8_t> joints;
        std::vector<std::uint32_t> indices;
    };
    struct Clip {
        std::string name;
        std::vector<float> times;
        std::vector<std::vector<JointPose>> keys;  // by key, then joint
    };
    Part& partOf(Rgb colour);
    void vertex(Part& part, int joint, Vec3 p, Vec3 n);

    std::vector<Joint> joints;
    std::vector<Part> parts;  // one per colour, in the order the colours first appear
    std::vector<Clip> clips;
};

}  // namespace faunix::models
