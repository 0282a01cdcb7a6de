/*
 * Builds low-detail animals and things out of ellipsoids, tubes and boxes hung on named joints,
 * and gives them animation clips. figureOf() looks a name up in the makers() table and runs its
 * maker, which adds joints and shapes to a Figure and notes the joints by role in a Rig. Most
 * four-legged animals start from quadruped() and the sea animals from swimmer(), which return a
 * Body of key points where the maker attaches manes, horns or fins. Once the Rig is complete,
 * finish() or standardClips() turns it into the shared clips, so gait, height and show have to be
 * set before that call. Figures face -z, their left side is +x, y is up, and joint and shape
 * positions are given in the figure's own space, not relative to the parent joint.
 */
#include "models/AnimalFigures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace faunix::models {

namespace {

constexpr float pi = 3.14159265358979f, tau = 2 * pi;
// The trigonometry here works in radians, while the angles of the Quad struct and of the joint
// poses are in degrees, so Quad angles pass through this first.
float radians(float degrees) { return degrees * pi / 180; }

const Rgb black{0.07f, 0.07f, 0.08f}, white{0.96f, 0.96f, 0.94f}, pink{0.95f, 0.6f, 0.65f}, ivory{0.95f, 0.92f, 0.8f},
    red{0.85f, 0.15f, 0.15f}, orange{0.95f, 0.55f, 0.1f}, gold{0.95f, 0.78f, 0.2f};

// ---- how figures move ---------------------------------------------------------------------------

enum class Gait { Walk, Hop, Swim, Fly, Slither, Float, Crawl };

// The joints the clips move, by role; -1 where a figure has none.
struct Rig {
    // Makers overwrite these with what addJoint() returns. The -1 default is what lets
    // standardClips() pose a joint without asking whether the figure has it. Several roles may
    // name the same joint, as in the octopus, where head and body are one.
    int root = 0, body = -1, neck = -1, head = -1, tail = -1;
    // The order matters: the walk swings slots 0 and 3 against 1 and 2, and hops treat 2 and 3 as
    // the hind pair. Two-legged figures fill one pair and leave the other at -1.
    int legs[4] = {-1, -1, -1, -1};                       // front left, front right, back left, back right
    // Ears, wings and arms are stored left first, because side() takes the sign from the index.
    // The waves list holds joints that ripple one after another, such as tentacles or the segments
    // of a snake, in the order the ripple travels.
    std::vector<int> ears, wings, arms, crawlers, waves;  // crawlers: insect legs, left and right in turn
    // The turn is in degrees about x, y and z. A positive x turn raises what points forward, such
    // as a head, and swings a hanging limb forward; a negative one lowers the head.
    std::vector<std::pair<int, Vec3>> show;               // "act2": a joint and its turn at the peak
    Gait gait = Gait::Walk;
    // Scales the lifts in the clips, so a small figure hops less far than a large one: a hop rises
    // by a quarter of this value.
    float height = 0.5f;
};

// Poses by joint, where -1 names a joint the figure does not have (its pose goes nowhere).
class Poses {
public:
    explicit Poses(std::vector<JointPose>& byJoint) : poses(byJoint) {}
    // A negative index yields the spare pose, so a write to it is simply dropped. Chained
    // assignments such as legs[2] = legs[3] = angle still pass the value on, because the spare is
    // a real object. Indices of 0 or more are not checked against the size of the list.
    JointPose& operator[](int joint) { return joint < 0 ? spare : poses[static_cast<std::size_t>(joint)]; }

private:
    std::vector<JointPose>& poses;
    // One spare serves every missing joint of a Poses object, so its content has no meaning after
    // a second write.
    JointPose spare;
};

// Gives mirrored joints opposite signs, so that ears, wings and arms move as mirror images. It
// depends on the makers adding the left one first.
float side(std::size_t i) { return i % 2 ? -1.f : 1.f; }  // left (+x) first, then right

// Adds the six clips shared by the animals: idle, walk, eat, act0, act1 and act2. In each, p is
// the fraction of the clip from 0 to 1, and most motions are sines that complete whole or half
// cycles over it, so the clip ends where it began. The pose functions hold the rig by reference,
// and that rig is a local variable of the maker, so they must not be called after the maker has
// returned.
void standardClips(Figure& f, const Rig& r) {
    // Breathing, a slow look from side to side and a tail that wags twice. The sines run through
    // whole cycles, so the clip loops without a jump.
    f.clip("idle", 2.0f, 16, [&](float p, std::vector<JointPose>& v) {
        Poses q(v);
        const float s = std::sin(tau * p);
        q[r.body].scale = {1 + 0.02f * s, 1 + 0.03f * s, 1};
        q[r.head].rotation = {3 * std::sin(2 * tau * p), 12 * s, 0};
        q[r.tail].rotation.y = 15 * std::sin(2 * tau * p);
        // Cutting off the negative half of the sine makes the ears flick twice and lie still in
        // between, instead of swinging to and fro.
        for (std::size_t i = 0; i < r.ears.size(); ++i)
            q[r.ears[i]].rotation.z = side(i) * 10 * std::max(0.f, std::sin(2 * tau * p));
        for (std::size_t i = 0; i < r.wings.size(); ++i) q[r.wings[i]].rotation.z = side(i) * 6 * s;
        // Adding the index to the phase puts each joint about 57 degrees behind or ahead of its
        // neighbour, so tentacles do not swing in unison. The phase shift is constant, so the loop
        // still closes.
        for (std::size_t i = 0; i < r.waves.size(); ++i)
            q[r.waves[i]].rotation.x = 8 * std::sin(tau * p + static_cast<float>(i));
        // Only figures that hover drift up and down at rest; the others would appear to sink into
        // the ground.
        if (r.gait == Gait::Float || r.gait == Gait::Fly) q[r.root].offset.y = 0.03f * r.height * s;
    });
    f.clip("walk", 1.0f, 16, [&](float p, std::vector<JointPose>& v) {
        Poses q(v);
        const float s = std::sin(tau * p), c = std::cos(tau * p);
        switch (r.gait) {
            case Gait::Walk:
            case Gait::Crawl:
                // Diagonal legs swing together: at p = 0.25 the front left and back right legs are
                // 25 degrees forward while the other two are 25 degrees back.
                q[r.legs[0]].rotation.x = 25 * s;
                q[r.legs[1]].rotation.x = -25 * s;
                q[r.legs[2]].rotation.x = -25 * s;
                q[r.legs[3]].rotation.x = 25 * s;
                // The left arm takes the opposite sign to the left hind leg, so arms and legs
                // swing in opposition on each side.
                for (std::size_t i = 0; i < r.arms.size(); ++i) q[r.arms[i]].rotation.x = side(i) * 25 * s;
                // For indices 0 to 5 the signs are + - - + + -. Mirrored legs turning opposite
                // ways about the vertical axis move the same way along the body, so the two legs
                // of a pair step together and neighbouring pairs step in opposition. This needs
                // the list in the order left, right, left, right.
                for (std::size_t i = 0; i < r.crawlers.size(); ++i)
                    q[r.crawlers[i]].rotation.y = (i % 2 == (i / 2) % 2 ? 1 : -1) * 20 * s;
                // The body is highest when the legs pass the vertical, at p = 0, 0.5 and 1, and
                // lowest when they are spread widest, at p = 0.25 and 0.75.
                q[r.root].offset.y = 0.015f * r.height * std::abs(c);
                q[r.head].rotation.x = 5 * std::sin(2 * tau * p);
                q[r.tail].rotation.y = 20 * s;
                break;
            case Gait::Hop: {
                // Half a sine: 0 at both ends and 1 in the middle, so one pass of the clip is one
                // leap that starts and lands on the ground.
                const float up = std::sin(pi * p);
                q[r.root].offset.y = 0.25f * r.height * up;
                // The hind legs trail backwards in the air while the front legs reach forwards.
                // Figures without front legs, such as the kangaroo, lose that second pose to the
                // spare.
                q[r.legs[2]].rotation.x = q[r.legs[3]].rotation.x = -40 * up;
                q[r.legs[0]].rotation.x = q[r.legs[1]].rotation.x = 20 * up;
                q[r.tail].rotation.x = 15 * up;
                break;
            }
            case Gait::Swim:
                q[r.tail].rotation.y = 25 * s;
                // The body turns slightly against the tail. Since the tail is a child of the body,
                // its visible swing is the sum of both, about 25 - 6 = 19 degrees at the peak.
                q[r.body].rotation.y = -6 * s;
                for (std::size_t i = 0; i < r.wings.size(); ++i) q[r.wings[i]].rotation.z = side(i) * 20 * c;
                break;
            case Gait::Fly:
                for (std::size_t i = 0; i < r.wings.size(); ++i)
                    q[r.wings[i]].rotation.z = side(i) * 40 * std::sin(2 * tau * p);
                // The factor 1 + s runs from 0 to 2, so the figure rises by up to 8 % of its
                // height and does not dip below its resting place.
                q[r.root].offset.y = 0.04f * r.height * (1 + s);
                q[r.legs[2]].rotation.x = q[r.legs[3]].rotation.x = 20 * s;
                break;
            // The wave runs from the head back: with 9 segments each lags its predecessor by a
            // ninth of a cycle. The segments are nested, so their turns add up; as the phases
            // cover exactly one cycle the sum is 0, and the end of the tail keeps its heading
            // while the middle winds. An empty list skips the loop and with it the division.
            case Gait::Slither:
                for (std::size_t i = 0; i < r.waves.size(); ++i)
                    q[r.waves[i]].rotation.y =
                        22 * std::sin(tau * (p - static_cast<float>(i) / static_cast<float>(r.waves.size())));
                break;
            case Gait::Float:
                // The bell widens as it flattens and narrows as it stretches, which gives the
                // pulse of a swimming jellyfish.
                q[r.body].scale = {1 + 0.1f * s, 1 - 0.1f * s, 1 + 0.1f * s};
                // Between 0 and 10 % of the height, starting and ending at 0, so the figure stays
                // at or above its resting place.
                q[r.root].offset.y = 0.05f * r.height * (1 - c);
                for (std::size_t i = 0; i < r.waves.size(); ++i)
                    q[r.waves[i]].rotation.x = 20 * std::sin(tau * p + static_cast<float>(i));
                break;
        }
    });
    f.clip("eat", 1.5f, 18, [&](float p, std::vector<JointPose>& v) {
        Poses q(v);
        // Three chews in the course of the clip, shared by the head and the arms so that both keep
        // the same beat.
        const float chew = std::sin(3 * tau * p);
        if (r.neck >= 0) q[r.neck].rotation.x = -30;
        // A figure with a neck bends mostly there: -30 at the neck and -10 at the head lower the
        // head by 40 degrees, with 8 more or less from chewing. Without a neck the head alone
        // tilts by 18.
        q[r.head].rotation.x = (r.neck >= 0 ? -10 : -18) + 8 * chew;
        q[r.tail].rotation.y = 20 * std::sin(2 * tau * p);
        for (std::size_t i = 0; i < r.arms.size(); ++i) q[r.arms[i]].rotation.x = 40 + 10 * chew;
        for (std::size_t i = 0; i < r.waves.size(); ++i)
            q[r.waves[i]].rotation.x = 25 * (0.5f - 0.5f * std::cos(tau * p));
        // Runs after the loop over the waves and replaces its value for the first segment, so the
        // front of a snake dips and chews while the rest curls.
        if (r.gait == Gait::Slither && !r.waves.empty()) q[r.waves.front()].rotation.x = -10 + 8 * chew;
    });
    // A jump on the spot: the front legs fold back and the hind legs fold forward under the body,
    // arms rise sideways and wings beat twice.
    f.clip("act0", 1.0f, 12, [&](float p, std::vector<JointPose>& v) {
        Poses q(v);
        const float up = std::sin(pi * p);
        q[r.root].offset.y = 0.35f * r.height * up;
        q[r.legs[0]].rotation.x = q[r.legs[1]].rotation.x = -30 * up;
        q[r.legs[2]].rotation.x = q[r.legs[3]].rotation.x = 30 * up;
        for (std::size_t i = 0; i < r.wings.size(); ++i)
            q[r.wings[i]].rotation.z = side(i) * 45 * std::sin(2 * tau * p);
        for (std::size_t i = 0; i < r.arms.size(); ++i) q[r.arms[i]].rotation.z = side(i) * 120 * up;
        q[r.tail].rotation.x = 25 * up;
    });
    f.clip("act1", 1.5f, 12, [&](float p, std::vector<JointPose>& v) {
        Poses q(v);
        // One full turn about the vertical axis. At p = 1 the angle is 360, the same pose as 0, so
        // the figure ends facing the way it started.
        q[r.root].rotation.y = 360 * p;
        q[r.root].offset.y = 0.05f * r.height * std::sin(pi * p);
    });
    // The animal's own gesture: the turns from the rig's show list swell to their full size in the
    // middle of the clip and fade again.
    f.clip("act2", 1.5f, 12, [&](float p, std::vector<JointPose>& v) {
        Poses q(v);
        const float k = std::sin(pi * p);
        for (const auto& [joint, turn] : r.show) q[joint].rotation = turn * k;
        // Comes after the show list and writes only y, so a nod or tilt listed there for the head
        // stays while it also shakes. The factor k fades the shake in and out.
        q[r.head].rotation.y = 20 * std::sin(3 * tau * p) * k;
        // Rearing: the root tips back by 12 degrees and rises a little while the front legs fold.
        // It is kept to walkers with front leg slots and no arms. The penguin and the owl qualify
        // too, because their feet are stored in the front slots.
        if (r.gait == Gait::Walk && r.legs[0] >= 0 && r.arms.empty()) {
            q[r.root].rotation.x = 12 * k;
            q[r.root].offset.y = 0.08f * r.height * k;
            q[r.legs[0]].rotation.x = q[r.legs[1]].rotation.x = -35 * k;
        }
        // The phase shifts would make the joints start away from rest; multiplying by k brings
        // them to 0 at both ends.
        for (std::size_t i = 0; i < r.waves.size(); ++i)
            q[r.waves[i]].rotation.x = 35 * std::sin(2 * tau * p + static_cast<float>(i)) * k;
        for (std::size_t i = 0; i < r.wings.size(); ++i)
            q[r.wings[i]].rotation.z = side(i) * 50 * std::sin(3 * tau * p);
    });
}

// ---- shared parts -------------------------------------------------------------------------------

void eyes(Figure& f, int joint, Vec3 centre, float size, float apart, float forward = 1) {
    for (float s : {1.f, -1.f}) {
        f.ellipsoid(joint, white, centre + Vec3{s * apart, 0, 0}, {size, size, size}, 6, 4);
        // The pupil has 0.55 of the eye's radius and is moved off its centre by about 0.61 radii
        // with the default forward, so it reaches to about 1.16 radii and stands out of the white.
        f.ellipsoid(joint, black, centre + Vec3{s * (apart + size * 0.25f), size * 0.1f, -size * 0.55f * forward},
                    {size * 0.55f, size * 0.55f, size * 0.55f}, 6, 4);
    }
}

// Small round marks over the upper part of an ellipsoid (spots, patches, plates).
void spots(Figure& f, int joint, Rgb colour, Vec3 c, Vec3 r, int count, float size, float lowest = -0.2f,
           int seed = 0) {
    for (int i = 0; i < count; ++i) {
        // Steps of 2.39996 radians, about 137.5 degrees, are the golden angle: successive marks
        // land far apart and do not line up in columns, whatever the count. The seed turns the
        // whole pattern, so two animals with the same count look different yet come out the same
        // on every run.
        const float u = static_cast<float>(i + seed) * 2.39996f;
        // Evenly spaced levels from the top down, each in the middle of its slice. With 4 marks y
        // is 0.75, 0.25, -0.25 and -0.75; with lowest at -0.2 the heights h become 0.85, 0.55,
        // 0.25 and -0.05.
        const float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float h = lowest + (1 - lowest) * (y + 1) / 2;  // from `lowest` up to the top
        // The radius of the unit sphere at height h, which puts the centre of the mark on the
        // surface. The max() guards the square root against a negative argument.
        const float ring = std::sqrt(std::max(0.f, 1 - h * h));
        const Vec3 at{c.x + r.x * ring * std::cos(u), c.y + r.y * h, c.z + r.z * ring * std::sin(u)};
        // The remainder cycles through five values, giving factors from 0.75 to 1.25 of the asked
        // size without a random generator.
        const float s = size * (0.75f + 0.5f * static_cast<float>((i * 7 + seed) % 5) / 4);
        f.ellipsoid(joint, colour, at, {s, s * 0.8f, s}, 6, 3);
    }
}

// Bands around an ellipsoid that lies along z, at the given fractions of its half length.
void bands(Figure& f, int joint, Rgb colour, Vec3 c, Vec3 r, std::initializer_list<float> at, float thickness) {
    for (float t : at) {
        // The ellipsoid's relative radius at fraction t: 1 in the middle, 0.87 at half way, 0 at
        // the ends. The max() keeps a fraction beyond the ends from giving an invalid root.
        const float s = std::sqrt(std::max(0.f, 1 - t * t));
        // The band is a thin disc slightly larger than the body there. For a half width of 0.16 at
        // t = 0.5 the body measures 0.139 and the band 0.150, so a rim shows all round.
        f.ellipsoid(joint, colour, {c.x, c.y, c.z + r.z * t},
                    {r.x * s * 1.05f + 0.004f, r.y * s * 1.05f + 0.004f, thickness}, 10, 4);
    }
}

// ---- four-legged animals ------------------------------------------------------------------------

enum class Ears { None, Pointed, Round, Long, Floppy, Big };

// The proportions quadruped() works from. The defaults make a middle-sized animal with pointed
// ears, and makers change what differs. Girth and width are the half height and half width of the
// trunk, while length is its full length.
struct Quad {
    Rgb coat, belly, dark;
    float length = 0.8f, girth = 0.2f, width = 0.18f, leg = 0.35f, legR = 0.05f;
    // neckUp is the angle above the horizontal in degrees: 0 stretches the neck straight ahead and
    // 90 would put it upright.
    float neck = 0.12f, neckUp = 45, head = 0.13f, snout = 0.08f;
    // tailDown is the angle below the horizontal, so negative values raise the tail. A tail length
    // of 0 gives a joint without a shape.
    float tail = 0.3f, tailR = 0.03f, tailDown = 40;
    Ears ears = Ears::Pointed;
    float ear = 0.07f;
    // A negative red marks the colour as unset, so a maker that wants other feet just assigns a
    // real colour.
    Rgb feet{-1, 0, 0};  // hooves or paws; the coat when unset
};

// Where the parts of a four-legged figure are, for the extras an animal adds.
struct Body {
    // Positions in the figure's space in the rest pose, except radii, which are half sizes, and
    // neckDir, a unit direction. Extras placed from these points must still be hung on the fitting
    // joint, or they stay behind when that part moves.
    Vec3 centre, radii, neckBase, neckDir, headCentre, snoutTip, tailBase, tailEnd;
    float head = 0;
};

// Builds the trunk, legs, neck, head, ears and tail from the proportions and records their joints
// in the rig. It is called first by a four-legged maker, since the joints it creates and the
// points it returns are what the extras attach to. It leaves gait and show alone.
Body quadruped(Figure& f, Rig& r, const Quad& a) {
    Body b;
    r.root = f.addJoint("root", -1, {0, 0, 0});
    // The trunk's centre lies its own half height above the leg length, so its underside is at leg
    // height: with the defaults 0.35 + 0.2 = 0.55.
    const float y = a.leg + a.girth;
    b.centre = {0, y, 0};
    b.radii = {a.width, a.girth, a.length / 2};
    r.body = f.addJoint("body", r.root, b.centre);
    f.ellipsoid(r.body, a.coat, b.centre, b.radii, 10, 6);
    // Lowered by 0.35 of the girth with a half height of 0.7, the belly reaches 1.05 girths down.
    // It shows underneath by that small margin and stays hidden inside the coat higher up.
    f.ellipsoid(r.body, a.belly, b.centre + Vec3{0, -a.girth * 0.35f, 0},
                {a.width * 0.88f, a.girth * 0.7f, a.length * 0.4f}, 8, 4);

    const Rgb feet = a.feet.r < 0 ? a.coat : a.feet;
    const char* legNames[4] = {"legFL", "legFR", "legBL", "legBR"};
    // Even indices are on the left and the first two are in front, matching the slots of
    // Rig::legs.
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 ? -1.f : 1.f) * a.width * 0.6f,
                    z = (i < 2 ? -1.f : 1.f) * (a.length / 2 - a.legR * 1.6f - 0.03f);
        // The hip lies inside the trunk, so the top of the leg stays covered when it swings.
        const Vec3 hip{x, y - a.girth * 0.3f, z};
        r.legs[i] = f.addJoint(legNames[i], r.body, hip);
        // The height of the hoof or paw, a fifth of the leg but at most 0.05: a leg of 0.35 gets
        // 0.05 and the mouse's leg of 0.05 gets 0.01.
        const float foot = std::min(0.05f, a.leg * 0.2f);
        f.tube(r.legs[i], a.coat, hip, {x, foot, z}, a.legR * 1.15f, a.legR * 0.85f);
        f.tube(r.legs[i], feet, {x, foot, z}, {x, 0, z - a.legR * 0.2f}, a.legR * 0.9f, a.legR);
    }

    b.neckBase = {0, y + a.girth * 0.45f, -a.length / 2 + 0.06f};
    // Points up and forward; at 45 degrees it is (0, 0.71, -0.71). Its length is 1, so multiplying
    // it by a.neck gives the real length.
    b.neckDir = {0, std::sin(radians(a.neckUp)), -std::cos(radians(a.neckUp))};
    r.neck = f.addJoint("neck", r.body, b.neckBase);
    const Vec3 neckEnd = b.neckBase + b.neckDir * a.neck;
    f.tube(r.neck, a.coat, b.neckBase, neckEnd, a.girth * 0.55f, a.head * 0.6f);
    // The head turns about the end of the neck, not about its own centre, so that nodding does not
    // tear the two apart. As a child of the neck it also follows the neck's turns.
    r.head = f.addJoint("head", r.neck, neckEnd);
    const float h = a.head;
    b.head = h;
    b.headCentre = neckEnd + Vec3{0, h * 0.25f, -h * 0.3f};
    const Vec3 hc = b.headCentre;
    f.ellipsoid(r.head, a.coat, hc, {h * 0.8f, h * 0.85f, h}, 8, 5);
    const Vec3 snout = hc + Vec3{0, -h * 0.3f, -(h * 0.75f + a.snout * 0.5f)};
    f.ellipsoid(r.head, a.belly, snout, {h * 0.55f, h * 0.45f, a.snout * 0.5f + h * 0.3f}, 8, 4);
    // The front end of the muzzle: the step forward equals the muzzle ellipsoid's half length.
    // Noses, horns and tongues are placed from here.
    b.snoutTip = snout + Vec3{0, h * 0.1f, -(a.snout * 0.5f + h * 0.3f)};
    f.ellipsoid(r.head, a.dark, b.snoutTip, {h * 0.2f, h * 0.15f, h * 0.1f}, 6, 3);
    eyes(f, r.head, hc + Vec3{0, h * 0.3f, -h * 0.65f}, h * 0.18f, h * 0.45f);

    const float e = a.ear;
    for (float s : {1.f, -1.f}) {
        const Vec3 at = hc + Vec3{s * h * 0.5f, h * 0.7f, h * 0.05f};
        // The joints are added even for Ears::None, so a rig from here has exactly two ears, left
        // at index 0 and right at 1. Makers that index the list depend on this.
        const int ear = f.addJoint(s > 0 ? "earL" : "earR", r.head, at);
        r.ears.push_back(ear);
        switch (a.ears) {
            case Ears::None: break;
            case Ears::Pointed:
                f.tube(ear, a.coat, at, at + Vec3{s * 0.25f * e, e, 0.1f * e}, 0.45f * e, 0.04f * e, 4);
                break;
            case Ears::Round:
                f.ellipsoid(ear, a.coat, at + Vec3{s * 0.1f * e, 0.3f * e, 0}, {0.55f * e, 0.55f * e, 0.25f * e}, 6, 4);
                break;
            case Ears::Long:
                f.ellipsoid(ear, a.coat, at + Vec3{s * 0.15f * e, 1.2f * e, 0.1f * e}, {0.28f * e, 1.3f * e, 0.14f * e},
                            6, 4);
                f.ellipsoid(ear, pink, at + Vec3{s * 0.15f * e, 1.2f * e, 0.02f * e}, {0.18f * e, 1.1f * e, 0.1f * e},
                            6, 4);
                break;
            case Ears::Floppy:
                // Hangs below the joint and takes the dark colour, unlike the other shapes, which
                // use the coat.
                f.ellipsoid(ear, a.dark, at + Vec3{s * 0.35f * e, -0.6f * e, 0}, {0.2f * e, 0.85f * e, 0.45f * e}, 6,
                            4);
                break;
            case Ears::Big:
                f.ellipsoid(ear, a.coat, at + Vec3{s * 0.45f * e, -0.35f * e, 0.35f * e},
                            {0.12f * e, 0.95f * e, 0.8f * e}, 8, 5);
                break;
        }
    }

    b.tailBase = {0, y + a.girth * 0.4f, a.length / 2 - 0.02f};
    r.tail = f.addJoint("tail", r.body, b.tailBase);
    // Goes back and down by tailDown. With a negative angle the sine changes sign and the tail
    // points up.
    b.tailEnd = b.tailBase + Vec3{0, -std::sin(radians(a.tailDown)), std::cos(radians(a.tailDown))} * a.tail;
    // Skipped for a length of 0, where both ends of the tube would coincide. The joint above
    // remains, so a maker can still hang a tuft on it.
    if (a.tail > 0) f.tube(r.tail, a.coat, b.tailBase, b.tailEnd, a.tailR, a.tailR * 0.5f);
    // The top of the back, not of the head, so a long neck does not enlarge the jumps.
    r.height = y + a.girth;
    return b;
}

// Sets just the three colours and keeps the default proportions, so a maker can go on to name only
// what differs.
Quad look(Rgb coat, Rgb belly, Rgb dark) {
    Quad q;
    q.coat = coat;
    q.belly = belly;
    q.dark = dark;
    return q;
}

// The usual last step of a maker. It reads the rig as it stands, so anything set on the rig
// afterwards has no effect on the clips.
Figure finish(Figure f, Rig& r) {
    standardClips(f, r);
    return f;
}

// The mane is in two parts, on the head and on the neck, so it follows both joints. The head part
// sits a little behind the head centre and is 1.45 times its size, which frames the face without
// covering it.
Figure lion() {
    Figure f;
    Rig r;
    Quad a = look({0.88f, 0.64f, 0.3f}, {0.95f, 0.82f, 0.6f}, {0.3f, 0.18f, 0.1f});
    a.length = 0.9f, a.girth = 0.19f, a.head = 0.14f, a.ears = Ears::Round, a.ear = 0.06f, a.tail = 0.4f,
    a.tailR = 0.025f;
    const Body b = quadruped(f, r, a);
    const Rgb mane{0.6f, 0.3f, 0.1f};
    f.ellipsoid(r.head, mane, b.headCentre + Vec3{0, 0, b.head * 0.35f},
                {b.head * 1.45f, b.head * 1.45f, b.head * 0.8f}, 10, 6);
    f.ellipsoid(r.neck, mane, b.neckBase + b.neckDir * 0.06f, {0.17f, 0.2f, 0.14f}, 8, 5);
    f.ellipsoid(r.tail, mane, b.tailEnd, {0.045f, 0.06f, 0.045f}, 6, 4);
    r.show = {{r.head, {25, 0, 0}}};
    return finish(std::move(f), r);
}

// One build for both animals, since they differ in colours and stripes but not in proportions.
Figure zebraOrHorse(bool zebra) {
    Figure f;
    Rig r;
    Quad a = zebra ? look(white, white, black) : look({0.55f, 0.33f, 0.18f}, {0.62f, 0.42f, 0.26f}, black);
    a.length = 0.95f, a.girth = 0.2f, a.width = 0.16f, a.leg = 0.5f, a.legR = 0.04f, a.neck = 0.3f, a.neckUp = 55;
    a.head = 0.11f, a.snout = 0.16f, a.tail = 0.35f, a.tailDown = 60, a.ear = 0.07f, a.feet = black;
    const Body b = quadruped(f, r, a);
    const Rgb mane = zebra ? black : Rgb{0.2f, 0.12f, 0.07f};
    f.tube(r.neck, mane, b.neckBase + Vec3{0, 0.1f, 0.02f}, b.neckBase + b.neckDir * a.neck + Vec3{0, 0.08f, 0.05f},
           0.035f, 0.03f, 4);
    f.ellipsoid(r.tail, mane, b.tailEnd, {0.04f, 0.1f, 0.04f}, 6, 4);
    if (zebra) {
        bands(f, r.body, black, b.centre, b.radii, {-0.75f, -0.5f, -0.25f, 0.f, 0.25f, 0.5f, 0.75f}, 0.05f);
        // Rings at 70 % and 40 % of the hip height. They hang on the leg joints so that they swing
        // with the legs, and their radius equals the leg's at the top, a little more than lower
        // down where the leg tapers.
        for (int i = 0; i < 4; ++i) {
            const Vec3 hip = f.jointAt(r.legs[i]);
            for (float t : {0.3f, 0.6f})
                f.ellipsoid(r.legs[i], black, {hip.x, hip.y * (1 - t), hip.z}, {a.legR * 1.15f, 0.02f, a.legR * 1.15f},
                            6, 3);
        }
        // The rings' radius of 0.104 has to exceed the neck's, which is about 0.099 at the first
        // ring and shrinks towards the head.
        for (float t : {0.25f, 0.55f, 0.85f}) {
            const Vec3 at = b.neckBase + b.neckDir * (a.neck * t);
            f.ellipsoid(r.neck, black, at, {a.girth * 0.52f, 0.03f, a.girth * 0.52f}, 8, 3);
        }
    }
    r.show = {{r.neck, {30, 0, 0}}};
    return finish(std::move(f), r);
}

Figure giraffe() {
    Figure f;
    Rig r;
    const Rgb patch{0.55f, 0.3f, 0.12f};
    Quad a = look({0.96f, 0.78f, 0.35f}, {0.98f, 0.88f, 0.6f}, patch);
    a.length = 0.7f, a.girth = 0.17f, a.width = 0.14f, a.leg = 0.7f, a.legR = 0.035f, a.neck = 0.75f, a.neckUp = 70;
    a.head = 0.09f, a.snout = 0.1f, a.tail = 0.3f, a.tailR = 0.015f, a.tailDown = 70, a.ear = 0.05f, a.feet = patch;
    const Body b = quadruped(f, r, a);
    // A lowest of -0.3 lets the patches run down the flanks a little below the middle line.
    spots(f, r.body, patch, b.centre, b.radii, 22, 0.045f, -0.3f);
    // Nine patches from 10 % to 82 % of the neck's length, alternating right and left. They go on
    // the neck joint, since the neck leans far in the clips.
    for (int i = 0; i < 9; ++i) {
        const Vec3 at = b.neckBase + b.neckDir * (a.neck * (0.1f + 0.09f * static_cast<float>(i)));
        const float s = i % 2 ? 1.f : -1.f;
        f.ellipsoid(r.neck, patch, at + Vec3{s * 0.06f, 0, 0.02f}, {0.035f, 0.04f, 0.035f}, 6, 3);
    }
    // The two short horns widen upwards from 0.012 to 0.02, which gives them knobs.
    for (float s : {1.f, -1.f})
        f.tube(r.head, patch, b.headCentre + Vec3{s * 0.03f, b.head * 0.7f, 0.01f},
               b.headCentre + Vec3{s * 0.04f, b.head * 1.5f, 0.02f}, 0.012f, 0.02f, 5);
    r.show = {{r.neck, {-25, 0, 0}}};
    return finish(std::move(f), r);
}

Figure elephant() {
    Figure f;
    Rig r;
    const Rgb grey{0.58f, 0.58f, 0.63f};
    Quad a = look(grey, {0.52f, 0.52f, 0.57f}, {0.35f, 0.35f, 0.38f});
    a.length = 1.0f, a.girth = 0.3f, a.width = 0.27f, a.leg = 0.35f, a.legR = 0.09f, a.neck = 0.05f, a.neckUp = 20;
    a.head = 0.22f, a.snout = 0.02f, a.tail = 0.25f, a.tailR = 0.02f, a.tailDown = 70, a.ears = Ears::Big, a.ear = 0.2f;
    a.feet = ivory;
    const Body b = quadruped(f, r, a);
    // The trunk: two joints, hanging from the face and curling forward at the tip.
    const Vec3 root = b.headCentre + Vec3{0, -0.05f, -0.2f};
    const int trunk = f.addJoint("trunk", r.head, root);
    const Vec3 mid = root + Vec3{0, -0.2f, -0.06f};
    f.tube(trunk, grey, root, mid, 0.065f, 0.05f);
    // The tip is a child of the upper trunk, so it inherits that turn: in act2 the trunk's 100
    // degrees and the tip's own 40 bend the end by 140 degrees in all.
    const int tip = f.addJoint("trunkTip", trunk, mid);
    f.tube(tip, grey, mid, mid + Vec3{0, -0.17f, -0.06f}, 0.05f, 0.035f);
    for (float s : {1.f, -1.f})
        f.tube(r.head, ivory, b.headCentre + Vec3{s * 0.1f, -0.1f, -0.15f},
               b.headCentre + Vec3{s * 0.12f, -0.2f, -0.32f}, 0.025f, 0.01f, 5);
    r.show = {{trunk, {100, 0, 0}}, {tip, {40, 0, 0}}};
    return finish(std::move(f), r);
}

Figure cow() {
    Figure f;
    Rig r;
    Quad a = look(white, white, black);
    a.length = 1.0f, a.girth = 0.23f, a.width = 0.2f, a.leg = 0.4f, a.legR = 0.05f, a.neck = 0.12f, a.neckUp = 20;
    a.head = 0.13f, a.snout = 0.1f, a.tail = 0.4f, a.tailR = 0.015f, a.tailDown = 75, a.ears = Ears::Pointed,
    a.ear = 0.06f;
    a.feet = black;
    const Body b = quadruped(f, r, a);
    // The seed of 3 shifts the pattern round the body; another seed or count moves all the
    // patches.
    spots(f, r.body, black, b.centre, b.radii, 9, 0.09f, -0.2f, 3);
    // A pink muzzle larger than the dark nose that quadruped() put at the same place, and so
    // covering it.
    f.ellipsoid(r.head, pink, b.snoutTip + Vec3{0, -0.01f, 0.03f}, {0.08f, 0.06f, 0.05f}, 6, 4);
    f.ellipsoid(r.body, pink, b.centre + Vec3{0, -a.girth, 0.2f}, {0.07f, 0.05f, 0.07f}, 6, 4);  // udder
    for (float s : {1.f, -1.f})
        f.tube(r.head, ivory, b.headCentre + Vec3{s * 0.08f, 0.1f, 0}, b.headCentre + Vec3{s * 0.18f, 0.17f, -0.02f},
               0.02f, 0.006f, 5);
    f.ellipsoid(r.tail, black, b.tailEnd, {0.03f, 0.06f, 0.03f}, 6, 3);
    r.show = {{r.head, {20, 0, 0}}, {r.tail, {0, 0, 40}}};
    return finish(std::move(f), r);
}

Figure pig() {
    Figure f;
    Rig r;
    const Rgb skin{0.97f, 0.68f, 0.72f};
    Quad a = look(skin, {0.98f, 0.76f, 0.8f}, {0.8f, 0.4f, 0.45f});
    a.length = 0.8f, a.girth = 0.22f, a.width = 0.2f, a.leg = 0.18f, a.legR = 0.05f, a.neck = 0.02f, a.neckUp = 0;
    a.head = 0.15f, a.snout = 0.03f, a.tail = 0.1f, a.tailR = 0.015f, a.tailDown = -30, a.ears = Ears::Pointed,
    a.ear = 0.07f;
    a.feet = {0.55f, 0.35f, 0.3f};
    const Body b = quadruped(f, r, a);
    const Vec3 disk = b.snoutTip + Vec3{0, 0, 0.01f};
    // A short tube along z forms the flat snout. Its front face is at -0.03 from the disk point,
    // so the nostrils below are placed at -0.032 to stand out of it.
    f.tube(r.head, {0.9f, 0.5f, 0.55f}, disk + Vec3{0, 0, 0.04f}, disk - Vec3{0, 0, 0.03f}, 0.06f, 0.06f, 10);
    for (float s : {1.f, -1.f})
        f.ellipsoid(r.head, {0.5f, 0.2f, 0.25f}, disk + Vec3{s * 0.022f, 0, -0.032f}, {0.012f, 0.018f, 0.01f}, 6, 3);
    f.ellipsoid(r.tail, skin, b.tailEnd, {0.03f, 0.03f, 0.03f}, 6, 3);  // the curl
    r.show = {{r.head, {25, 0, 0}}, {r.tail, {0, 0, 60}}};
    return finish(std::move(f), r);
}

// The common build of the dogs, the fox and the wolf. The differences are passed in: colours, ear
// shape, muzzle length and tail. The tail is carried 20 degrees above the horizontal.
Figure dogLike(Rgb coat, Rgb belly, Rgb dark, Ears ears, float snout, float tail, float tailR, bool tipWhite) {
    Figure f;
    Rig r;
    Quad a = look(coat, belly, dark);
    a.length = 0.75f, a.girth = 0.15f, a.width = 0.13f, a.leg = 0.3f, a.legR = 0.04f, a.neck = 0.12f, a.neckUp = 50;
    a.head = 0.12f, a.snout = snout, a.tail = tail, a.tailR = tailR, a.tailDown = -20, a.ears = ears, a.ear = 0.08f;
    const Body b = quadruped(f, r, a);
    // The tail tube ends at half of tailR, so an ellipsoid of 1.1 tailR encloses the end as a
    // bushy tip.
    if (tipWhite) f.ellipsoid(r.tail, white, b.tailEnd, {tailR * 1.1f, tailR * 1.1f, tailR * 1.6f}, 6, 4);
    f.ellipsoid(r.head, red, b.snoutTip + Vec3{0, -0.05f, 0.03f}, {0.025f, 0.006f, 0.03f}, 6, 3);  // tongue
    r.show = {{r.tail, {0, 50, 0}}, {r.head, {20, 0, 0}}};
    return finish(std::move(f), r);
}

Figure cat() {
    Figure f;
    Rig r;
    const Rgb coat{0.95f, 0.6f, 0.25f}, stripe{0.7f, 0.35f, 0.1f};
    Quad a = look(coat, {0.98f, 0.88f, 0.75f}, pink);
    a.length = 0.62f, a.girth = 0.13f, a.width = 0.11f, a.leg = 0.24f, a.legR = 0.035f, a.neck = 0.06f, a.neckUp = 50;
    a.head = 0.12f, a.snout = 0.02f, a.tail = 0.45f, a.tailR = 0.022f, a.tailDown = -60, a.ear = 0.07f;
    const Body b = quadruped(f, r, a);
    bands(f, r.body, stripe, b.centre, b.radii, {-0.5f, -0.2f, 0.1f, 0.4f, 0.7f}, 0.02f);
    // Two whiskers a side that fan out: they start 0.01 above and below the nose line and end 0.03
    // from it.
    for (float s : {1.f, -1.f})
        for (float dy : {-0.01f, 0.01f})
            f.tube(r.head, white, b.snoutTip + Vec3{s * 0.02f, dy, 0.01f}, b.snoutTip + Vec3{s * 0.14f, dy * 3, 0.0f},
                   0.003f, 0.002f, 3);
    r.show = {{r.tail, {0, 0, 40}}, {r.head, {0, 0, 20}}};
    return finish(std::move(f), r);
}

Figure leopard() {
    Figure f;
    Rig r;
    const Rgb coat{0.96f, 0.76f, 0.35f};
    Quad a = look(coat, {0.98f, 0.9f, 0.75f}, black);
    a.length = 0.95f, a.girth = 0.15f, a.width = 0.13f, a.leg = 0.32f, a.legR = 0.04f, a.neck = 0.1f, a.neckUp = 30;
    a.head = 0.12f, a.snout = 0.03f, a.tail = 0.55f, a.tailR = 0.025f, a.tailDown = 30, a.ears = Ears::Round,
    a.ear = 0.05f;
    const Body b = quadruped(f, r, a);
    spots(f, r.body, black, b.centre, b.radii, 30, 0.025f, -0.4f, 1);
    // The radii repeat those quadruped() gives the head, 0.8, 0.85 and 1 times its size. They must
    // stay the same, or the spots float off the head or sink into it.
    spots(f, r.head, black, b.headCentre, {b.head * 0.8f, b.head * 0.85f, b.head}, 8, 0.013f, 0.2f, 2);
    r.show = {{r.head, {20, 0, 0}}, {r.tail, {30, 0, 0}}};
    return finish(std::move(f), r);
}

// The brown bear and the panda share one body; the panda's markings are added over the white coat.
Figure bear(bool panda) {
    Figure f;
    Rig r;
    const Rgb coat = panda ? white : Rgb{0.45f, 0.28f, 0.15f}, dark = panda ? black : Rgb{0.25f, 0.15f, 0.08f};
    Quad a = look(coat, panda ? white : Rgb{0.55f, 0.36f, 0.2f}, dark);
    a.length = 0.85f, a.girth = 0.25f, a.width = 0.22f, a.leg = 0.25f, a.legR = 0.08f, a.neck = 0.08f, a.neckUp = 25;
    a.head = 0.16f, a.snout = 0.06f, a.tail = 0.06f, a.tailR = 0.04f, a.tailDown = 20, a.ears = Ears::Round,
    a.ear = 0.07f;
    a.feet = dark;
    const Body b = quadruped(f, r, a);
    if (panda) {
        for (int i = 0; i < 4; ++i) {
            const Vec3 hip = f.jointAt(r.legs[i]);
            // A black sleeve wider than the leg inside it, 1.25 against 1.15 of the leg radius at
            // the top. It runs from just above the hip down into the dark foot, so no white is
            // left between them.
            f.tube(r.legs[i], black, hip + Vec3{0, 0.02f, 0}, {hip.x, 0.04f, hip.z}, a.legR * 1.25f, a.legR * 1.0f);
        }
        f.ellipsoid(r.body, black, b.centre + Vec3{0, 0.04f, -0.28f}, {a.width * 1.02f, a.girth * 0.75f, 0.1f}, 10,
                    5);  // shoulders
        for (float s : {1.f, -1.f}) {
            f.ellipsoid(r.head, black, b.headCentre + Vec3{s * 0.075f, 0.04f, -0.1f}, {0.045f, 0.055f, 0.04f}, 6, 4);
            // Goes on the ear joints, left first as quadruped() stored them, so that the black
            // covers turn with the ears when they flick.
            f.ellipsoid(r.ears[s > 0 ? 0 : 1], black, b.headCentre + Vec3{s * 0.085f, 0.13f, 0.01f},
                        {0.045f, 0.045f, 0.025f}, 6, 4);
        }
    }
    r.show = {{r.head, {30, 0, 0}}};
    return finish(std::move(f), r);
}

Figure rabbit() {
    Figure f;
    Rig r;
    const Rgb fur{0.88f, 0.88f, 0.88f};
    Quad a = look(fur, white, pink);
    a.length = 0.5f, a.girth = 0.16f, a.width = 0.13f, a.leg = 0.1f, a.legR = 0.04f, a.neck = 0.04f, a.neckUp = 60;
    // The zero length suppresses the tail tube; the white ball below hangs on the tail joint
    // instead.
    a.head = 0.11f, a.snout = 0.02f, a.tail = 0.0f, a.ears = Ears::Long, a.ear = 0.09f;
    const Body b = quadruped(f, r, a);
    f.ellipsoid(r.tail, white, b.tailBase + Vec3{0, 0, 0.02f}, {0.05f, 0.05f, 0.05f}, 6, 4);
    // Only the hind legs, slots 2 and 3, get a haunch and a long foot. Both hang on the leg joint
    // and so swing back during the hop.
    for (int i : {2, 3}) {
        const Vec3 hip = f.jointAt(r.legs[i]);
        f.ellipsoid(r.legs[i], fur, hip + Vec3{0, -0.02f, 0}, {0.06f, 0.09f, 0.11f}, 6, 4);  // strong hind legs
        f.ellipsoid(r.legs[i], fur, {hip.x, 0.02f, hip.z - 0.06f}, {0.04f, 0.02f, 0.08f}, 6, 3);
    }
    for (float s : {1.f, -1.f})
        f.ellipsoid(r.head, white, b.snoutTip + Vec3{s * 0.012f, -0.03f, 0.005f}, {0.01f, 0.018f, 0.004f}, 4, 3);
    r.gait = Gait::Hop;
    // Opposite turns about z splay the two ears outwards.
    r.show = {{r.ears[0], {0, 0, -40}}, {r.ears[1], {0, 0, 40}}};
    return finish(std::move(f), r);
}

Figure moose() {
    Figure f;
    Rig r;
    const Rgb coat{0.4f, 0.25f, 0.15f}, antler{0.88f, 0.78f, 0.58f};
    Quad a = look(coat, {0.48f, 0.32f, 0.2f}, black);
    a.length = 0.95f, a.girth = 0.22f, a.width = 0.18f, a.leg = 0.55f, a.legR = 0.045f, a.neck = 0.15f, a.neckUp = 35;
    a.head = 0.13f, a.snout = 0.14f, a.tail = 0.08f, a.tailDown = 60, a.ear = 0.06f, a.feet = black;
    const Body b = quadruped(f, r, a);
    // Each antler is a beam, a flat palm and three tines. The tines spread as they rise: their
    // feet are 0.05 apart and their points 0.06.
    for (float s : {1.f, -1.f}) {
        const Vec3 base = b.headCentre + Vec3{s * 0.08f, 0.1f, 0.02f};
        const Vec3 palm = base + Vec3{s * 0.17f, 0.08f, 0.02f};
        f.tube(r.head, antler, base, palm, 0.02f, 0.02f, 5);
        f.ellipsoid(r.head, antler, palm + Vec3{s * 0.05f, 0.04f, 0}, {0.09f, 0.06f, 0.015f}, 8, 4);
        for (int k = 0; k < 3; ++k)
            f.tube(r.head, antler, palm + Vec3{s * (0.02f + 0.05f * static_cast<float>(k)), 0.07f, 0},
                   palm + Vec3{s * (0.03f + 0.06f * static_cast<float>(k)), 0.15f, 0}, 0.012f, 0.004f, 4);
    }
    f.ellipsoid(r.head, coat, b.headCentre + Vec3{0, -0.14f, -0.04f}, {0.025f, 0.06f, 0.03f}, 6,
                3);  // the bell under the chin
    r.show = {{r.head, {25, 0, 0}}};
    return finish(std::move(f), r);
}

Figure rhino() {
    Figure f;
    Rig r;
    const Rgb skin{0.56f, 0.55f, 0.53f};
    Quad a = look(skin, {0.62f, 0.6f, 0.58f}, {0.35f, 0.34f, 0.33f});
    a.length = 1.05f, a.girth = 0.26f, a.width = 0.23f, a.leg = 0.28f, a.legR = 0.08f, a.neck = 0.05f, a.neckUp = 0;
    a.head = 0.16f, a.snout = 0.16f, a.tail = 0.15f, a.tailR = 0.015f, a.tailDown = 70, a.ear = 0.06f;
    const Body b = quadruped(f, r, a);
    f.tube(r.head, ivory, b.snoutTip + Vec3{0, 0.02f, 0.04f}, b.snoutTip + Vec3{0, 0.2f, -0.04f}, 0.05f, 0.006f, 6);
    f.tube(r.head, ivory, b.snoutTip + Vec3{0, 0.05f, 0.14f}, b.snoutTip + Vec3{0, 0.14f, 0.12f}, 0.035f, 0.005f, 6);
    // Skin folds as thin discs slightly larger than the trunk's full section, placed at fractions
    // of its half length before and behind the middle.
    for (float t : {-0.4f, 0.3f})
        f.ellipsoid(r.body, {0.5f, 0.49f, 0.47f}, b.centre + Vec3{0, 0.02f, b.radii.z * t},
                    {a.width * 1.04f, a.girth * 1.02f, 0.015f}, 10, 3);
    r.show = {{r.head, {-20, 0, 0}}};
    return finish(std::move(f), r);
}

Figure urial() {
    Figure f;
    Rig r;
    const Rgb coat{0.72f, 0.52f, 0.32f}, horn{0.6f, 0.52f, 0.4f};
    Quad a = look(coat, {0.92f, 0.88f, 0.8f}, black);
    a.length = 0.8f, a.girth = 0.18f, a.width = 0.15f, a.leg = 0.42f, a.legR = 0.035f, a.neck = 0.14f, a.neckUp = 45;
    a.head = 0.1f, a.snout = 0.08f, a.tail = 0.1f, a.tailDown = 60, a.ear = 0.05f, a.feet = black;
    const Body b = quadruped(f, r, a);
    // The curled horns: a spiral of short tubes on each side of the head.
    for (float s : {1.f, -1.f}) {
        Vec3 prev = b.headCentre + Vec3{s * 0.05f, 0.07f, 0.02f};
        // Nine steps of 0.7 radians make 6.3, about one full turn. The radius shrinks from 0.093
        // to 0.037 while the horn moves outwards, so the coil opens sideways and does not run into
        // itself.
        for (int k = 1; k <= 9; ++k) {
            const float t = static_cast<float>(k) * 0.7f;
            const float radius = 0.1f - 0.007f * static_cast<float>(k);
            const Vec3 next = b.headCentre +
                Vec3{s * (0.07f + 0.012f * static_cast<float>(k)), 0.02f + radius * std::cos(t),
                     0.05f + radius * std::sin(t)};
            // The thickness tapers with k so that each piece ends almost as wide as the next
            // begins: 0.0258 against 0.0256 after the first one.
            f.tube(r.head, horn, prev, next, 0.03f - 0.0022f * static_cast<float>(k),
                   0.028f - 0.0022f * static_cast<float>(k), 5);
            prev = next;
        }
    }
    f.ellipsoid(r.neck, white, b.neckBase + b.neckDir * 0.05f + Vec3{0, -0.05f, -0.03f}, {0.07f, 0.09f, 0.06f}, 6,
                4);  // the bib
    r.show = {{r.head, {-25, 0, 0}}};
    return finish(std::move(f), r);
}

Figure yak() {
    Figure f;
    Rig r;
    const Rgb coat{0.28f, 0.19f, 0.13f};
    Quad a = look(coat, {0.34f, 0.24f, 0.17f}, black);
    a.length = 1.0f, a.girth = 0.25f, a.width = 0.22f, a.leg = 0.32f, a.legR = 0.06f, a.neck = 0.06f, a.neckUp = 0;
    a.head = 0.14f, a.snout = 0.08f, a.tail = 0.35f, a.tailR = 0.03f, a.tailDown = 70, a.ear = 0.05f;
    const Body b = quadruped(f, r, a);
    f.ellipsoid(r.body, coat, b.centre + Vec3{0, a.girth * 0.7f, -0.25f}, {0.15f, 0.12f, 0.18f}, 8, 4);  // the hump
    // The long shaggy fringe along the flanks.
    for (int k = 0; k < 9; ++k)
        for (float s : {1.f, -1.f}) {
            const float z = -0.4f + 0.1f * static_cast<float>(k);
            const Vec3 top{s * a.width * 0.85f, b.centre.y - 0.05f, z};
            f.tube(r.body, {0.22f, 0.15f, 0.1f}, top, top + Vec3{s * 0.02f, -0.22f, 0}, 0.035f, 0.01f, 4);
        }
    for (float s : {1.f, -1.f}) {
        const Vec3 base = b.headCentre + Vec3{s * 0.1f, 0.08f, 0};
        f.tube(r.head, ivory, base, base + Vec3{s * 0.12f, 0.02f, 0}, 0.025f, 0.018f, 5);
        // The upward part starts at the end and with the radius of the outward part, 0.018, so the
        // horn bends without a step.
        f.tube(r.head, ivory, base + Vec3{s * 0.12f, 0.02f, 0}, base + Vec3{s * 0.14f, 0.13f, -0.02f}, 0.018f, 0.005f,
               5);
    }
    f.ellipsoid(r.head, white, b.headCentre + Vec3{0, 0.04f, -0.13f}, {0.04f, 0.05f, 0.03f}, 6, 3);
    r.show = {{r.head, {-20, 0, 0}}};
    return finish(std::move(f), r);
}

Figure mouse() {
    Figure f;
    Rig r;
    const Rgb fur{0.6f, 0.6f, 0.62f};
    Quad a = look(fur, {0.85f, 0.85f, 0.85f}, pink);
    a.length = 0.4f, a.girth = 0.1f, a.width = 0.08f, a.leg = 0.05f, a.legR = 0.02f, a.neck = 0.02f, a.neckUp = 20;
    a.head = 0.07f, a.snout = 0.06f, a.tail = 0.4f, a.tailR = 0.008f, a.tailDown = 5, a.ears = Ears::Round,
    a.ear = 0.06f;
    a.feet = pink;
    // The returned points are not needed, because the mouse adds nothing to the basic build; the
    // call still fills the rig.
    quadruped(f, r, a);
    r.show = {{r.tail, {0, 45, 0}}};
    return finish(std::move(f), r);
}

Figure turtle() {
    Figure f;
    Rig r;
    const Rgb skin{0.45f, 0.62f, 0.3f}, shell{0.36f, 0.26f, 0.12f}, plate{0.55f, 0.42f, 0.2f};
    Quad a = look(skin, skin, black);
    a.length = 0.55f, a.girth = 0.08f, a.width = 0.2f, a.leg = 0.06f, a.legR = 0.05f, a.neck = 0.15f, a.neckUp = 15;
    a.head = 0.07f, a.snout = 0.02f, a.tail = 0.1f, a.tailR = 0.025f, a.tailDown = 20, a.ears = Ears::None;
    const Body b = quadruped(f, r, a);
    const Vec3 dome = b.centre + Vec3{0, 0.02f, 0};
    // Larger than the trunk in all three directions, so the shell hides it. The same dome and
    // radii go to spots() below to keep the plates on the shell, and a lowest of 0.05 holds them
    // to its upper half.
    const Vec3 radii{0.27f, 0.2f, 0.34f};
    f.ellipsoid(r.body, shell, dome, radii, 12, 6);
    f.ellipsoid(r.body, {0.8f, 0.72f, 0.45f}, b.centre + Vec3{0, -0.03f, 0}, {0.26f, 0.05f, 0.32f}, 10,
                4);  // the belly plate
    spots(f, r.body, plate, dome, radii, 12, 0.06f, 0.05f, 4);
    r.show = {{r.neck, {20, 0, 0}}, {r.head, {10, 0, 0}}};
    return finish(std::move(f), r);
}

Figure iguana() {
    Figure f;
    Rig r;
    const Rgb skin{0.42f, 0.68f, 0.3f}, dark{0.22f, 0.42f, 0.16f};
    Quad a = look(skin, {0.62f, 0.78f, 0.42f}, dark);
    a.length = 0.65f, a.girth = 0.08f, a.width = 0.1f, a.leg = 0.08f, a.legR = 0.025f, a.neck = 0.08f, a.neckUp = 15;
    a.head = 0.07f, a.snout = 0.06f, a.tail = 0.75f, a.tailR = 0.045f, a.tailDown = 3, a.ears = Ears::None;
    const Body b = quadruped(f, r, a);
    // Splayed feet.
    for (int i = 0; i < 4; ++i) {
        const Vec3 hip = f.jointAt(r.legs[i]);
        const float s = i % 2 ? -1.f : 1.f;
        // Added to the straight legs from quadruped(), on the same joints. Subtracting hip.y
        // cancels the hip's height, so the foot ends at 0.01 above the ground whatever the leg
        // length is.
        f.tube(r.legs[i], skin, hip, hip + Vec3{s * 0.1f, -hip.y + 0.01f, 0}, 0.022f, 0.018f, 5);
    }
    // The spiky crest along the back, and bands on the tail.
    for (int k = 0; k < 10; ++k) {
        const float z = -0.32f + 0.065f * static_cast<float>(k);
        // Follows the back's curve: the ellipsoid's height at this z, less 0.005 so that the
        // spikes are rooted in the skin. The first spike stands at 0.169 and the one near the
        // middle at 0.235.
        const float top =
            b.centre.y + a.girth * std::sqrt(std::max(0.f, 1 - (z / b.radii.z) * (z / b.radii.z))) - 0.005f;
        f.tube(r.body, dark, {0, top, z}, {0, top + 0.05f, z + 0.015f}, 0.015f, 0.002f, 4);
    }
    for (float t : {0.2f, 0.4f, 0.6f, 0.8f}) {
        const Vec3 at = b.tailBase + (b.tailEnd - b.tailBase) * t;
        // The factor 1 - t / 2 matches the taper of the tail tube, which ends at half its first
        // radius.
        f.ellipsoid(r.tail, dark, at, {0.045f * (1 - t * 0.5f), 0.045f * (1 - t * 0.5f), 0.015f}, 6, 3);
    }
    f.ellipsoid(r.head, {0.6f, 0.75f, 0.35f}, b.headCentre + Vec3{0, -0.07f, -0.02f}, {0.01f, 0.05f, 0.05f}, 4,
                4);  // the dewlap
    r.show = {{r.head, {25, 0, 0}}, {r.tail, {0, 35, 0}}};
    return finish(std::move(f), r);
}

// ---- upright and other shapes -------------------------------------------------------------------

Figure kangaroo() {
    // Built by hand, as an upright body does not fit quadruped(). Shapes are placed from the hips,
    // except for the feet and the tail's end, which use heights above the ground directly.
    Figure f;
    Rig r;
    const Rgb fur{0.76f, 0.5f, 0.3f}, light{0.92f, 0.78f, 0.58f};
    r.root = f.addJoint("root", -1, {0, 0, 0});
    const Vec3 hips{0, 0.28f, 0.05f};
    r.body = f.addJoint("body", r.root, hips);
    f.ellipsoid(r.body, fur, hips + Vec3{0, 0.18f, -0.02f}, {0.15f, 0.25f, 0.14f}, 10, 6);
    f.ellipsoid(r.body, light, hips + Vec3{0, 0.13f, -0.1f}, {0.1f, 0.14f, 0.07f}, 8, 4);  // the pouch
    for (float s : {1.f, -1.f}) {
        const int leg = f.addJoint(s > 0 ? "legBL" : "legBR", r.body, hips + Vec3{s * 0.1f, 0, 0});
        // The legs take the hind slots, which the hop kicks back. The front slots stay at -1 and
        // the forelimbs go into arms, so clips move them as arms.
        r.legs[s > 0 ? 2 : 3] = leg;
        f.ellipsoid(leg, fur, hips + Vec3{s * 0.11f, -0.06f, 0.02f}, {0.07f, 0.14f, 0.1f}, 8, 4);
        f.tube(leg, fur, hips + Vec3{s * 0.11f, -0.12f, 0.06f}, {s * 0.11f, 0.03f, 0.04f}, 0.045f, 0.03f, 5);
        f.ellipsoid(leg, fur, {s * 0.11f, 0.025f, -0.06f}, {0.04f, 0.025f, 0.15f}, 6, 3);
        const Vec3 shoulder = hips + Vec3{s * 0.11f, 0.34f, -0.08f};
        const int arm = f.addJoint(s > 0 ? "armL" : "armR", r.body, shoulder);
        r.arms.push_back(arm);
        f.tube(arm, fur, shoulder, shoulder + Vec3{s * 0.02f, -0.13f, -0.07f}, 0.025f, 0.018f, 5);
    }
    r.neck = f.addJoint("neck", r.body, hips + Vec3{0, 0.4f, -0.04f});
    const Vec3 hc = hips + Vec3{0, 0.5f, -0.07f};
    r.head = f.addJoint("head", r.neck, hc);
    f.tube(r.neck, fur, hips + Vec3{0, 0.36f, -0.03f}, hc, 0.07f, 0.05f);
    f.ellipsoid(r.head, fur, hc, {0.07f, 0.07f, 0.08f}, 8, 5);
    f.ellipsoid(r.head, light, hc + Vec3{0, -0.02f, -0.09f}, {0.04f, 0.035f, 0.06f}, 6, 4);
    f.ellipsoid(r.head, black, hc + Vec3{0, -0.005f, -0.15f}, {0.015f, 0.012f, 0.01f}, 4, 3);
    eyes(f, r.head, hc + Vec3{0, 0.025f, -0.055f}, 0.015f, 0.035f);
    for (float s : {1.f, -1.f}) {
        const Vec3 at = hc + Vec3{s * 0.035f, 0.055f, 0.01f};
        const int ear = f.addJoint(s > 0 ? "earL" : "earR", r.head, at);
        r.ears.push_back(ear);
        f.ellipsoid(ear, fur, at + Vec3{s * 0.01f, 0.06f, 0.01f}, {0.022f, 0.07f, 0.012f}, 6, 4);
    }
    r.tail = f.addJoint("tail", r.body, hips + Vec3{0, -0.02f, 0.12f});
    // The tail runs down to a height of 0.02 with an end radius of 0.02, so it rests on the ground
    // behind the feet.
    f.tube(r.tail, fur, hips + Vec3{0, -0.02f, 0.12f}, {0, 0.02f, 0.55f}, 0.06f, 0.02f, 6);
    r.gait = Gait::Hop;
    r.height = 0.65f;
    r.show = {{r.tail, {-20, 0, 0}}, {r.arms[0], {60, 0, 0}}, {r.arms[1], {60, 0, 0}}};
    return finish(std::move(f), r);
}

Figure monkey() {
    Figure f;
    Rig r;
    const Rgb fur{0.5f, 0.32f, 0.18f}, face{0.92f, 0.76f, 0.6f};
    r.root = f.addJoint("root", -1, {0, 0, 0});
    const Vec3 hips{0, 0.25f, 0};
    r.body = f.addJoint("body", r.root, hips);
    f.ellipsoid(r.body, fur, hips + Vec3{0, 0.14f, 0}, {0.13f, 0.19f, 0.11f}, 10, 6);
    f.ellipsoid(r.body, face, hips + Vec3{0, 0.12f, -0.07f}, {0.08f, 0.13f, 0.05f}, 8, 4);
    for (float s : {1.f, -1.f}) {
        const Vec3 hip = hips + Vec3{s * 0.07f, 0, 0};
        const int leg = f.addJoint(s > 0 ? "legBL" : "legBR", r.body, hip);
        // Hind slots again, with the front ones empty. Together with the filled arms list this
        // keeps the monkey from rearing like a four-legged animal in act2.
        r.legs[s > 0 ? 2 : 3] = leg;
        f.tube(leg, fur, hip, {s * 0.08f, 0.03f, 0}, 0.04f, 0.03f);
        f.ellipsoid(leg, face, {s * 0.08f, 0.02f, -0.03f}, {0.035f, 0.02f, 0.05f}, 6, 3);
        const Vec3 shoulder = hips + Vec3{s * 0.14f, 0.26f, 0};
        const int arm = f.addJoint(s > 0 ? "armL" : "armR", r.body, shoulder);
        r.arms.push_back(arm);
        f.tube(arm, fur, shoulder, shoulder + Vec3{s * 0.04f, -0.3f, 0}, 0.032f, 0.025f);
        f.ellipsoid(arm, face, shoulder + Vec3{s * 0.04f, -0.32f, 0}, {0.03f, 0.035f, 0.03f}, 6, 3);
    }
    r.neck = f.addJoint("neck", r.body, hips + Vec3{0, 0.3f, 0});
    const Vec3 hc = hips + Vec3{0, 0.42f, -0.01f};
    r.head = f.addJoint("head", r.neck, hc);
    f.ellipsoid(r.head, fur, hc, {0.11f, 0.1f, 0.1f}, 8, 5);
    f.ellipsoid(r.head, face, hc + Vec3{0, -0.01f, -0.06f}, {0.08f, 0.075f, 0.05f}, 8, 4);
    f.ellipsoid(r.head, face, hc + Vec3{0, -0.04f, -0.1f}, {0.05f, 0.03f, 0.03f}, 6, 3);  // the muzzle
    eyes(f, r.head, hc + Vec3{0, 0.02f, -0.1f}, 0.018f, 0.035f);
    for (float s : {1.f, -1.f}) {
        const Vec3 at = hc + Vec3{s * 0.11f, 0, 0};
        const int ear = f.addJoint(s > 0 ? "earL" : "earR", r.head, at);
        r.ears.push_back(ear);
        f.ellipsoid(ear, face, at, {0.02f, 0.035f, 0.03f}, 6, 3);
    }
    // The long tail curling up behind.
    r.tail = f.addJoint("tail", r.body, hips + Vec3{0, 0.02f, 0.1f});
    Vec3 prev = hips + Vec3{0, 0.02f, 0.1f};
    // The curve continues from the tail joint, which is its value at t = 0. By the last step t is
    // 3.3, a little over half a turn, so the tail swings out behind and comes back in about 0.3
    // above its root.
    for (int k = 1; k <= 6; ++k) {
        const float t = static_cast<float>(k) * 0.55f;
        const Vec3 next = hips +
            Vec3{0, 0.02f + 0.15f * (1 - std::cos(t)), 0.1f + 0.18f * std::sin(t) + 0.02f * static_cast<float>(k)};
        f.tube(r.tail, fur, prev, next, 0.02f, 0.018f, 5);
        prev = next;
    }
    r.height = 0.6f;
    // Mirrored turns about z, positive on the left and negative on the right, raise both arms
    // sideways.
    r.show = {{r.arms[0], {0, 0, 150}}, {r.arms[1], {0, 0, -150}}};
    // Called directly instead of through finish(), because more clips are added to the same figure
    // afterwards.
    standardClips(f, r);
    // Picking the banana: the right arm reaches down and forward; eating it: the hand at the mouth.
    const int hand = r.arms[1], head = r.head;
    f.clip("diam_ambil_pisang", 0.8f, 8, [=](float p, std::vector<JointPose>& v) {
        Poses q(v);
        q[hand].rotation.x = 70 * std::sin(pi * p);
        q[head].rotation.x = -15 * std::sin(pi * p);
    });
    f.clip("makan_pisang", 2.0f, 16, [=](float p, std::vector<JointPose>& v) {
        Poses q(v);
        // A trapezoid: it rises over the first quarter, stays at 1 until three quarters and falls
        // back to 0. At p = 0.125 it is 0.5, so the arm is at 75 of its 150 degrees.
        const float lift = std::min(1.f, 4 * p) * std::min(1.f, 4 * (1 - p));
        q[hand].rotation.x = 150 * lift;
        // Four chews, scaled by the lift so that the head only nods while the hand is up.
        q[head].rotation.x = lift * 8 * std::sin(4 * tau * p);
    });
    return f;
}

// The body's half height equals the height of its centre, 0.3, so it stands on the ground. The
// feet hang on joints inside the body and lie in front of it.
Figure penguin() {
    Figure f;
    Rig r;
    r.root = f.addJoint("root", -1, {0, 0, 0});
    const Vec3 c{0, 0.3f, 0};
    r.body = f.addJoint("body", r.root, c);
    f.ellipsoid(r.body, black, c, {0.16f, 0.3f, 0.14f}, 10, 6);
    f.ellipsoid(r.body, white, c + Vec3{0, -0.03f, -0.05f}, {0.13f, 0.25f, 0.1f}, 10, 6);
    const Vec3 hc = c + Vec3{0, 0.33f, 0};
    r.neck = f.addJoint("neck", r.body, c + Vec3{0, 0.25f, 0});
    r.head = f.addJoint("head", r.neck, hc);
    f.ellipsoid(r.head, black, hc, {0.1f, 0.1f, 0.1f}, 8, 5);
    f.ellipsoid(r.head, white, hc + Vec3{0, 0.01f, -0.05f}, {0.07f, 0.06f, 0.06f}, 8, 4);
    f.tube(r.head, orange, hc + Vec3{0, -0.01f, -0.09f}, hc + Vec3{0, -0.02f, -0.18f}, 0.025f, 0.004f, 5);
    eyes(f, r.head, hc + Vec3{0, 0.03f, -0.08f}, 0.015f, 0.035f);
    for (float s : {1.f, -1.f}) {
        const Vec3 shoulder = c + Vec3{s * 0.15f, 0.12f, 0};
        const int wing = f.addJoint(s > 0 ? "wingL" : "wingR", r.body, shoulder);
        r.wings.push_back(wing);
        f.ellipsoid(wing, black, shoulder + Vec3{s * 0.02f, -0.13f, 0}, {0.025f, 0.14f, 0.06f}, 6, 4);
        const int foot = f.addJoint(s > 0 ? "legBL" : "legBR", r.body, c + Vec3{s * 0.07f, -0.27f, 0});
        r.legs[s > 0 ? 2 : 3] = foot;
        f.ellipsoid(foot, orange, {s * 0.07f, 0.015f, -0.05f}, {0.045f, 0.015f, 0.07f}, 6, 3);
    }
    // Moves the feet into the front slots and empties the hind ones. The walk alternates them as
    // before, but act0 now swings them back instead of forward, and act2 treats the figure as one
    // that rears.
    r.legs[0] = r.legs[2], r.legs[1] = r.legs[3];
    r.legs[2] = r.legs[3] = -1;
    r.gait = Gait::Walk;
    r.height = 0.7f;
    r.show = {{r.wings[0], {0, 0, 70}}, {r.wings[1], {0, 0, -70}}, {r.head, {25, 0, 0}}};
    return finish(std::move(f), r);
}

// The frog has no neck and no tail, so those poses are dropped. Besides the shared clips it has
// five of its own, which also use joints the rig does not know.
Figure frog() {
    Figure f;
    Rig r;
    const Rgb skin{0.3f, 0.72f, 0.2f}, belly{0.9f, 0.86f, 0.4f}, spot{0.16f, 0.45f, 0.12f};
    r.root = f.addJoint("root", -1, {0, 0, 0});
    const Vec3 c{0, 0.14f, 0};
    r.body = f.addJoint("body", r.root, c);
    f.ellipsoid(r.body, skin, c, {0.2f, 0.12f, 0.24f}, 10, 6);
    f.ellipsoid(r.body, belly, c + Vec3{0, -0.04f, -0.04f}, {0.17f, 0.09f, 0.2f}, 8, 4);
    spots(f, r.body, spot, c, {0.2f, 0.12f, 0.24f}, 8, 0.03f, 0.2f, 5);
    const Vec3 hc = c + Vec3{0, 0.05f, -0.2f};
    r.head = f.addJoint("head", r.body, hc);
    f.ellipsoid(r.head, skin, hc, {0.17f, 0.08f, 0.1f}, 8, 5);
    f.tube(r.head, {0.6f, 0.15f, 0.15f}, hc + Vec3{-0.12f, -0.03f, -0.085f}, hc + Vec3{0.12f, -0.03f, -0.085f}, 0.008f,
           0.008f, 4);  // mouth
    // The big eyes on top.
    for (float s : {1.f, -1.f}) {
        f.ellipsoid(r.head, skin, hc + Vec3{s * 0.09f, 0.07f, 0}, {0.055f, 0.055f, 0.055f}, 6, 4);
        f.ellipsoid(r.head, white, hc + Vec3{s * 0.09f, 0.085f, -0.02f}, {0.045f, 0.045f, 0.045f}, 6, 4);
        f.ellipsoid(r.head, black, hc + Vec3{s * 0.095f, 0.09f, -0.055f}, {0.025f, 0.025f, 0.02f}, 6, 3);
    }
    // Throat and tongue stay out of the rig, so the shared clips leave them alone; only the clips
    // at the end of this function move them. Each joint lies where its shape should grow from.
    const int throat = f.addJoint("throat", r.head, hc + Vec3{0, -0.06f, -0.02f});
    f.ellipsoid(throat, belly, hc + Vec3{0, -0.06f, -0.02f}, {0.08f, 0.03f, 0.06f}, 6, 3);
    const int tongue = f.addJoint("tongue", r.head, hc + Vec3{0, -0.03f, -0.08f});
    f.tube(tongue, pink, hc + Vec3{0, -0.03f, -0.08f}, hc + Vec3{0, -0.03f, -0.11f}, 0.015f, 0.02f, 5);
    // Front legs straight, hind legs folded at the sides.
    for (float s : {1.f, -1.f}) {
        const Vec3 shoulder = c + Vec3{s * 0.12f, -0.02f, -0.12f};
        const int front = f.addJoint(s > 0 ? "legFL" : "legFR", r.body, shoulder);
        r.legs[s > 0 ? 0 : 1] = front;
        f.tube(front, skin, shoulder, {s * 0.16f, 0.01f, -0.2f}, 0.025f, 0.02f, 5);
        f.ellipsoid(front, skin, {s * 0.17f, 0.01f, -0.23f}, {0.04f, 0.01f, 0.04f}, 6, 3);
        const Vec3 hip = c + Vec3{s * 0.14f, -0.02f, 0.15f};
        const int back = f.addJoint(s > 0 ? "legBL" : "legBR", r.body, hip);
        r.legs[s > 0 ? 2 : 3] = back;
        // The folded thigh, shin and long foot all hang on one joint, so the hind leg kicks as a
        // whole and does not unfold.
        f.ellipsoid(back, skin, hip + Vec3{s * 0.06f, 0, -0.03f}, {0.06f, 0.06f, 0.13f}, 8, 4);
        f.tube(back, skin, hip + Vec3{s * 0.09f, -0.03f, 0.06f}, {s * 0.22f, 0.02f, 0.02f}, 0.035f, 0.025f, 5);
        f.ellipsoid(back, skin, {s * 0.22f, 0.012f, -0.03f}, {0.05f, 0.012f, 0.09f}, 6, 3);
    }
    r.gait = Gait::Hop;
    r.height = 0.3f;
    r.show = {{r.head, {20, 0, 0}}};
    standardClips(f, r);
    // The feeding states: sitting, the hop and its landing, the snap at a mosquito and sitting after it.
    const int body = r.body, head = r.head, root = r.root;
    // Copies of the joint numbers, so that the clips below capture values and not the rig.
    const int backL = r.legs[2], backR = r.legs[3];
    auto sit = [=](float p, std::vector<JointPose>& v) {
        Poses q(v);
        const float s = std::sin(tau * p);
        // The throat swells during the first half of the cycle, up to 1.6 times its height at p =
        // 0.25, and rests during the second half.
        q[throat].scale = {1 + 0.3f * std::max(0.f, s), 1 + 0.6f * std::max(0.f, s), 1};
        q[body].scale = {1, 1 + 0.02f * s, 1};
    };
    f.clip("diam", 2.0f, 16, sit);
    f.clip("diam1", 0.8f, 8, [=](float p, std::vector<JointPose>& v) {
        Poses q(v);
        q[head].rotation.x = -8 * std::sin(pi * p);
        q[throat].scale = {1.2f, 1 + 0.8f * std::sin(pi * p), 1};
    });
    f.clip("hop", 0.5f, 10, [=](float p, std::vector<JointPose>& v) {
        Poses q(v);
        const float up = std::sin(pi * p);
        q[root].offset = {0, 0.22f * up, 0};
        // The nose points up by 15 degrees at the start, is level at the top of the leap and
        // points down by 15 at the end, following the arc. Unlike the offset, this turn is not 0
        // at the ends.
        q[root].rotation.x = 15 * std::cos(pi * p);
        q[backL].rotation.x = q[backR].rotation.x = -60 * up;
    });
    f.clip("ground", 0.2f, 4, [=](float p, std::vector<JointPose>& v) {
        Poses q(v);
        // The landing: the body flattens to 0.82 of its height and widens to 1.1 half way through,
        // then recovers.
        q[body].scale = {1 + 0.1f * std::sin(pi * p), 1 - 0.18f * std::sin(pi * p), 1};
    });
    f.clip("makan", 0.6f, 12, [=](float p, std::vector<JointPose>& v) {
        Poses q(v);
        const float out = std::sin(pi * p);
        // Stretches the tongue along z to 15 times its length at the middle: a rest length of 0.03
        // becomes 0.45. Its back end lies at the joint, so it shoots forwards and does not grow
        // back into the head.
        q[tongue].scale = {1, 1, 1 + 14 * out};
        q[head].rotation.x = 12 * out;
    });
    return f;
}

Figure ant() {
    Figure f;
    Rig r;
    const Rgb shell{0.45f, 0.12f, 0.05f}, dark{0.2f, 0.06f, 0.03f};
    r.root = f.addJoint("root", -1, {0, 0, 0});
    const Vec3 thorax{0, 0.16f, -0.02f};
    r.body = f.addJoint("body", r.root, thorax);
    f.ellipsoid(r.body, shell, thorax, {0.07f, 0.06f, 0.11f}, 8, 5);
    f.ellipsoid(r.body, shell, thorax + Vec3{0, 0.03f, 0.26f}, {0.12f, 0.1f, 0.16f}, 10, 6);  // abdomen
    f.tube(r.body, dark, thorax + Vec3{0, 0, 0.09f}, thorax + Vec3{0, 0.02f, 0.12f}, 0.025f, 0.025f, 5);
    bands(f, r.body, dark, thorax + Vec3{0, 0.03f, 0.26f}, {0.12f, 0.1f, 0.16f}, {-0.2f, 0.3f}, 0.015f);
    const Vec3 hc = thorax + Vec3{0, 0.03f, -0.19f};
    r.head = f.addJoint("head", r.body, thorax + Vec3{0, 0.02f, -0.1f});
    f.ellipsoid(r.head, shell, hc, {0.085f, 0.075f, 0.08f}, 8, 5);
    eyes(f, r.head, hc + Vec3{0, 0.02f, -0.045f}, 0.022f, 0.06f);
    for (float s : {1.f, -1.f}) {
        const Vec3 base = hc + Vec3{s * 0.03f, 0.06f, -0.04f};
        const int antenna = f.addJoint(s > 0 ? "antennaL" : "antennaR", r.head, base);
        // Antennae are stored as ears, which gives them the twitch in idle without any code of
        // their own.
        r.ears.push_back(antenna);
        f.tube(antenna, dark, base, base + Vec3{s * 0.04f, 0.1f, -0.02f}, 0.008f, 0.007f, 4);
        f.tube(antenna, dark, base + Vec3{s * 0.04f, 0.1f, -0.02f}, base + Vec3{s * 0.07f, 0.1f, -0.1f}, 0.007f, 0.006f,
               4);
        f.tube(r.head, dark, hc + Vec3{s * 0.03f, -0.04f, -0.06f}, hc + Vec3{s * 0.01f, -0.05f, -0.11f}, 0.012f, 0.004f,
               4);  // jaws
    }
    // Six legs from the thorax, bent at the knee.
    for (int k = 0; k < 3; ++k)
        for (float s : {1.f, -1.f}) {
            const float z = thorax.z - 0.06f + 0.06f * static_cast<float>(k);
            const Vec3 hip{s * 0.05f, thorax.y - 0.02f, z};
            const int leg = f.addJoint(std::string(s > 0 ? "legL" : "legR") + std::to_string(k), r.body, hip);
            r.crawlers.push_back(leg);
            // The knee is raised above the hip, and k - 1 is -1, 0 or 1, so the front pair reaches
            // forward, the middle pair straight out and the last pair back.
            const Vec3 knee = hip + Vec3{s * 0.12f, 0.06f, (static_cast<float>(k) - 1) * 0.06f};
            f.tube(leg, dark, hip, knee, 0.011f, 0.01f, 4);
            f.tube(leg, dark, knee, {knee.x + s * 0.06f, 0, knee.z + (static_cast<float>(k) - 1) * 0.04f}, 0.01f,
                   0.006f, 4);
        }
    r.gait = Gait::Crawl;
    r.height = 0.3f;
    r.show = {{r.ears[0], {-40, 0, 0}}, {r.ears[1], {-40, 0, 0}}, {r.head, {20, 0, 0}}};
    return finish(std::move(f), r);
}

Figure queenBee() {
    Figure f;
    Rig r;
    const Rgb yellow{0.98f, 0.8f, 0.1f}, wing{0.82f, 0.92f, 1.0f};
    r.root = f.addJoint("root", -1, {0, 0, 0});
    const Vec3 thorax{0, 0.3f, -0.05f};
    r.body = f.addJoint("body", r.root, thorax);
    f.ellipsoid(r.body, {0.3f, 0.22f, 0.1f}, thorax, {0.09f, 0.09f, 0.1f}, 8, 5);
    const Vec3 abdomen = thorax + Vec3{0, -0.03f, 0.24f};
    const Vec3 ar{0.12f, 0.11f, 0.19f};
    f.ellipsoid(r.body, yellow, abdomen, ar, 10, 6);
    // Takes the same centre and radii as the abdomen itself, which keeps the stripes fitted to it
    // if both are changed together.
    bands(f, r.body, black, abdomen, ar, {-0.45f, 0.05f, 0.55f}, 0.03f);
    f.tube(r.body, black, abdomen + Vec3{0, 0, 0.18f}, abdomen + Vec3{0, -0.01f, 0.26f}, 0.02f, 0.002f,
           4);  // the sting
    const Vec3 hc = thorax + Vec3{0, 0.02f, -0.16f};
    r.head = f.addJoint("head", r.body, thorax + Vec3{0, 0.01f, -0.09f});
    f.ellipsoid(r.head, {0.3f, 0.22f, 0.1f}, hc, {0.08f, 0.075f, 0.07f}, 8, 5);
    eyes(f, r.head, hc + Vec3{0, 0.015f, -0.04f}, 0.03f, 0.05f);
    // Her crown.
    f.tube(r.head, gold, hc + Vec3{0, 0.06f, 0}, hc + Vec3{0, 0.1f, 0}, 0.045f, 0.05f, 8);
    // Five points 72 degrees apart on a circle of 0.045, standing on the rim of the crown's tube.
    for (int k = 0; k < 5; ++k) {
        const float a = tau * static_cast<float>(k) / 5;
        const Vec3 at = hc + Vec3{0.045f * std::cos(a), 0.1f, 0.045f * std::sin(a)};
        f.tube(r.head, gold, at, at + Vec3{0, 0.035f, 0}, 0.012f, 0.002f, 4);
    }
    for (float s : {1.f, -1.f}) {
        const Vec3 base = hc + Vec3{s * 0.03f, 0.05f, -0.05f};
        const int antenna = f.addJoint(s > 0 ? "antennaL" : "antennaR", r.head, base);
        r.ears.push_back(antenna);
        f.tube(antenna, black, base, base + Vec3{s * 0.05f, 0.08f, -0.06f}, 0.007f, 0.006f, 4);
        const Vec3 shoulder = thorax + Vec3{s * 0.06f, 0.07f, 0};
        const int w = f.addJoint(s > 0 ? "wingL" : "wingR", r.body, shoulder);
        r.wings.push_back(w);
        // The fore and hind wing of a side share one joint, so they beat as a single surface.
        f.ellipsoid(w, wing, shoulder + Vec3{s * 0.15f, 0.05f, 0.06f}, {0.15f, 0.012f, 0.07f}, 8, 4);
        f.ellipsoid(w, wing, shoulder + Vec3{s * 0.1f, 0.03f, 0.13f}, {0.09f, 0.01f, 0.05f}, 8, 4);
        for (int k = 0; k < 3; ++k) {
            const Vec3 hip = thorax + Vec3{s * 0.05f, -0.06f, -0.04f + 0.05f * static_cast<float>(k)};
            const int leg = f.addJoint(std::string(s > 0 ? "legL" : "legR") + std::to_string(k), r.body, hip);
            r.crawlers.push_back(leg);
            f.tube(leg, black, hip, {hip.x + s * 0.06f, 0.0f, hip.z + 0.02f * (static_cast<float>(k) - 1)}, 0.012f,
                   0.007f, 4);
        }
    }
    r.gait = Gait::Fly;
    r.height = 0.45f;
    r.show = {{r.ears[0], {-30, 0, 0}}, {r.ears[1], {-30, 0, 0}}};
    return finish(std::move(f), r);
}

// Upright like the penguin, with its own short neck joint so that the head can turn on the body.
Figure owl() {  // the downloadable card's: brown and round, a light breast, ear tufts, big eyes
    Figure f;
    Rig r;
    const Rgb feathers{0.55f, 0.4f, 0.25f}, breast{0.88f, 0.78f, 0.58f}, tufts{0.42f, 0.3f, 0.18f};
    r.root = f.addJoint("root", -1, {0, 0, 0});
    const Vec3 c{0, 0.25f, 0};
    r.body = f.addJoint("body", r.root, c);
    f.ellipsoid(r.body, feathers, c, {0.15f, 0.2f, 0.13f}, 10, 6);
    f.ellipsoid(r.body, breast, c + Vec3{0, -0.02f, -0.06f}, {0.1f, 0.15f, 0.08f}, 10, 6);
    const Vec3 hc = c + Vec3{0, 0.24f, 0};
    r.neck = f.addJoint("neck", r.body, c + Vec3{0, 0.17f, 0});
    r.head = f.addJoint("head", r.neck, hc);
    f.ellipsoid(r.head, feathers, hc, {0.12f, 0.1f, 0.1f}, 8, 5);
    for (float s : {1.f, -1.f}) {
        f.ellipsoid(r.head, breast, hc + Vec3{s * 0.045f, 0, -0.07f}, {0.04f, 0.04f, 0.02f}, 6, 4);
        f.tube(r.head, tufts, hc + Vec3{s * 0.07f, 0.07f, 0}, hc + Vec3{s * 0.1f, 0.15f, 0.01f}, 0.025f, 0.005f, 5);
    }
    eyes(f, r.head, hc + Vec3{0, 0, -0.085f}, 0.025f, 0.045f);
    f.tube(r.head, orange, hc + Vec3{0, -0.03f, -0.095f}, hc + Vec3{0, -0.06f, -0.11f}, 0.015f, 0.003f, 4);
    for (float s : {1.f, -1.f}) {
        const Vec3 shoulder = c + Vec3{s * 0.14f, 0.08f, 0};
        const int wing = f.addJoint(s > 0 ? "wingL" : "wingR", r.body, shoulder);
        r.wings.push_back(wing);
        f.ellipsoid(wing, tufts, shoulder + Vec3{s * 0.01f, -0.1f, 0.01f}, {0.03f, 0.13f, 0.09f}, 6, 4);
        const int foot = f.addJoint(s > 0 ? "legBL" : "legBR", r.body, c + Vec3{s * 0.06f, -0.2f, 0});
        r.legs[s > 0 ? 2 : 3] = foot;
        f.tube(foot, orange, c + Vec3{s * 0.06f, -0.2f, 0}, {s * 0.06f, 0.02f, -0.02f}, 0.015f, 0.012f, 4);
        // Three toes spread from one point; dx moves only their ends.
        for (float dx : {-0.025f, 0.f, 0.025f})
            f.tube(foot, orange, {s * 0.06f, 0.01f, -0.02f}, {s * 0.06f + dx, 0, -0.06f}, 0.008f, 0.004f, 4);
    }
    // As with the penguin, the feet end in the front slots and the hind slots are emptied, which
    // decides how act0 and act2 move them.
    r.legs[0] = r.legs[2], r.legs[1] = r.legs[3];
    r.legs[2] = r.legs[3] = -1;
    r.gait = Gait::Walk;
    r.height = 0.6f;
    r.show = {{r.wings[0], {0, 0, 70}}, {r.wings[1], {0, 0, -70}}, {r.head, {0, 40, 0}}};
    return finish(std::move(f), r);
}

Figure vulture() {
    Figure f;
    Rig r;
    const Rgb feathers{0.28f, 0.22f, 0.18f}, skin{0.92f, 0.68f, 0.62f}, ruff{0.95f, 0.93f, 0.88f};
    r.root = f.addJoint("root", -1, {0, 0, 0});
    const Vec3 c{0, 0.33f, 0.02f};
    r.body = f.addJoint("body", r.root, c);
    f.ellipsoid(r.body, feathers, c, {0.15f, 0.17f, 0.22f}, 10, 6);
    // The tail feathers are part of the body and the rig gets no tail joint, so the tail poses of
    // the clips are dropped.
    f.tube(r.body, feathers, c + Vec3{0, 0.02f, 0.18f}, c + Vec3{0, -0.06f, 0.36f}, 0.08f, 0.03f, 6);  // tail feathers
    f.ellipsoid(r.body, ruff, c + Vec3{0, 0.13f, -0.14f}, {0.11f, 0.07f, 0.08f}, 8, 4);
    const Vec3 neckBase = c + Vec3{0, 0.14f, -0.16f};
    r.neck = f.addJoint("neck", r.body, neckBase);
    const Vec3 hc = neckBase + Vec3{0, 0.13f, -0.06f};
    f.tube(r.neck, skin, neckBase, hc, 0.035f, 0.03f, 6);
    r.head = f.addJoint("head", r.neck, hc);
    f.ellipsoid(r.head, skin, hc, {0.055f, 0.05f, 0.065f}, 8, 4);
    eyes(f, r.head, hc + Vec3{0, 0.015f, -0.03f}, 0.013f, 0.04f);
    f.tube(r.head, {0.9f, 0.85f, 0.7f}, hc + Vec3{0, 0, -0.05f}, hc + Vec3{0, -0.01f, -0.11f}, 0.025f, 0.012f, 5);
    f.tube(r.head, {0.3f, 0.3f, 0.3f}, hc + Vec3{0, -0.01f, -0.11f}, hc + Vec3{0, -0.05f, -0.125f}, 0.012f, 0.003f,
           4);  // the hook
    for (float s : {1.f, -1.f}) {
        const Vec3 shoulder = c + Vec3{s * 0.12f, 0.08f, -0.05f};
        const int wing = f.addJoint(s > 0 ? "wingL" : "wingR", r.body, shoulder);
        r.wings.push_back(wing);
        // A broad wing with a darker tip on the same joint. The shapes start near the shoulder,
        // where the joint is, so the wing beats from there.
        f.ellipsoid(wing, feathers, shoulder + Vec3{s * 0.22f, -0.02f, 0.06f}, {0.24f, 0.02f, 0.11f}, 8, 4);
        f.ellipsoid(wing, black, shoulder + Vec3{s * 0.4f, -0.025f, 0.09f}, {0.08f, 0.015f, 0.08f}, 6, 3);
        const Vec3 hip = c + Vec3{s * 0.06f, -0.12f, 0.02f};
        const int leg = f.addJoint(s > 0 ? "legBL" : "legBR", r.body, hip);
        // The hind slots are the ones the Fly gait swings, so the legs trail and come forward with
        // the body's rise and fall.
        r.legs[s > 0 ? 2 : 3] = leg;
        f.tube(leg, skin, hip, {s * 0.06f, 0.02f, 0.0f}, 0.015f, 0.012f, 4);
        for (float dx : {-0.03f, 0.f, 0.03f})
            f.tube(leg, black, {s * 0.06f, 0.01f, 0}, {s * 0.06f + dx, 0, -0.05f}, 0.008f, 0.004f, 4);
    }
    r.gait = Gait::Fly;
    r.height = 0.55f;
    r.show = {{r.wings[0], {0, 0, 60}}, {r.wings[1], {0, 0, -60}}};
    return finish(std::move(f), r);
}

Figure snake() {
    Figure f;
    Rig r;
    const Rgb scales{0.35f, 0.62f, 0.2f}, band{0.9f, 0.78f, 0.2f};
    r.root = f.addJoint("root", -1, {0, 0, 0});
    // A chain of segments from the head (front) to the tail, each on its own joint, lying in a
    // gentle S on the ground.
    constexpr int count = 9;
    int parent = r.root;
    Vec3 prev{0, 0.05f, -0.45f};
    for (int k = 0; k < count; ++k) {
        // Runs from 1/9 to 1, so z goes from -0.45 to 0.55 and the sine completes one cycle, which
        // is the S. At t = 0 the formula gives the starting point above, so the first segment
        // joins on.
        const float t = static_cast<float>(k + 1) / count;
        const Vec3 next{0.08f * std::sin(t * tau), 0.05f - 0.01f * t, -0.45f + 1.0f * t};
        // The joint sits at the front end of its segment and is a child of the one before. Turning
        // a segment therefore carries all those behind it, which is what the Slither gait builds
        // on.
        const int joint = f.addJoint("segment" + std::to_string(k), parent, prev);
        r.waves.push_back(joint);
        // r1 of one segment equals r0 of the next, so the body tapers without steps. The last end
        // is cut to a fifth, from 0.026 to about 0.005, for a pointed tail.
        const float r0 = 0.065f * (1 - 0.6f * static_cast<float>(k) / count), r1 = 0.065f * (1 - 0.6f * t);
        f.tube(joint, scales, prev, next, r0, r1 * (k == count - 1 ? 0.2f : 1), 7);
        // Odd segments get a ring at their middle, which makes four.
        if (k % 2 == 1) f.ellipsoid(joint, band, (prev + next) * 0.5f, {r0 * 1.08f, r0 * 1.08f, 0.02f}, 8, 3);
        prev = next;
        parent = joint;
    }
    const Vec3 hc{0, 0.06f, -0.5f};
    // Hung on the first segment, so the head follows the front of the body and adds its own turns
    // to it.
    r.head = f.addJoint("head", r.waves.front(), hc);
    f.ellipsoid(r.head, scales, hc, {0.085f, 0.055f, 0.1f}, 8, 5);
    eyes(f, r.head, hc + Vec3{0, 0.03f, -0.04f}, 0.015f, 0.045f);
    f.tube(r.head, red, hc + Vec3{0, -0.01f, -0.08f}, hc + Vec3{0, -0.01f, -0.15f}, 0.006f, 0.004f, 4);  // the tongue
    for (float s : {1.f, -1.f})
        f.tube(r.head, red, hc + Vec3{0, -0.01f, -0.15f}, hc + Vec3{s * 0.012f, -0.01f, -0.17f}, 0.004f, 0.002f, 3);
    r.gait = Gait::Slither;
    r.height = 0.15f;
    r.show = {{r.head, {35, 0, 0}}, {r.waves[0], {35, 0, 0}}};
    return finish(std::move(f), r);
}

// It has no head, legs or tail joint. The eyes belong to the body, and the motion comes from the
// pulse of the body and the tentacles in waves.
Figure jellyFish() {
    Figure f;
    Rig r;
    const Rgb bell{0.96f, 0.55f, 0.85f}, inner{0.8f, 0.35f, 0.85f};
    r.root = f.addJoint("root", -1, {0, 0, 0});
    const Vec3 c{0, 0.55f, 0};
    r.body = f.addJoint("body", r.root, c);
    f.ellipsoid(r.body, bell, c, {0.25f, 0.18f, 0.25f}, 12, 6);
    f.ellipsoid(r.body, inner, c + Vec3{0, -0.09f, 0}, {0.2f, 0.08f, 0.2f}, 12, 4);
    eyes(f, r.body, c + Vec3{0, 0.02f, -0.23f}, 0.03f, 0.08f);
    for (int k = 0; k < 8; ++k) {
        // The half step puts the tentacles at 22.5, 67.5 degrees and so on, which leaves a gap
        // straight ahead below the eyes.
        const float a = tau * (static_cast<float>(k) + 0.5f) / 8;
        const Vec3 top{0.16f * std::cos(a), c.y - 0.12f, 0.16f * std::sin(a)};
        const int t = f.addJoint("tentacle" + std::to_string(k), r.body, top);
        r.waves.push_back(t);
        const Vec3 mid = top + Vec3{0.03f * std::cos(a), -0.2f, 0.03f * std::sin(a)};
        f.tube(t, k % 2 ? bell : inner, top, mid, 0.025f, 0.018f, 5);
        // The lower part goes back inwards by the 0.03 the upper part went out, so the tip hangs
        // at a height of 0 right below the root.
        f.tube(t, k % 2 ? bell : inner, mid, {mid.x - 0.03f * std::cos(a), 0, mid.z - 0.03f * std::sin(a)}, 0.018f,
               0.006f, 5);
    }
    r.gait = Gait::Float;
    r.height = 0.75f;
    return finish(std::move(f), r);
}

Figure octopus() {
    Figure f;
    Rig r;
    const Rgb skin{0.9f, 0.35f, 0.32f}, sucker{0.98f, 0.75f, 0.7f};
    r.root = f.addJoint("root", -1, {0, 0, 0});
    const Vec3 c{0, 0.3f, 0.05f};
    r.body = f.addJoint("body", r.root, c);
    f.ellipsoid(r.body, skin, c + Vec3{0, 0.05f, 0.06f}, {0.2f, 0.24f, 0.22f}, 10, 6);
    spots(f, r.body, {0.75f, 0.22f, 0.22f}, c + Vec3{0, 0.05f, 0.06f}, {0.2f, 0.24f, 0.22f}, 10, 0.03f, 0.0f, 6);
    // Head and body are one joint. The clips write different parts of its pose, so a nod or shake
    // of the head turns the whole animal, arms included.
    r.head = r.body;
    eyes(f, r.body, c + Vec3{0, -0.02f, -0.14f}, 0.045f, 0.09f);
    // Eight arms, each of two joints, spreading over the ground and curling up at the tips.
    for (int k = 0; k < 8; ++k) {
        const float a = tau * (static_cast<float>(k) + 0.5f) / 8;
        const Vec3 dir{std::cos(a), 0, std::sin(a)};
        const Vec3 base = c + Vec3{0.1f * dir.x, -0.18f, 0.1f * dir.z};
        const int arm = f.addJoint("arm" + std::to_string(k), r.body, base);
        r.waves.push_back(arm);
        // Subtracting base.y brings the bend of the arm to 0.03 above the ground, wherever the
        // body is. The tip then rises by 0.06 to form the curl.
        const Vec3 mid = base + dir * 0.2f + Vec3{0, -base.y + 0.03f, 0};
        f.tube(arm, skin, base, mid, 0.05f, 0.035f, 6);
        // The tip joint is not in the waves list, so it keeps its angle and simply follows the
        // arm.
        const int tip = f.addJoint("arm" + std::to_string(k) + "Tip", arm, mid);
        const Vec3 end = mid + dir * 0.17f + Vec3{0, 0.06f, 0};
        f.tube(tip, skin, mid, end, 0.035f, 0.008f, 6);
        f.ellipsoid(tip, sucker, mid + Vec3{0, -0.028f, 0}, {0.02f, 0.008f, 0.02f}, 5, 3);
    }
    r.gait = Gait::Float;
    r.height = 0.6f;
    return finish(std::move(f), r);
}

// Whales, the narwhal, the orca and the x-ray fish: a body along z, a tail fin and side fins.
struct Swimmer {
    Rgb back, belly;
    float length = 1.2f, girth = 0.22f, width = 0.22f;
};

// Builds the body, tail and side fins and fills the rig for the Swim gait. In the returned Body it
// sets the centre, radii, tail points and headCentre; the neck fields, snoutTip and head are not
// filled in and should not be used by the makers.
Body swimmer(Figure& f, Rig& r, const Swimmer& s, bool flukes) {
    Body b;
    r.root = f.addJoint("root", -1, {0, 0, 0});
    // The centre is as high as the body's half height, so the animal lies on the ground rather
    // than through it.
    b.centre = {0, s.girth, 0};
    b.radii = {s.width, s.girth, s.length * 0.4f};
    r.body = f.addJoint("body", r.root, b.centre);
    f.ellipsoid(r.body, s.back, b.centre, b.radii, 12, 6);
    f.ellipsoid(r.body, s.belly, b.centre + Vec3{0, -s.girth * 0.3f, -0.03f},
                {s.width * 0.85f, s.girth * 0.75f, s.length * 0.36f}, 10, 5);
    // The tail joint is at 0.36 of the length while the body reaches to 0.4, so the root of the
    // tail stays inside the body when it swings.
    const Vec3 tailBase = b.centre + Vec3{0, 0, s.length * 0.36f};
    r.tail = f.addJoint("tail", r.body, tailBase);
    b.tailBase = tailBase;
    b.tailEnd = tailBase + Vec3{0, 0.03f, s.length * 0.25f};
    f.tube(r.tail, s.back, tailBase, b.tailEnd, s.girth * 0.45f, s.girth * 0.15f, 8);
    // Sea mammals get two horizontal flukes, one on each side; a fish gets a single upright fin.
    if (flukes)
        for (float x : {1.f, -1.f})
            f.ellipsoid(r.tail, s.back, b.tailEnd + Vec3{x * s.width * 0.45f, 0, 0.04f}, {s.width * 0.5f, 0.02f, 0.08f},
                        8, 3);
    else
        f.ellipsoid(r.tail, s.back, b.tailEnd + Vec3{0, 0, 0.04f}, {0.015f, s.girth * 0.8f, 0.09f}, 6, 4);
    for (float x : {1.f, -1.f}) {
        const Vec3 at = b.centre + Vec3{x * s.width * 0.8f, -s.girth * 0.4f, -s.length * 0.12f};
        const int fin = f.addJoint(x > 0 ? "finL" : "finR", r.body, at);
        // Side fins are stored as wings, left first, and so paddle in the Swim gait and beat in
        // act0 and act2.
        r.wings.push_back(fin);
        f.ellipsoid(fin, s.back, at + Vec3{x * 0.08f, -0.02f, 0.04f}, {0.1f, 0.015f, 0.05f}, 6, 3);
    }
    b.headCentre = b.centre + Vec3{0, 0.02f, -s.length * 0.3f};
    // There is no separate head, so head poses turn the whole body, with the tail and fins that
    // hang on it.
    r.head = r.body;
    eyes(f, r.body, b.centre + Vec3{0, -s.girth * 0.05f, -s.length * 0.28f}, 0.025f, s.width * 0.78f, 0);
    r.gait = Gait::Swim;
    r.height = 2 * s.girth;
    return b;
}

Figure whale() {
    Figure f;
    Rig r;
    Swimmer s{{0.25f, 0.36f, 0.62f}, {0.82f, 0.86f, 0.92f}, 1.3f, 0.26f, 0.26f};
    const Body b = swimmer(f, r, s, true);
    // The tube widens upwards from 0.015 to 0.04, like spray.
    f.tube(r.body, {0.7f, 0.85f, 1.0f}, b.centre + Vec3{0, s.girth * 0.9f, -0.2f},
           b.centre + Vec3{0, s.girth * 1.5f, -0.22f}, 0.015f, 0.04f, 6);  // the spout
    for (float x : {-0.06f, 0.f, 0.06f})
        f.ellipsoid(r.body, {0.7f, 0.76f, 0.85f}, b.centre + Vec3{x, -s.girth * 0.55f, -0.3f}, {0.015f, 0.12f, 0.1f}, 4,
                    3);  // throat grooves
    // A negative x turn raises what points backwards, so this lifts the flukes.
    r.show = {{r.tail, {-35, 0, 0}}};
    return finish(std::move(f), r);
}

Figure narwhal() {
    Figure f;
    Rig r;
    Swimmer s{{0.55f, 0.6f, 0.68f}, {0.9f, 0.9f, 0.88f}, 1.0f, 0.17f, 0.17f};
    const Body b = swimmer(f, r, s, true);
    spots(f, r.body, {0.35f, 0.38f, 0.45f}, b.centre, b.radii, 18, 0.025f, 0.1f, 7);
    // The long spiral tusk.
    const Vec3 base = b.centre + Vec3{0.02f, 0.03f, -b.radii.z + 0.02f};
    // Six pieces of 0.09 give a tusk of 0.54 that rises slightly towards its tip. Each ends 0.002
    // wider than the next begins, 0.0207 against 0.0187 after the first, and the colours
    // alternate, so it looks twisted.
    for (int k = 0; k < 6; ++k) {
        const Vec3 from = base + Vec3{0, 0.006f * static_cast<float>(k), -0.09f * static_cast<float>(k)};
        const Vec3 to = base + Vec3{0, 0.006f * static_cast<float>(k + 1), -0.09f * static_cast<float>(k + 1)};
        f.tube(r.body, k % 2 ? ivory : Rgb{0.85f, 0.8f, 0.65f}, from, to, 0.022f * (1 - 0.15f * static_cast<float>(k)),
               0.022f * (1 - 0.15f * static_cast<float>(k + 1)) + 0.002f, 6);
    }
    r.show = {{r.body, {20, 0, 0}}};
    return finish(std::move(f), r);
}

Figure orca() {
    Figure f;
    Rig r;
    Swimmer s{black, white, 1.2f, 0.22f, 0.2f};
    const Body b = swimmer(f, r, s, true);
    // Hung on the body rather than on a joint of its own, so the fin stays rigid.
    f.tube(r.body, black, b.centre + Vec3{0, s.girth * 0.85f, 0}, b.centre + Vec3{0, s.girth * 2.1f, 0.1f}, 0.06f,
           0.01f, 5);  // dorsal fin
    for (float x : {1.f, -1.f})
        f.ellipsoid(r.body, white, b.centre + Vec3{x * s.width * 0.75f, s.girth * 0.35f, -0.36f},
                    {0.06f, 0.035f, 0.08f}, 6, 3);  // eye patches
    f.ellipsoid(r.body, {0.6f, 0.6f, 0.65f}, b.centre + Vec3{0, s.girth * 0.8f, 0.15f}, {0.1f, 0.05f, 0.08f}, 6,
                3);  // saddle
    r.show = {{r.tail, {-35, 0, 0}}};
    return finish(std::move(f), r);
}

Figure xrayFish() {
    Figure f;
    Rig r;
    Swimmer s{{0.72f, 0.84f, 0.9f}, {0.85f, 0.9f, 0.92f}, 0.7f, 0.15f, 0.07f};
    const Body b = swimmer(f, r, s, false);
    // The bones showing through: the spine and the ribs, and a red heart.
    const Rgb bone{0.3f, 0.32f, 0.38f};
    f.tube(r.body, bone, b.centre + Vec3{0, 0.03f, -0.2f}, b.centre + Vec3{0, 0.03f, 0.25f}, 0.008f, 0.008f, 4);
    for (int k = 0; k < 7; ++k) {
        const float z = -0.15f + 0.05f * static_cast<float>(k);
        // The ribs lie 0.066 from the middle, just outside the skin at their upper ends, where the
        // body is about 0.059 wide. They are drawn on the sides and need no transparency.
        for (float x : {1.f, -1.f})
            f.tube(r.body, bone, b.centre + Vec3{x * 0.066f, 0.08f, z}, b.centre + Vec3{x * 0.066f, -0.06f, z + 0.03f},
                   0.005f, 0.004f, 3);
    }
    // Off centre, so that it reaches through the skin on the left side only.
    f.ellipsoid(r.body, red, b.centre + Vec3{0.05f, -0.05f, -0.12f}, {0.02f, 0.02f, 0.02f}, 5, 3);
    f.tube(r.body, {0.95f, 0.6f, 0.2f}, b.centre + Vec3{0, s.girth * 0.8f, -0.05f},
           b.centre + Vec3{0, s.girth * 1.7f, 0.08f}, 0.05f, 0.004f, 4);  // dorsal fin
    r.show = {{r.tail, {0, 40, 0}}};
    return finish(std::move(f), r);
}

Figure mosquito() {
    Figure f;
    Rig r;
    const Rgb body{0.25f, 0.22f, 0.2f}, wing{0.85f, 0.9f, 0.95f};
    r.root = f.addJoint("root", -1, {0, 0, 0});
    const Vec3 c{0, 0.15f, 0};
    r.body = f.addJoint("body", r.root, c);
    f.ellipsoid(r.body, body, c, {0.04f, 0.04f, 0.05f}, 6, 4);
    f.ellipsoid(r.body, body, c + Vec3{0, -0.01f, 0.13f}, {0.025f, 0.025f, 0.1f}, 6, 4);
    f.ellipsoid(r.body, red, c + Vec3{0, -0.012f, 0.16f}, {0.02f, 0.02f, 0.05f}, 6, 3);
    f.ellipsoid(r.body, body, c + Vec3{0, 0.01f, -0.06f}, {0.03f, 0.03f, 0.03f}, 6, 4);
    f.tube(r.body, body, c + Vec3{0, 0, -0.085f}, c + Vec3{0, -0.05f, -0.16f}, 0.005f, 0.002f, 3);
    eyes(f, r.body, c + Vec3{0, 0.02f, -0.075f}, 0.012f, 0.018f);
    for (float s : {1.f, -1.f}) {
        const Vec3 shoulder = c + Vec3{s * 0.03f, 0.03f, 0};
        const int w = f.addJoint(s > 0 ? "wingL" : "wingR", r.body, shoulder);
        r.wings.push_back(w);
        f.ellipsoid(w, wing, shoulder + Vec3{s * 0.1f, 0.02f, 0.04f}, {0.1f, 0.005f, 0.03f}, 6, 3);
        // The legs hang on the body joint and keep still; only the wings have joints of their own.
        for (int k = 0; k < 3; ++k)
            f.tube(r.body, body, c + Vec3{s * 0.02f, -0.03f, -0.02f + 0.02f * static_cast<float>(k)},
                   {s * 0.12f, 0, -0.06f + 0.06f * static_cast<float>(k)}, 0.004f, 0.002f, 3);
    }
    // A copy for the clip to keep, so that it does not refer to the rig.
    const std::vector<int> wings = r.wings;
    // The only clip of this figure, as the shared ones are not added. It is one short wing beat, a
    // full sine cycle, so it can repeat without a jump.
    f.clip("idle", 0.2f, 4, [=](float p, std::vector<JointPose>& v) {
        Poses q(v);
        for (std::size_t i = 0; i < wings.size(); ++i) q[wings[i]].rotation.z = side(i) * 50 * std::sin(tau * p);
    });
    return f;
}

Figure wolf() {
    Figure f = dogLike({0.5f, 0.5f, 0.52f}, {0.82f, 0.82f, 0.8f}, black, Ears::Pointed, 0.13f, 0.35f, 0.045f, false);
    return f;
}

// ---- things -------------------------------------------------------------------------------------

Figure thing() {
    // The start of every object that is not an animal: a figure with a single root joint. The
    // things below draw on joint 0, which is this root, and get no clips unless they add one.
    Figure f;
    f.addJoint("root", -1, {0, 0, 0});
    return f;
}

Figure banana(int count) {
    Figure f = thing();
    const Rgb yellow{0.98f, 0.85f, 0.2f}, tip{0.4f, 0.28f, 0.1f};
    for (int b = 0; b < count; ++b) {
        // Spreads the fruits evenly about the middle: three get -0.35, 0 and 0.35 radians, and a
        // single one gets 0.
        const float turn = (static_cast<float>(b) - static_cast<float>(count - 1) / 2) * 0.35f;
        const Vec3 side{std::sin(turn), 0, std::cos(turn)};
        // The point the curve below would give at t = 0. The local side is a direction here and
        // hides the function of that name.
        const Vec3 start = Vec3{0, 0.06f + 0.18f, 0} + side * -0.25f;
        Vec3 prev = start;
        for (int k = 1; k <= 5; ++k) {
            const float t = static_cast<float>(k) / 5;
            // A parabola that is 0.18 at both ends and 0 in the middle, so the banana lies on its
            // back with raised tips.
            const float along = 0.5f * t, up = 0.18f * (t - 0.5f) * (t - 0.5f) * 4;
            const Vec3 next = Vec3{0, 0.06f + up, 0} + side * (along - 0.25f);
            // The first piece starts narrow and the last ends narrow; in between, the radius stays
            // at 0.045.
            f.tube(0, yellow, prev, next, k == 1 ? 0.025f : 0.045f, k == 5 ? 0.02f : 0.045f, 6);
            prev = next;
        }
        f.tube(0, tip, start, start + Vec3{0, 0.04f, 0} + side * -0.03f, 0.015f, 0.012f, 4);
        f.ellipsoid(0, tip, prev, {0.02f, 0.02f, 0.02f}, 4, 3);
    }
    return f;
}

Figure bananaPeel() {
    Figure f = thing();
    const Rgb yellow{0.98f, 0.85f, 0.2f}, inside{0.98f, 0.95f, 0.75f};
    f.tube(0, yellow, {0, 0, 0}, {0, 0.12f, 0}, 0.05f, 0.045f, 6);
    f.tube(0, {0.4f, 0.28f, 0.1f}, {0, 0.12f, 0}, {0, 0.15f, 0}, 0.015f, 0.012f, 4);
    std::vector<int> flaps;
    for (int k = 0; k < 3; ++k) {
        const float a = tau * static_cast<float>(k) / 3;
        const Vec3 dir{std::cos(a), 0, std::sin(a)};
        const Vec3 base = Vec3{0, 0.12f, 0} + dir * 0.04f;
        // The hinge is at the foot of the strip and the shapes stand above it, so the strip folds
        // down from there.
        const int flap = f.addJoint("flap" + std::to_string(k), 0, base);
        flaps.push_back(flap);
        f.ellipsoid(flap, yellow, base + Vec3{0, 0.12f, 0}, {0.03f, 0.12f, 0.03f}, 6, 4);
        f.ellipsoid(flap, inside, base + Vec3{0, 0.12f, 0} - dir * 0.012f, {0.022f, 0.1f, 0.022f}, 6, 4);
    }
    // Peeling: the three strips fall open outwards.
    f.clip("peel", 0.5f, 8, [=](float p, std::vector<JointPose>& v) {
        for (std::size_t k = 0; k < flaps.size(); ++k) {
            // Must be the angle the strip was built with, or it would fall in another direction.
            // The turn grows to 95 degrees at p = 1 and stays there at the end, so the clip is not
            // a loop.
            const float a = tau * static_cast<float>(k) / 3;
            // Turning about the horizontal axis across the strip's direction tips it outward.
            v[static_cast<std::size_t>(flaps[k])].rotation = {95 * p * std::sin(a), 0, -95 * p * std::cos(a)};
        }
    });
    return f;
}

Figure flower() {
    Figure f = thing();
    const Rgb stem{0.25f, 0.6f, 0.2f};
    f.tube(0, stem, {0, 0, 0}, {0, 0.4f, 0}, 0.015f, 0.012f, 5);
    for (float s : {1.f, -1.f}) f.ellipsoid(0, stem, {s * 0.06f, 0.15f, 0}, {0.06f, 0.012f, 0.025f}, 6, 3);
    for (int k = 0; k < 6; ++k) {
        const float a = tau * static_cast<float>(k) / 6;
        f.ellipsoid(0, {0.95f, 0.45f, 0.7f}, {0.07f * std::cos(a), 0.42f, 0.07f * std::sin(a)}, {0.05f, 0.015f, 0.05f},
                    6, 3);
    }
    f.ellipsoid(0, gold, {0, 0.43f, 0}, {0.04f, 0.025f, 0.04f}, 6, 3);
    return f;
}

Figure meat() {
    Figure f = thing();
    f.ellipsoid(0, {0.6f, 0.25f, 0.15f}, {0, 0.08f, -0.05f}, {0.11f, 0.08f, 0.15f}, 8, 5);
    f.ellipsoid(0, {0.75f, 0.35f, 0.25f}, {0, 0.11f, -0.07f}, {0.07f, 0.05f, 0.09f}, 6, 3);
    f.tube(0, ivory, {0, 0.05f, 0.08f}, {0, 0.05f, 0.22f}, 0.022f, 0.022f, 6);
    for (float x : {-0.02f, 0.02f}) f.ellipsoid(0, ivory, {x, 0.05f, 0.23f}, {0.025f, 0.025f, 0.025f}, 5, 3);
    return f;
}

Figure leaf() {
    Figure f = thing();
    const Rgb green{0.3f, 0.68f, 0.22f};
    f.ellipsoid(0, green, {0, 0.02f, 0}, {0.13f, 0.015f, 0.25f}, 10, 4);
    // The midrib is longer than the blade at one end, z = 0.3 against 0.25, and so forms the
    // stalk.
    f.tube(0, {0.2f, 0.48f, 0.15f}, {0, 0.03f, 0.3f}, {0, 0.034f, -0.22f}, 0.008f, 0.004f, 4);
    for (int k = 0; k < 3; ++k)
        for (float s : {1.f, -1.f}) {
            const float z = -0.1f + 0.1f * static_cast<float>(k);
            f.tube(0, {0.2f, 0.48f, 0.15f}, {0, 0.033f, z}, {s * 0.09f, 0.03f, z - 0.06f}, 0.004f, 0.002f, 3);
        }
    return f;
}

Figure carrot() {
    Figure f = thing();
    f.tube(0, orange, {0, 0.06f, 0.15f}, {0, 0.03f, -0.25f}, 0.06f, 0.008f, 8);
    // Rings at z = 0.05, -0.07 and -0.19 whose radii shrink with the root. Each has to stay larger
    // than the root at that place, for example 0.055 against 0.047 at the first.
    for (float t : {0.0f, 0.1f, 0.2f})
        f.ellipsoid(0, {0.8f, 0.42f, 0.08f}, {0, 0.05f, 0.05f - t * 1.2f},
                    {0.055f - t * 0.15f, 0.055f - t * 0.15f, 0.006f}, 6, 3);
    for (float s : {-1.f, 0.f, 1.f})
        f.tube(0, {0.3f, 0.65f, 0.2f}, {0, 0.06f, 0.17f}, {s * 0.06f, 0.2f, 0.25f}, 0.012f, 0.004f, 4);
    return f;
}

Figure grass() {
    Figure f = thing();
    for (int k = 0; k < 14; ++k) {
        // The golden angle again spreads the blades round the tuft, and k % 7 varies their
        // distance from the middle between 0.02 and 0.092.
        const float a = static_cast<float>(k) * 2.39996f, d = 0.02f + 0.012f * static_cast<float>(k % 7);
        const Vec3 base{d * std::cos(a), 0, d * std::sin(a)};
        const float h = 0.18f + 0.03f * static_cast<float>((k * 5) % 4);
        // Every third blade is darker. Adding 1.5 times the base's own offset makes the outer
        // blades lean out further than the inner ones.
        f.tube(0, k % 3 ? Rgb{0.35f, 0.7f, 0.2f} : Rgb{0.25f, 0.55f, 0.15f}, base,
               base + Vec3{base.x * 1.5f, h, base.z * 1.5f}, 0.018f, 0.002f, 4);
    }
    return f;
}

Figure flag() {
    Figure f = thing();
    f.tube(0, {0.85f, 0.85f, 0.85f}, {0, 0, 0}, {0, 1.2f, 0}, 0.025f, 0.02f, 6);
    f.box(0, red, {0.22f, 1.0f, 0}, {0.2f, 0.13f, 0.01f});
    f.ellipsoid(0, gold, {0, 1.22f, 0}, {0.04f, 0.04f, 0.04f}, 6, 4);
    return f;
}

Figure rock() {
    Figure f = thing();
    // Three overlapping ellipsoids with few sides, in different greys, give an uneven outline.
    f.ellipsoid(0, {0.5f, 0.48f, 0.45f}, {0, 0.2f, 0}, {0.4f, 0.22f, 0.32f}, 7, 4);
    f.ellipsoid(0, {0.42f, 0.4f, 0.38f}, {0.2f, 0.14f, 0.12f}, {0.22f, 0.14f, 0.2f}, 6, 3);
    f.ellipsoid(0, {0.58f, 0.56f, 0.52f}, {-0.18f, 0.28f, -0.05f}, {0.18f, 0.12f, 0.16f}, 6, 3);
    return f;
}

Figure rightMarker() {
    Figure f = thing();
    const Rgb green{0.2f, 0.8f, 0.3f};
    f.tube(0, green, {-0.15f, 0.2f, 0}, {-0.03f, 0.05f, 0}, 0.04f, 0.04f, 6);
    f.tube(0, green, {-0.03f, 0.05f, 0}, {0.22f, 0.4f, 0}, 0.04f, 0.04f, 6);
    // Fills the corner where the two strokes meet; its radius is that of the strokes, so the
    // corner comes out round.
    f.ellipsoid(0, green, {-0.03f, 0.05f, 0}, {0.04f, 0.04f, 0.04f}, 6, 4);
    return f;
}

Figure namePlate() {
    Figure f = thing();
    f.box(0, {0.95f, 0.9f, 0.75f}, {0, 0.02f, 0}, {0.45f, 0.02f, 0.12f});
    return f;
}

using Maker = std::function<Figure()>;

// The one place that ties a model name to its maker; a figure missing here can neither be listed
// nor built. Makers with parameters are wrapped in lambdas that fix them. The comparator
// std::less<> lets find() take a string_view without making a string first.
const std::map<std::string, Maker, std::less<>>& makers() {
    static const std::map<std::string, Maker, std::less<>> table = {
        {"Ant", ant},
        {"Banana", [] { return banana(1); }},
        {"Banana2", [] { return banana(3); }},
        {"BananaPeel", bananaPeel},
        {"Bear", [] { return bear(false); }},
        {"Bear2", [] { return bear(true); }},
        {"Carrot", carrot},
        {"Cat", cat},
        {"Cow", cow},
        {"Dog",
         [] {
             return dogLike({0.78f, 0.55f, 0.3f}, {0.92f, 0.82f, 0.65f}, {0.35f, 0.2f, 0.1f}, Ears::Floppy, 0.1f, 0.25f,
                            0.03f, false);
         }},
        {"Dog2",
         [] {
             return dogLike({0.32f, 0.32f, 0.35f}, white, black, Ears::Pointed, 0.1f, 0.3f, 0.045f, true);
         }},
        {"Elephant", elephant},
        {"Flag", flag},
        {"Flower", flower},
        {"Fox",
         [] {
             return dogLike({0.92f, 0.42f, 0.12f}, white, black, Ears::Pointed, 0.14f, 0.4f, 0.06f, true);
         }},
        {"Frog", frog},
        {"Giraffe", giraffe},
        {"Grass", grass},
        {"Horse", [] { return zebraOrHorse(false); }},
        {"Iguana", iguana},
        {"JellyFish", jellyFish},
        {"Kangaroo", kangaroo},
        {"Leaf", leaf},
        {"Leopard", leopard},
        {"Lion", lion},
        {"Meat", meat},
        {"Monkey", monkey},
        {"Moose", moose},
        {"Mosquito", mosquito},
        {"Mouse", mouse},
        {"NamePlate", namePlate},
        {"Narwhal", narwhal},
        {"Octopus", octopus},
        {"Orca", orca},
        {"Owl", owl},
        {"Penguin", penguin},
        {"Pig", pig},
        {"QueenBee", queenBee},
        {"Rabbit", rabbit},
        {"Rhino", rhino},
        {"RightMarker", rightMarker},
        {"Rock", rock},
        {"Snake", snake},
        {"Turtle", turtle},
        {"Urial", urial},
        {"Vulture", vulture},
        {"Whale", whale},
        {"Wolf", wolf},
        {"XrayFish", xrayFish},
        {"Yak", yak},
        {"Zebra", [] { return zebraOrHorse(true); }},
    };
    return table;
}

}  // namespace

// In the map's order, so sorted by character code: Banana, Banana2, BananaPeel. The list is built
// once, on the first call.
const std::vector<std::string>& figureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : makers()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

// Runs the maker on every call and hands the caller a new Figure, so changing it does not affect
// later calls. Names must match exactly, including upper and lower case.
Figure figureOf(std::string_view name) {
    const auto& table = makers();
    const auto it = table.find(name);
    // An unknown or empty name is an error for the caller to handle; no substitute figure is
    // returned.
    if (it == table.end()) throw std::invalid_argument("no figure for a model named " + std::string(name));
    return it->second();
}

}  // namespace faunix::models
