// Transform: local and world values through parents, turning and moving in own or world space.
// Rotations: euler(0,90,0) takes forward to right and right to back; euler(90,0,0) takes forward
// to down.

#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace engine {
namespace {

void expectNear(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << toString(actual) << " vs " << toString(expected);
    EXPECT_NEAR(actual.y, expected.y, tol) << toString(actual) << " vs " << toString(expected);
    EXPECT_NEAR(actual.z, expected.z, tol) << toString(actual) << " vs " << toString(expected);
}

class TransformTest : public ::testing::Test {
protected:
    Engine e;
    // Parent at (10,0,0), turned 90 degrees about y, scaled 2; child at local (1,0,0).
    GameObject& parent = e.activeScene().createObject("Parent");
    GameObject& child = parent.createChild("Child");

    void SetUp() override {
        parent.transform().setLocalPosition({10, 0, 0});
        parent.transform().setLocalEulerAngles({0, 90, 0});
        parent.transform().setLocalScale({2, 2, 2});
        child.transform().setLocalPosition({1, 0, 0});
    }
};

TEST_F(TransformTest, WorldValuesComeThroughTheParent) {
    Transform& t = child.transform();
    expectNear(t.position(), {10, 0, -2});
    expectNear(t.lossyScale(), {2, 2, 2});
    EXPECT_TRUE(t.rotation() == Quaternion::euler(0, 90, 0));
    expectNear(t.forward(), Vector3::right());
    expectNear(t.right(), Vector3::back());
    expectNear(t.up(), Vector3::up());

    t.setLocalEulerAngles({90, 0, 0});
    EXPECT_TRUE(t.rotation() == Quaternion::euler(0, 90, 0) * Quaternion::euler(90, 0, 0));
    expectNear(t.forward(), Vector3::down());
    expectNear(t.localEulerAngles(), {90, 0, 0}, 1e-3f);

    // Three levels deep.
    GameObject& grandchild = child.createChild("Grandchild");
    grandchild.transform().setLocalPosition({0, 0, 1});
    // child's forward is down, and the parent scales by 2.
    expectNear(grandchild.transform().position(), Vector3{10, 0, -2} + Vector3{0, -2, 0});
}

TEST_F(TransformTest, SettingWorldValuesSolvesForLocalOnes) {
    Transform& t = child.transform();
    t.setPosition({10, 0, 2});
    expectNear(t.localPosition(), {-1, 0, 0});
    expectNear(t.position(), {10, 0, 2});

    t.setRotation(Quaternion::identity());
    EXPECT_TRUE(t.localRotation() == Quaternion::euler(0, -90, 0));
    expectNear(t.forward(), Vector3::forward());
    t.setEulerAngles({0, 180, 0});
    expectNear(t.eulerAngles(), {0, 180, 0}, 1e-3f);
    expectNear(t.localEulerAngles(), {0, 90, 0}, 1e-3f);
}

TEST_F(TransformTest, MatricesAndPointConversions) {
    Transform& p = parent.transform();
    expectNear(p.transformPoint({1, 0, 0}), {10, 0, -2});
    expectNear(p.inverseTransformPoint({10, 0, -2}), {1, 0, 0});
    expectNear(p.inverseTransformPoint({10, 0, 0}), {0, 0, 0});
    expectNear(child.transform().inverseTransformPoint({10, 0, -2}), {0, 0, 0});
    for (Vector3 v : {Vector3{1, 2, 3}, Vector3{-4, 0.5f, 7}}) {
        expectNear(p.inverseTransformPoint(p.transformPoint(v)), v);
        expectNear(child.transform().transformPoint(child.transform().inverseTransformPoint(v)), v);
    }
    expectNear(p.transformDirection(Vector3::forward()), Vector3::right());
    expectNear(p.inverseTransformDirection(Vector3::right()), Vector3::forward());
    expectNear(child.transform().localToWorldMatrix().multiplyPoint3x4({}), child.transform().position());
    expectNear(child.transform().worldToLocalMatrix().multiplyPoint3x4(child.transform().position()), {});
}

TEST_F(TransformTest, RotateInOwnSpaceOrInWorldSpace) {
    GameObject& o = e.activeScene().createObject("O");
    Transform& t = o.transform();
    t.setLocalEulerAngles({90, 0, 0});  // tipped forward: forward points down
    t.rotate({0, 90, 0}, Space::Self);  // about its own up axis
    expectNear(t.forward(), Vector3::right());

    t.setLocalEulerAngles({90, 0, 0});
    t.rotate({0, 90, 0}, Space::World);  // about the world's up axis: still looking down
    expectNear(t.forward(), Vector3::down());
    expectNear(t.up(), Vector3::right());

    t.setLocalEulerAngles({90, 0, 0});
    t.rotate(Vector3::up(), 90, Space::Self);
    expectNear(t.forward(), Vector3::right());

    // World space under a turned parent: the child's world rotation gets the world turn.
    Transform& c = child.transform();
    c.setLocalRotation(Quaternion::identity());  // world forward is right
    c.rotate({0, 90, 0}, Space::World);
    expectNear(c.forward(), Vector3::back());
    c.rotate({90, 0, 0}, Space::World);  // about world x: back turns to up
    expectNear(c.forward(), Vector3::up());
}

TEST_F(TransformTest, TranslateMovesAlongOwnOrWorldAxes) {
    GameObject& o = e.activeScene().createObject("O");
    Transform& t = o.transform();
    t.setLocalEulerAngles({0, 90, 0});
    t.translate({0, 0, 1});  // own forward is world right
    expectNear(t.position(), {1, 0, 0});
    t.translate({0, 0, 1}, Space::World);
    expectNear(t.position(), {1, 0, 1});

    // Under the scaled parent the move is in world units, not the parent's.
    child.transform().setLocalRotation(Quaternion::identity());
    child.transform().translate({0, 0, 1});
    expectNear(child.transform().position(), {11, 0, -2});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    GameObject& o = e.activeScene().createObject("O");
    Transform& t = o.transform();
    t.setPosition({1, 2, 3});
    t.lookAt({6, 2, 3});
    expectNear(t.forward(), Vector3::right());
    expectNear(t.up(), Vector3::up());
    t.lookAt({1, 2, 3});  // its own position: nothing to look at, rotation kept
    expectNear(t.forward(), Vector3::right());

    // Under a turned, scaled parent the world forward still aims at the target.
    Transform& c = child.transform();
    const Vector3 target{0, 5, 5};
    c.lookAt(target);
    expectNear(c.forward(), (target - c.position()).normalized());
}

TEST_F(TransformTest, RotateAroundAPoint) {
    GameObject& o = e.activeScene().createObject("O");
    Transform& t = o.transform();
    t.setPosition({1, 0, 0});
    t.rotateAround({0, 0, 0}, Vector3::up(), 90);
    expectNear(t.position(), {0, 0, -1});
    expectNear(t.forward(), Vector3::right());
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlaceOrTheLocalValues) {
    GameObject& o = e.activeScene().createObject("O");
    Transform& t = o.transform();
    t.setPosition({3, 4, 5});
    t.setEulerAngles({0, 30, 0});

    o.setParent(&parent);  // world place kept
    expectNear(t.position(), {3, 4, 5});
    EXPECT_TRUE(t.rotation() == Quaternion::euler(0, 30, 0));
    expectNear(t.lossyScale(), {1, 1, 1});
    expectNear(t.localScale(), {0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(t.localRotation() == Quaternion::euler(0, -60, 0));

    o.setParent(nullptr);
    expectNear(t.position(), {3, 4, 5});
    expectNear(t.localScale(), {1, 1, 1});

    o.setParent(&parent, false);  // local values kept, so the world place moves
    expectNear(t.localPosition(), {3, 4, 5});
    expectNear(t.position(), parent.transform().transformPoint({3, 4, 5}));
    expectNear(t.lossyScale(), {2, 2, 2});
}

}  // namespace
}  // namespace engine
