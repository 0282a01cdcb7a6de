// Ref<T>: the weak handle to scene things. It stays valid for the rest of the frame in which its
// target is destroyed, turns false at the frame's end, and throws MissingReference when used empty.

#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"

namespace engine {
namespace {

// Records whether `other` still counts as alive in lateUpdate, which lets a test see the state in
// the middle of a frame that is over once step() returns.
class Holder : public Component {
    ENGINE_COMPONENT(Holder)
public:
    Ref<GameObject> other;
    bool sawOtherInLateUpdate = false;
    void lateUpdate() override { sawOtherInLateUpdate = static_cast<bool>(other); }
};
ENGINE_NO_ACTIONS(Holder)

class Extra : public Component {
    ENGINE_COMPONENT(Extra)
};
ENGINE_NO_ACTIONS(Extra)

// Destroys `victim` from its update, so the destroy happens in the middle of a frame.
class Killer : public Component {
    ENGINE_COMPONENT(Killer)
public:
    Ref<GameObject> victim;
    void update() override {
        // The check matters on later frames: once the victim has gone the Ref is empty, and using
        // it would throw MissingReference.
        if (victim) victim->destroy();
    }
};
ENGINE_NO_ACTIONS(Killer)

TEST(ObjectTest, RefStaysValidUntilTheEndOfTheFrameOfTheDestroy) {
    Engine e;
    GameObject* a;
    Holder* holder;
    {
        // The scope closes before the step, when both objects, their components and the references
        // between them are in place.
        Engine::BuildScope build(e);
        a = &e.activeScene().createObject("A");
        GameObject& b = e.activeScene().createObject("B");
        holder = &b.addComponent<Holder>();
        holder->other = *a;
        b.addComponent<Killer>().victim = *a;
    }
    // Taken while A is alive. The raw pointer `a` must not be used after the step, when A is gone,
    // whereas a Ref can still be asked.
    const Ref<GameObject> ref(*a);
    e.step();
    // Killer destroyed A in update; Holder still saw it in lateUpdate of the same frame.
    EXPECT_TRUE(holder->sawOtherInLateUpdate);
    EXPECT_FALSE(ref);
    // B was not destroyed, so `holder` is still a live component, and the Ref stored inside it has
    // emptied by itself.
    EXPECT_FALSE(holder->other);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(e.activeScene().findRoot("A"), nullptr);
}

TEST(ObjectTest, DestroyOutsideAFrameTakesEffectAtTheEndOfTheNextStep) {
    Engine e;
    GameObject& a = e.activeScene().createObject("A");
    Component& c = a.addComponent<Extra>();
    const Ref<GameObject> ref(a);
    const Ref<Component> cref(c);
    // No frame is running, so the destroy only marks the object. Until the next step ends, the Ref
    // stays true and the name can still be read.
    a.destroy();
    EXPECT_TRUE(ref);
    EXPECT_TRUE(a.isDestroying());
    EXPECT_EQ(ref->name(), "A");
    e.step();
    EXPECT_FALSE(ref);
    // Only the object was destroyed, but its component goes with it, and so do Refs to that
    // component.
    EXPECT_FALSE(cref);
}

TEST(ObjectTest, EmptyRefThrowsMissingReferenceNamingTheType) {
    const Ref<GameObject> never;
    EXPECT_FALSE(never);
    EXPECT_THROW(never->name(), MissingReference);
    EXPECT_THROW(*never, MissingReference);
    try {
        // require() is the explicit form of the check, and it throws just as -> and * do on an
        // empty Ref.
        never.require();
        FAIL() << "no throw";
    } catch (const MissingReference& error) {
        // The message has to name the target type, so that a log line tells which kind of
        // reference was empty.
        EXPECT_NE(std::string(error.what()).find("GameObject"), std::string::npos) << error.what();
    }
    // A MissingReference is a ScriptError, which the engine's guards catch.
    EXPECT_THROW(never.require(), ScriptError);

    Engine e;
    Ref<GameObject> gone(e.activeScene().createObject("gone"));
    gone->destroy();
    e.step();
    // A Ref that has lost its target fails in the same way as one that never had a target.
    EXPECT_THROW(gone->name(), MissingReference);
    const Ref<GameObject> fromNull(static_cast<GameObject*>(nullptr));
    EXPECT_FALSE(fromNull);
}

TEST(ObjectTest, DestroyingAParentEmptiesRefsToItsChildrenAndComponents) {
    Engine e;
    Ref<GameObject> parent, child, grandchild;
    Ref<Component> childComponent, grandchildComponent;
    Ref<GameObject> bystander;
    {
        Engine::BuildScope build(e);
        GameObject& p = e.activeScene().createObject("P");
        GameObject& c = p.createChild("C");
        GameObject& g = c.createChild("G");
        parent = p;
        child = c;
        grandchild = g;
        childComponent = c.addComponent<Extra>();
        grandchildComponent = g.addComponent<Holder>();
        bystander = e.activeScene().createObject("Bystander");
    }
    e.step();
    // Only the root is destroyed. The two levels below it and their components must follow,
    // whether or not anything else refers to them.
    parent->destroy();
    e.step();
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
    EXPECT_FALSE(childComponent);
    EXPECT_FALSE(grandchildComponent);
    EXPECT_TRUE(bystander);
    // The bystander is the one root left, which shows that the destruction stayed within P's
    // subtree.
    EXPECT_EQ(e.activeScene().rootCount(), 1u);
}

TEST(ObjectTest, DestroyingAChildAndItsParentInOneFrameIsSafe) {
    Engine e;
    GameObject& p = e.activeScene().createObject("P");
    GameObject& c = p.createChild("C");
    const Ref<GameObject> pref(p), cref(c);
    // The child is reached three times, twice directly and once through its parent. Using `c`
    // after p.destroy() is valid because nothing is freed before the step.
    c.destroy();
    p.destroy();
    c.destroy();  // twice: still one destruction
    e.step();
    EXPECT_FALSE(pref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(e.activeScene().rootCount(), 0u);
}

TEST(ObjectTest, RefCastAndComparison) {
    Engine e;
    GameObject& a = e.activeScene().createObject("A");
    Holder& holder = a.addComponent<Holder>();
    const Ref<Component> base(holder);
    const Ref<Holder> same = refCast<Holder>(base);
    // A cast to an unrelated type gives an empty Ref and does not throw, so callers can test the
    // result.
    const Ref<Extra> wrong = refCast<Extra>(base);
    EXPECT_EQ(same.get(), &holder);
    EXPECT_FALSE(wrong);
    EXPECT_TRUE(base == Ref<Component>(&holder));
    EXPECT_TRUE(base == static_cast<const Component*>(&holder));
    // A converted Ref shares the target's life.
    const Ref<Component> widened = same;
    // Destroys the component alone, not its object. The widened Ref was made from `same`, and both
    // must empty together at the end of the step.
    holder.engine().destroy(holder);
    EXPECT_TRUE(widened);
    e.step();
    EXPECT_FALSE(widened);
    EXPECT_FALSE(same);
    EXPECT_TRUE(Ref<Holder>() == Ref<Holder>(nullptr));
}

TEST(ObjectTest, TypeNameIsReadable) {
    // The name includes the namespace and reads as in source, without the mangling that typeid
    // names may carry.
    EXPECT_EQ(typeName(typeid(GameObject)), "engine::GameObject");
    EXPECT_EQ(typeName(typeid(int)), "int");
}

}  // namespace
}  // namespace engine
