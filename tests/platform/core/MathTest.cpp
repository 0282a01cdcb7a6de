/*
 * Pins down the numeric behaviour of the engine's scalar, vector, quaternion, matrix, rectangle
 * and colour maths, along with its text formatting. Many tests loop over a small table of inputs
 * and expected results, while others compare two routes to the same answer, such as a matrix
 * against the scale, rotation and offset it was built from. Float results mostly go through
 * tolerant comparisons, and angle triples need both a modulo-360 comparison and a range check. The
 * tests share no mutable state, so they can run in any order, but the angle helpers rely on
 * deltaAngle, which has a test of its own.
 */
#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Compares each component against an absolute tolerance, so one wrong axis shows up on its own
// line with both whole vectors printed. The default 1e-5 suits values of about unit size. Callers
// pass 1e-4 where a longer chain of float operations gathers more rounding.
void expectNear(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << toString(actual) << " vs " << toString(expected);
    EXPECT_NEAR(actual.y, expected.y, tol) << toString(actual) << " vs " << toString(expected);
    EXPECT_NEAR(actual.z, expected.z, tol) << toString(actual) << " vs " << toString(expected);
}

// Angles compared modulo 360, so 359.9999 matches 0.
void expectSameAngles(Vector3 actual, Vector3 expected, float tol = 1e-3f) {
    // A result of exactly 360 would pass here as equal to 0, so callers that also care about the
    // output range pair this with expectInRange.
    EXPECT_NEAR(mathf::deltaAngle(actual.x, expected.x), 0.f, tol) << toString(actual);
    EXPECT_NEAR(mathf::deltaAngle(actual.y, expected.y), 0.f, tol) << toString(actual);
    EXPECT_NEAR(mathf::deltaAngle(actual.z, expected.z), 0.f, tol) << toString(actual);
}

// Checks the half-open range [0, 360): 0 is allowed and 360 is not. A NaN fails as well, because
// it compares false with everything.
void expectInRange(Vector3 e) {
    for (float a : {e.x, e.y, e.z}) {
        EXPECT_GE(a, 0.f) << toString(e);
        EXPECT_LT(a, 360.f) << toString(e);
    }
}

// ---------------------------------------------------------------------------------------------
// Scalar helpers

TEST(MathScalar, DeltaAngleTakesTheShortWayIntoMinus180To180) {
    struct Case {
        float current, target, expected;
    };
    // The result range is (-180, 180], so an exact half turn comes out as +180 from either side:
    // 180 to 0 has a raw difference of -180 yet expects 180. Whole turns drop out first, as in 720
    // to 30, where -690 plus two turns gives 30.
    for (auto c : std::vector<Case>{{0, 90, 90},
                                    {90, 0, -90},
                                    {350, 10, 20},
                                    {10, 350, -20},
                                    {0, 180, 180},
                                    {180, 0, 180},
                                    {0, -180, 180},
                                    {0, 540, 180},
                                    {720, 30, 30},
                                    {-30, 30, 60},
                                    {0, 0, 0},
                                    {0, -1e-9f, 0}}) {
        EXPECT_NEAR(mathf::deltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
    }
}

TEST(MathScalar, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // repeat has period length and pingPong has period 2 * length, rising and then falling. For t
    // = 5.5 and length 3, repeat gives 5.5 - 3 = 2.5, while pingPong is on its way down at 6 - 5.5
    // = 0.5. Negative t continues the same pattern: -4 repeats to -4 + 6 = 2.
    for (auto c : std::vector<Case>{{0, 3, 0, 0},
                                    {1, 3, 1, 1},
                                    {3, 3, 0, 3},
                                    {4, 3, 1, 2},
                                    {5.5f, 3, 2.5f, 0.5f},
                                    {6, 3, 0, 0},
                                    {-1, 3, 2, 1},
                                    {-4, 3, 2, 2},
                                    {7.5f, 3, 1.5f, 1.5f}}) {
        EXPECT_NEAR(mathf::repeat(c.t, c.length), c.repeat, 1e-5f) << "repeat " << c.t;
        EXPECT_NEAR(mathf::pingPong(c.t, c.length), c.pingPong, 1e-5f) << "pingPong " << c.t;
    }
    // A value just below zero must wrap into [0, length), not land on length itself.
    float r = mathf::repeat(-1e-9f, 360.f);
    EXPECT_GE(r, 0.f);
    // Floats near 360 are about 3e-5 apart, so 360 - 1e-9 rounds to exactly 360. A plain wrap
    // would therefore return length itself, and this line catches that.
    EXPECT_LT(r, 360.f);
}

TEST(MathScalar, MoveTowardsNeverOvershoots) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // maxDelta is a distance without a sign, so moving from 10 towards 0 by 3 gives 7. A step
    // longer than the gap (12 over a gap of 10), or exactly as long, lands on the target.
    for (auto c : std::vector<Case>{
             {0, 10, 3, 3}, {0, 10, 12, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, -2, 0.5f, -0.5f}, {0, 1, 1, 1}}) {
        EXPECT_FLOAT_EQ(mathf::moveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
}

TEST(MathScalar, InterpolationAndRounding) {
    EXPECT_FLOAT_EQ(mathf::lerp(2, 4, 0.5f), 3);
    // lerp clamps t to [0, 1], so t = 2 stops at 4, while lerpUnclamped carries on to 2 + 2 * 2 =
    // 6.
    EXPECT_FLOAT_EQ(mathf::lerp(2, 4, 2), 4);
    EXPECT_FLOAT_EQ(mathf::lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(mathf::lerpUnclamped(2, 4, 2), 6);
    EXPECT_FLOAT_EQ(mathf::inverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(mathf::inverseLerp(2, 4, 9), 1);
    // With both ends equal there is no range to divide by, and the expected answer is 0 instead of
    // an infinity or NaN.
    EXPECT_FLOAT_EQ(mathf::inverseLerp(2, 2, 9), 0);
    EXPECT_FLOAT_EQ(mathf::smoothStep(10, 20, 0), 10);
    EXPECT_FLOAT_EQ(mathf::smoothStep(10, 20, 0.5f), 15);
    // The curve is 3t^2 - 2t^3. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625, which separates it
    // from a linear blend; the midpoint alone could not, since both give 15 there.
    EXPECT_FLOAT_EQ(mathf::smoothStep(10, 20, 0.25f), 10 + 10 * 0.15625f);
    EXPECT_FLOAT_EQ(mathf::smoothStep(10, 20, 3), 20);
    EXPECT_EQ(mathf::clamp(5, 0, 3), 3);
    EXPECT_FLOAT_EQ(mathf::clamp(-0.5f, 0.f, 1.f), 0.f);
    // Zero counts as positive, so sign returns 1 or -1 here and callers cannot use it to detect
    // zero.
    EXPECT_EQ(mathf::sign(0.f), 1.f);
    EXPECT_EQ(mathf::sign(-0.1f), -1.f);

    struct Case {
        float v;
        int round, floor, ceil;
    };
    // Halves round to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -2.5 gives -2. Floor
    // and ceil follow the number line and do not truncate, so -2.5 floors to -3.
    for (auto c : std::vector<Case>{{2.5f, 2, 2, 3},
                                    {3.5f, 4, 3, 4},
                                    {-2.5f, -2, -3, -2},
                                    {1.4f, 1, 1, 2},
                                    {-1.6f, -2, -2, -1},
                                    {7, 7, 7, 7}}) {
        EXPECT_EQ(mathf::roundToInt(c.v), c.round) << c.v;
        EXPECT_EQ(mathf::floorToInt(c.v), c.floor) << c.v;
        EXPECT_EQ(mathf::ceilToInt(c.v), c.ceil) << c.v;
    }

    EXPECT_TRUE(mathf::approximately(1.f, 1.f + 1e-7f));
    EXPECT_TRUE(mathf::approximately(0.f, 1e-7f));
    // The tolerance grows with the operands: a gap of 0.5 at one million is only 5e-7 in relative
    // terms. Close to zero a purely relative test would reject nearly everything, so 0 against
    // 1e-7 must pass too, while 0 against 1e-4 must not.
    EXPECT_TRUE(mathf::approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(mathf::approximately(1.f, 1.001f));
    EXPECT_FALSE(mathf::approximately(0.f, 1e-4f));
}

// ---------------------------------------------------------------------------------------------
// Vectors

TEST(MathVector, AxesFollowTheLeftHandedConvention) {
    // With x right, y up and z forward, (0,1,0) x (0,0,1) = (1,0,0). The operand order matters,
    // since swapping the two negates the result.
    EXPECT_EQ(Vector3::cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(-Vector3::left(), Vector3::right());
    EXPECT_EQ(-Vector3::back(), Vector3::forward());
}

TEST(MathVector, LengthsAnglesAndProjection) {
    // A 3-4-5 triangle keeps the numbers exact: 9 + 16 = 25, the root is 5, and the unit vector is
    // (0.6, 0, 0.8).
    Vector3 v{3, 0, 4};
    EXPECT_FLOAT_EQ(v.magnitude(), 5);
    EXPECT_FLOAT_EQ(v.sqrMagnitude(), 25);
    expectNear(v.normalized(), {0.6f, 0, 0.8f});
    // A zero vector has no direction, so it normalises to zero and no NaN spreads into later
    // maths.
    EXPECT_EQ(Vector3{}.normalized(), Vector3{});
    EXPECT_EQ(Vector2{}.normalized(), Vector2{});
    EXPECT_FLOAT_EQ((Vector2{3, 4}).normalized().magnitude(), 1);

    EXPECT_NEAR(Vector3::angle(Vector3::forward(), Vector3::right()), 90, 1e-4f);
    EXPECT_NEAR(Vector3::angle(Vector3::forward(), Vector3::back()), 180, 1e-4f);
    EXPECT_NEAR(Vector3::angle({1, 0, 0}, {1, 1, 0}), 45, 1e-4f);
    // The cosine of this angle is about 1 - 5e-7, only some eight float steps below 1. An
    // arccosine of a single-precision cosine would miss by about 1e-3 degrees, far outside the
    // tolerance.
    EXPECT_NEAR(Vector3::angle({1, 0, 0}, {1, 0.001f, 0}), 0.0572958f, 1e-5f);  // small angles stay accurate
    // The angle to a zero vector is undefined mathematically; the rule here is 0.
    EXPECT_EQ(Vector3::angle({}, Vector3::up()), 0);

    // The axis need not be unit length: the dot product is 30, divided by the squared length 100
    // gives 0.3, and 0.3 * 10 = 3. A zero axis would divide by zero, so the next line expects a
    // zero vector.
    expectNear(Vector3::project({2, 3, 4}, {0, 10, 0}), {0, 3, 0});
    EXPECT_EQ(Vector3::project({2, 3, 4}, {}), Vector3{});
    EXPECT_EQ(Vector3::scale({1, 2, 3}, {4, 5, 6}), (Vector3{4, 10, 18}));
    EXPECT_FLOAT_EQ(Vector3::distance({1, 1, 1}, {1, 4, 5}), 5);
}

TEST(MathVector, MoveTowardsAndLerp) {
    expectNear(Vector3::moveTowards({}, {0, 0, 10}, 3), {0, 0, 3});
    EXPECT_EQ(Vector3::moveTowards({}, {0, 0, 10}, 30), (Vector3{0, 0, 10}));
    // Start and target coincide and the step is zero, so there is no direction to normalise. The
    // point has to come back unchanged.
    EXPECT_EQ(Vector3::moveTowards({1, 2, 3}, {1, 2, 3}, 0), (Vector3{1, 2, 3}));
    // The target is 5 away, so a step of 2.5 covers half of the way and gives (1.5, 2). The step
    // limits the length of the move, not each axis.
    Vector2 m = Vector2::moveTowards({}, {3, 4}, 2.5f);
    EXPECT_FLOAT_EQ(m.x, 1.5f);
    EXPECT_FLOAT_EQ(m.y, 2);

    EXPECT_EQ(Vector3::lerp({}, {2, 4, 6}, 0.5f), (Vector3{1, 2, 3}));
    EXPECT_EQ(Vector3::lerp({}, {2, 4, 6}, 2), (Vector3{2, 4, 6}));
    EXPECT_EQ(Vector3::lerpUnclamped({}, {2, 4, 6}, 2), (Vector3{4, 8, 12}));
    EXPECT_EQ(Vector2::lerp({}, {2, 4}, -1), Vector2{});

    Vector3 a{1, 2, 3};
    a += {1, 1, 1};
    a *= 2;
    a -= Vector3::one();
    // Traced through: (1,2,3) plus one is (2,3,4), doubled is (4,6,8), minus one is (3,5,7).
    EXPECT_EQ(a, (Vector3{3, 5, 7}));
    EXPECT_EQ((2.f * Vector2{1, 2} / 4.f), (Vector2{0.5f, 1}));
}

// ---------------------------------------------------------------------------------------------
// Quaternions

TEST(MathQuaternion, KnownEulerRotations) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // The single-axis rows fix the turn directions: positive y takes forward to right, positive x
    // tips forward down, and positive z takes right to up. The combined rows then fix the order.
    // For (90, 90, 90), right goes to up by z, up to forward by x, and forward back to right by y.
    const std::vector<Case> cases{
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        {{0, 180, 0}, Vector3::right(), Vector3::left()},
        // Order: z first, then x, then y.
        {{90, 90, 0}, Vector3::right(), Vector3::back()},
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
        {{90, 90, 90}, Vector3::right(), Vector3::right()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.euler) + " * " + toString(c.input));
        expectNear(Quaternion::euler(c.euler) * c.input, c.expected);
    }
    expectNear(Quaternion::identity() * Vector3{1, 2, 3}, {1, 2, 3});
}

TEST(MathQuaternion, EulerIsYThenXThenZProductAndProductsCompose) {
    for (Vector3 e : {Vector3{30, 40, 50}, Vector3{-70, 200, 15}, Vector3{90, -45, 135}}) {
        // The rightmost factor acts on a vector first, so writing the product as y * x * z applies
        // z, then x, then y. The last sample has x = 90, where Euler triples are ambiguous, but
        // comparing quaternions is unaffected by that.
        Quaternion expected = Quaternion::angleAxis(e.y, Vector3::up()) * Quaternion::angleAxis(e.x, Vector3::right()) *
            Quaternion::angleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(Quaternion::euler(e) == expected) << toString(e);
        EXPECT_TRUE(Quaternion::euler(e.x, e.y, e.z) == Quaternion::euler(e));
    }
    Quaternion a = Quaternion::euler(10, 20, 30), b = Quaternion::euler(-40, 50, 60);
    Vector3 v{1, -2, 0.5f};
    // Composition reads right to left: a * b turns by b first and then by a. Code that accumulates
    // rotations depends on which side it multiplies.
    expectNear((a * b) * v, a * (b * v));
    EXPECT_TRUE(a * Quaternion::inverse(a) == Quaternion::identity());
    expectNear(Quaternion::inverse(a) * (a * v), v);
}

TEST(MathQuaternion, EqualityTreatsNegatedQuaternionAsSameRotation) {
    Quaternion q = Quaternion::euler(10, 20, 30);
    // Negating all four components cancels out when a vector is rotated, so both forms are one
    // orientation. Equality by component would call them different.
    EXPECT_TRUE(q == (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    // Rotations one degree apart still have a quaternion dot product of cos(0.5 degrees), about
    // 0.99996. Equality therefore has to be fine enough to separate values that close to 1.
    EXPECT_FALSE(q == Quaternion::euler(10, 20, 31));
    EXPECT_TRUE(q != Quaternion::identity());
}

TEST(MathQuaternion, EulerAnglesRoundTripAndNormaliseInto0To360) {
    struct Case {
        Vector3 in, out;
    };
    // Negative angles gain a full turn, so -30 becomes 330, and -370 needs two to reach 350. For
    // the last row x = 180 + 100 = 280, y = 30 + 180 = 210 and z = 180, the same orientation with
    // x kept within 90 degrees of level.
    const std::vector<Case> cases{
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{45, 400, -370}, {45, 40, 350}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{80, 170, 5}, {80, 170, 5}},
        // x beyond 90 is expressed as 180 - x with y and z turned half round.
        {{120, 0, 0}, {60, 180, 180}},
        {{-100, 30, 0}, {280, 210, 180}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::euler(c.in).eulerAngles();
        SCOPED_TRACE(toString(c.in) + " -> " + toString(e));
        // Both checks are needed: this one fixes the range, and the next accepts any number of
        // whole turns.
        expectInRange(e);
        expectSameAngles(e, c.out);
    }
}

TEST(MathQuaternion, EulerAnglesAtAndNearThePoles) {
    // Exactly at the poles the z turn is folded into y.
    struct Case {
        Vector3 in, out;
    };
    // At a pole the y and z axes line up, so only their sum or difference can be recovered, and z
    // is reported as 0. Looking down, 30 - 40 = -10, which is 350. Looking up, 10 + 20 = 30.
    const std::vector<Case> poles{
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 40}, {90, 350, 0}},   // looking down, z turns the other way to y
        {{-90, 10, 20}, {270, 30, 0}},  // looking up, z and y add
        {{270, 0, 0}, {270, 0, 0}},
    };
    for (const auto& c : poles) {
        Vector3 e = Quaternion::euler(c.in).eulerAngles();
        SCOPED_TRACE(toString(c.in) + " -> " + toString(e));
        expectInRange(e);
        expectSameAngles(e, c.out, 0.01f);
    }

    // Whatever the split, the angles must rebuild the same rotation, most of all next to a pole
    // where y and z on their own are poorly conditioned.
    std::vector<float> xs;
    // Steps of 15 are exact in float, so the loop really reaches 180 and yields 25 values, the
    // poles included. The offsets below add 24 more, and each x is tried with 16 pairs of y and z,
    // 784 rotations in all.
    for (float x = -180; x <= 180; x += 15) xs.push_back(x);
    for (float p : {90.f, -90.f, 270.f}) {
        // Float spacing near 270 is about 3e-5, so even the smallest offset survives the addition
        // and gives a value beside the pole, not on it. Both sides are tried because x past the
        // pole takes the half-turned form.
        for (float d : {1e-4f, 1e-3f, 0.01f, 0.1f}) {
            xs.push_back(p + d);
            xs.push_back(p - d);
        }
    }
    for (float x : xs) {
        for (float y : {0.f, 37.f, -123.f, 200.f}) {
            for (float z : {0.f, 11.f, -75.f, 179.f}) {
                Quaternion q = Quaternion::euler(x, y, z);
                Vector3 e = q.eulerAngles();
                expectInRange(e);
                // Compares the rotations and not the triples, because a different split of y and z
                // near a pole can still be correct. The error is the single angle, in degrees,
                // that separates the two orientations.
                float err = Quaternion::angle(q, Quaternion::euler(e));
                EXPECT_LT(err, 0.01f) << "(" << x << ", " << y << ", " << z << ") -> " << toString(e);
            }
        }
    }
}

TEST(MathQuaternion, LookRotation) {
    struct Case {
        Vector3 forward, euler;
    };
    // Directions need not be unit length, as (1, 0, 1) shows. Positive x looks down, so looking 45
    // degrees up is x = -45, reported as 315, while (-1, 0, -1) lies halfway between back and left
    // at 225.
    const std::vector<Case> cases{
        {Vector3::forward(), {0, 0, 0}}, {Vector3::right(), {0, 90, 0}}, {Vector3::back(), {0, 180, 0}},
        {Vector3::left(), {0, 270, 0}},  {{1, 0, 1}, {0, 45, 0}},        {{0, 1, 1}, {315, 0, 0}},
        {{0, -1, 1}, {45, 0, 0}},        {{-1, 0, -1}, {0, 225, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.forward));
        Quaternion q = Quaternion::lookRotation(c.forward);
        EXPECT_TRUE(q == Quaternion::euler(c.euler)) << toString(q.eulerAngles());
    }

    // A general direction: forward lands on it, right stays level and up keeps pointing upwards.
    for (Vector3 dir : {Vector3{1, 1, 1}, Vector3{-2, 0.5f, 3}, Vector3{0.3f, -4, -1}}) {
        SCOPED_TRACE(toString(dir));
        Quaternion q = Quaternion::lookRotation(dir);
        expectNear(q * Vector3::forward(), dir.normalized());
        // Right with no y part means no roll. The check on up below rules out the upside-down
        // view, which has a level right vector as well.
        EXPECT_NEAR((q * Vector3::right()).y, 0, 1e-5f);
        EXPECT_GT((q * Vector3::up()).y, 0);
        EXPECT_NEAR(Quaternion::dot(q, q), 1, 1e-5f);
    }

    // A custom up rolls the view.
    Quaternion rolled = Quaternion::lookRotation(Vector3::forward(), Vector3::right());
    // The requested up is perpendicular to forward, so both can be met exactly. The result is a
    // roll of -90 degrees about z, as +90 would take up to left.
    expectNear(rolled * Vector3::up(), Vector3::right());
    expectNear(rolled * Vector3::forward(), Vector3::forward());

    // A zero direction gives nothing to look along, so the result is no rotation.
    EXPECT_TRUE(Quaternion::lookRotation({}) == Quaternion::identity());
    // Up parallel to forward still points forward the right way.
    expectNear(Quaternion::lookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    // With up along the view line the roll is undetermined, so only the forward direction is
    // checked. The length of 5 must not matter either.
    expectNear(Quaternion::lookRotation({0, -5, 0}) * Vector3::forward(), Vector3::down());
}

TEST(MathQuaternion, SlerpAndLerp) {
    Quaternion a = Quaternion::identity(), b = Quaternion::euler(0, 90, 0);
    EXPECT_TRUE(Quaternion::slerp(a, b, 0.5f) == Quaternion::euler(0, 45, 0));
    EXPECT_TRUE(Quaternion::slerp(a, b, 0.25f) == Quaternion::euler(0, 22.5f, 0));
    EXPECT_TRUE(Quaternion::slerp(a, b, 0) == a);
    EXPECT_TRUE(Quaternion::slerp(a, b, 2) == b);
    EXPECT_TRUE(Quaternion::slerp(a, b, -1) == a);
    // Without clamping, t = 2 continues the same turn at the same rate, from 90 degrees on to 180.
    EXPECT_TRUE(Quaternion::slerpUnclamped(a, b, 2) == Quaternion::euler(0, 180, 0));
    // By symmetry a straight blend meets the arc at the midpoint. At other fractions its turn rate
    // differs from slerp, so only the midpoint and the clamped end are compared.
    EXPECT_TRUE(Quaternion::lerp(a, b, 0.5f) == Quaternion::euler(0, 45, 0));
    EXPECT_TRUE(Quaternion::lerp(a, b, 3) == b);

    // Shortest path: 10 -> 350 passes through 0, not 180, whichever sign b carries.
    Quaternion from = Quaternion::euler(0, 10, 0), to = Quaternion::euler(0, 350, 0);
    // The two signs have opposite dot products with `from`, so exactly one of them needs flipping
    // before blending. Without the flip that one would go the long way, through 180.
    Quaternion toNeg{-to.x, -to.y, -to.z, -to.w};
    for (Quaternion target : {to, toNeg}) {
        EXPECT_TRUE(Quaternion::slerp(from, target, 0.5f) == Quaternion::identity());
        EXPECT_TRUE(Quaternion::lerp(from, target, 0.5f) == Quaternion::identity());
    }

    // Nearly equal rotations take the straight blend and still come out unit length.
    Quaternion c = Quaternion::euler(0, 0.01f, 0);
    // The dot product of a and c differs from 1 by about 4e-9, which float rounds away. An arc
    // formula would then divide by the sine of a zero angle.
    Quaternion mid = Quaternion::slerp(a, c, 0.5f);
    EXPECT_NEAR(Quaternion::dot(mid, mid), 1, 1e-6f);
    EXPECT_NEAR(Quaternion::angle(a, mid), 0.005f, 1e-3f);
}

TEST(MathQuaternion, AngleAndRotateTowards) {
    Quaternion id = Quaternion::identity();
    struct Case {
        Vector3 euler;
        float angle;
    };
    // The angle is that of the shortest turn and stays within 0 to 180, so a 270 degree turn reads
    // as 90.
    for (auto c : std::vector<Case>{{{0, 90, 0}, 90},
                                    {{0, 270, 0}, 90},
                                    {{0, 180, 0}, 180},
                                    {{0, 0.1f, 0}, 0.1f},
                                    {{45, 0, 0}, 45},
                                    {{0, 0, 0}, 0}}) {
        EXPECT_NEAR(Quaternion::angle(id, Quaternion::euler(c.euler)), c.angle, 1e-3f) << toString(c.euler);
    }
    Quaternion q = Quaternion::euler(10, 20, 30);
    EXPECT_NEAR(Quaternion::angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0, 1e-3f);
    // Adding a 25 degree turn to q must measure as 25 whatever q is. The axis (1, 1, 0) is not
    // unit length, so angleAxis has to normalise it for this to hold.
    EXPECT_NEAR(Quaternion::angle(q, q * Quaternion::angleAxis(25, {1, 1, 0})), 25, 1e-3f);

    Quaternion target = Quaternion::euler(0, 90, 0);
    EXPECT_TRUE(Quaternion::rotateTowards(id, target, 30) == Quaternion::euler(0, 30, 0));
    EXPECT_TRUE(Quaternion::rotateTowards(id, target, 200) == target);
    EXPECT_TRUE(Quaternion::rotateTowards(id, target, 0) == id);
    // The angle left to turn is zero, so a step taken as a fraction of that angle would divide by
    // zero.
    EXPECT_TRUE(Quaternion::rotateTowards(target, target, 10) == target);
    // Steps add up and stop on the target.
    Quaternion cur = id;
    // The turn reaches 25, 50 and 75, and the fourth step is cut short at 90. The six calls left
    // must not move it off the target.
    for (int i = 0; i < 10; ++i) cur = Quaternion::rotateTowards(cur, target, 25);
    EXPECT_TRUE(cur == target);
}

TEST(MathQuaternion, AngleAxisAndFromToRotation) {
    expectNear(Quaternion::angleAxis(90, {0, 5, 0}) * Vector3::forward(), Vector3::right());
    EXPECT_TRUE(Quaternion::angleAxis(90, Vector3::up()) == Quaternion::euler(0, 90, 0));
    // A zero axis defines no turn, so the 30 degrees are dropped.
    EXPECT_TRUE(Quaternion::angleAxis(30, {}) == Quaternion::identity());

    struct Case {
        Vector3 from, to;
    };
    // Opposite vectors have a zero cross product and infinitely many valid axes. Those rows are
    // therefore judged by where the vector lands and by the size of the turn, never by one
    // particular quaternion. The last row also mixes lengths.
    for (auto c : std::vector<Case>{{Vector3::forward(), Vector3::right()},
                                    {{1, 2, 3}, {-3, 0.5f, 2}},
                                    {Vector3::up(), Vector3::up()},
                                    {Vector3::forward(), Vector3::back()},
                                    {Vector3::right(), Vector3::left()},
                                    {{1, 1, 0}, {-2, -2, 0}}}) {
        SCOPED_TRACE(toString(c.from) + " -> " + toString(c.to));
        Quaternion q = Quaternion::fromToRotation(c.from, c.to);
        expectNear(q * c.from.normalized(), c.to.normalized());
        // Many rotations carry one vector to another. Matching the angle between the vectors shows
        // that the shortest of them was chosen, with no extra twist.
        EXPECT_NEAR(Quaternion::angle(Quaternion::identity(), q), Vector3::angle(c.from, c.to), 1e-2f);
    }
    EXPECT_TRUE(Quaternion::fromToRotation({}, Vector3::up()) == Quaternion::identity());
    EXPECT_TRUE((Quaternion{0, 0, 0, 0}).normalized() == Quaternion::identity());
}

// ---------------------------------------------------------------------------------------------
// Matrices

TEST(MathMatrix, TrsMatchesScaleRotateMoveAndInverts) {
    Vector3 pos{1, -2, 3}, scale{2, 0.5f, 3};
    Quaternion rot = Quaternion::euler(30, -60, 15);
    Matrix4x4 m = Matrix4x4::trs(pos, rot, scale);

    // Column-major storage: translation sits in the last column.
    EXPECT_EQ(m.m[12], 1);
    // at takes row, then column, so at(1, 3) is the y translation. The flat index is column * 4 +
    // row, which puts the x translation at 12.
    EXPECT_EQ(m.at(1, 3), -2);
    EXPECT_EQ(m.getPosition(), pos);

    for (Vector3 p : {Vector3{}, Vector3{1, 0, 0}, Vector3{-3, 4, 0.5f}}) {
        // Scale acts first along the object's own axes, then the rotation, then the offset. With
        // an uneven scale like this one, rotating first would give a different point.
        Vector3 expected = pos + rot * Vector3::scale(scale, p);
        expectNear(m.multiplyPoint3x4(p), expected);
        expectNear(m.multiplyPoint(p), expected);
        // Directions have no position, so the translation must not take part here.
        expectNear(m.multiplyVector(p), rot * Vector3::scale(scale, p));
        expectNear(m.inverse().multiplyPoint3x4(m.multiplyPoint3x4(p)), p, 1e-4f);
    }

    Matrix4x4 round = m * m.inverse();
    Matrix4x4 id = Matrix4x4::identity();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(round.m[i], id.m[i], 1e-5f) << i;

    // Products compose right to left, like quaternions.
    Matrix4x4 other = Matrix4x4::trs({0, 5, 0}, Quaternion::euler(0, 90, 0), Vector3::one());
    Vector3 p{1, 2, 3};
    expectNear((other * m).multiplyPoint(p), other.multiplyPoint(m.multiplyPoint(p)), 1e-4f);
    // Setting w to 1 lets the translation apply. An affine matrix leaves w at 1, so no divide is
    // needed to compare with the point version.
    Vector4 h = m * Vector4{p.x, p.y, p.z, 1};
    expectNear({h.x, h.y, h.z}, m.multiplyPoint3x4(p));
    EXPECT_FLOAT_EQ(h.w, 1);
    // The determinant is the product of the scales, 2 * 0.5 * 3 = 3, since rotation contributes a
    // factor of 1 and translation nothing.
    EXPECT_NEAR(m.determinant(), 3, 1e-4f);
}

TEST(MathMatrix, GeneralInverseAndSingularMatrix) {
    // A projection's last row is not (0, 0, 0, 1), so a shortcut that inverts only scale, rotation
    // and offset would fail here.
    Matrix4x4 p = Matrix4x4::perspective(60, 1.5f, 0.3f, 100);
    Matrix4x4 round = p.inverse() * p;
    Matrix4x4 id = Matrix4x4::identity();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(round.m[i], id.m[i], 1e-4f) << i;

    // A y scale of 0 flattens space, so the determinant is 0 and no inverse exists. The contract
    // is an all-zero matrix, which callers can test for, with no infinities in it.
    Matrix4x4 flat = Matrix4x4::trs({1, 2, 3}, Quaternion::identity(), {1, 0, 1});
    Matrix4x4 none = flat.inverse();
    for (float v : none.m) EXPECT_EQ(v, 0);

    Matrix4x4 t = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(0, 90, 0), Vector3::one()).transpose();
    // Transposing moves the translation from the last column to the last row.
    EXPECT_EQ(t.at(3, 0), 1);
    EXPECT_EQ(t.at(3, 2), 3);
}

TEST(MathMatrix, PerspectiveAndOrthoProjection) {
    const float fov = 60, aspect = 2, n = 0.5f, f = 50;
    Matrix4x4 p = Matrix4x4::perspective(fov, aspect, n, f);
    // Half the view height at depth 1, about 0.577 for 60 degrees. The field of view is therefore
    // vertical, and the width comes from multiplying by aspect.
    float halfH = std::tan(fov * 0.5f * mathf::deg2Rad);

    // The view looks along -z, so points in front have negative z. After the divide by w the near
    // plane lands on -1 and the far plane on 1.
    expectNear(p.multiplyPoint({0, 0, -n}), {0, 0, -1});
    expectNear(p.multiplyPoint({0, 0, -f}), {0, 0, 1}, 1e-4f);
    // A point on the top-right edge of the view at depth 10 maps to the corner of clip space.
    float d = 10;
    Vector3 corner = p.multiplyPoint({halfH * d * aspect, halfH * d, -d});
    EXPECT_NEAR(corner.x, 1, 1e-5f);
    EXPECT_NEAR(corner.y, 1, 1e-5f);
    EXPECT_GT(corner.z, -1);
    EXPECT_LT(corner.z, 1);
    // Twice as far, half as far from the centre.
    Vector3 farther = p.multiplyPoint({halfH * d * aspect, halfH * d, -2 * d});
    // At depth 20 the divisor w is twice that at depth 10, so the same x offset shrinks from 1 to
    // 0.5.
    EXPECT_NEAR(farther.x, 0.5f, 1e-5f);

    // The arguments run left, right, bottom, top, near, far. Depth is linear here, so z = -6,
    // midway between 1 and 11, maps to 0; a perspective matrix would not do that.
    Matrix4x4 o = Matrix4x4::ortho(-4, 4, -2, 2, 1, 11);
    expectNear(o.multiplyPoint({4, 2, -1}), {1, 1, -1});
    expectNear(o.multiplyPoint({-4, -2, -11}), {-1, -1, 1});
    expectNear(o.multiplyPoint({0, 0, -6}), {0, 0, 0});
}

// ---------------------------------------------------------------------------------------------
// Colour, rectangles and text

TEST(MathColorRect, RectEdgesAreHalfOpen) {
    // The last two values are width and height, not a far corner: 10 + 30 = 40 and 20 + 40 = 60.
    Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.xMax(), 40);
    EXPECT_EQ(r.yMax(), 60);
    EXPECT_EQ(r.center(), (Vector2{25, 40}));
    EXPECT_EQ(r.size(), (Vector2{30, 40}));
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_TRUE(r.contains({39.9f, 59.9f}));
    // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
    // seam between two adjacent rectangles falls in just one of them.
    EXPECT_FALSE(r.contains({40, 30}));
    EXPECT_FALSE(r.contains({20, 60}));
    EXPECT_FALSE(r.contains({9.9f, 30}));

    EXPECT_TRUE(r.overlaps({39, 59, 5, 5}));
    EXPECT_FALSE(r.overlaps({40, 20, 5, 5}));   // touching edge
    EXPECT_TRUE(r.overlaps({0, 0, 100, 100}));  // containing
    EXPECT_FALSE(r.overlaps({0, 0, 5, 5}));
    EXPECT_TRUE(r == (Rect{10, 20, 30, 40}));
}

TEST(MathColorRect, ColorLerpClampsAndIncludesAlpha) {
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    // Clear has alpha 0 and red alpha 1, so alpha is blended to 0.5 like the other channels. Black
    // has alpha 1, as the default colour does.
    EXPECT_EQ(Color::lerp(Color::clear(), Color::red(), 0.5f), (Color{0.5f, 0, 0, 0.5f}));
    EXPECT_EQ(Color::lerp(Color::black(), Color::blue(), 5), Color::blue());
    EXPECT_EQ(Color{}, Color::black());
}

TEST(MathColorRect, ToStringFormats) {
    EXPECT_EQ(toString(Vector2{1, 2}), "(1.00, 2.00)");
    // As a float 2.345 is stored slightly high, near 2.34500003, so two decimals give 2.35.
    // Vectors print two decimals, colours three and quaternions five.
    EXPECT_EQ(toString(Vector3{1, -2.345f, 3}), "(1.00, -2.35, 3.00)");
    EXPECT_EQ(toString(Quaternion::identity()), "(0.00000, 0.00000, 0.00000, 1.00000)");
    EXPECT_EQ(toString(Color::white()), "RGBA(1.000, 1.000, 1.000, 1.000)");
    EXPECT_EQ(toString(Color{0.5f, 0.25f, 0, 0.125f}), "RGBA(0.500, 0.250, 0.000, 0.125)");
}

}  // namespace
}  // namespace engine
