// GameObject: the object tree, lookups by path and name, components, prefabs.

#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"

namespace engine {
namespace {

class Marker : public Component {
    ENGINE_COMPONENT(Marker)
public:
    // Lets the tests tell which marker a lookup returned.
    int id = 0;
};
ENGINE_NO_ACTIONS(Marker)

class SpecialMarker : public Marker {
    ENGINE_COMPONENT(SpecialMarker)
};
ENGINE_NO_ACTIONS(SpecialMarker)

class Other : public Component {
    ENGINE_COMPONENT(Other)
};
ENGINE_NO_ACTIONS(Other)

// A mix-in that is not a component: found by a cross-cast, whose pointer must be adjusted.
class Tappable {
public:
    virtual ~Tappable() = default;
    int taps = 0;
};

// Tappable is the second base, so its part of the object starts at a different address from the
// component itself.
class TappableMarker : public Marker, public Tappable {
    ENGINE_COMPONENT(TappableMarker)
};
ENGINE_NO_ACTIONS(TappableMarker)

std::vector<std::string> childNames(const GameObject& o) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < o.childCount(); ++i) names.push_back(o.child(i).name());
    return names;
}

TEST(GameObjectTest, TreeOrderPathsAndLookups) {
    Engine e;
    GameObject& root = e.activeScene().createObject("Canvas");
    GameObject& panel = root.createChild("Panel");
    GameObject& a = panel.createChild("A");
    GameObject& b = panel.createChild("B");
    GameObject& c = panel.createChild("C");
    EXPECT_EQ(childNames(panel), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(c.path(), "Canvas/Panel/C");
    EXPECT_EQ(&a.root(), &root);
    EXPECT_EQ(root.find("Panel/B"), &b);
    EXPECT_EQ(root.find("Panel/Missing"), nullptr);
    EXPECT_EQ(panel.findChild("C"), &c);
    EXPECT_EQ(e.activeScene().find("Canvas/Panel/A"), &a);
    EXPECT_EQ(e.findObject("Canvas/Panel/A"), &a);
    // A leading // lets the path begin at any depth: Panel is not a root, yet Panel/B is found
    // below Canvas.
    EXPECT_EQ(e.findObject("//Panel/B"), &b);
    EXPECT_EQ(e.findObject("//B"), &b);
    EXPECT_EQ(e.findObject("//Nope"), nullptr);
    EXPECT_TRUE(b.isChildOf(root));
    EXPECT_FALSE(root.isChildOf(b));

    // Moving C to the front shifts A and B back by one and keeps their order.
    c.setSiblingIndex(0);
    EXPECT_EQ(childNames(panel), (std::vector<std::string>{"C", "A", "B"}));
    c.setAsLastSibling();
    EXPECT_EQ(childNames(panel), (std::vector<std::string>{"A", "B", "C"}));
    // With three children the last valid index is 2, so 99 ends up there.
    a.setSiblingIndex(99);  // clamped
    EXPECT_EQ(childNames(panel), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(a.siblingIndex(), 2u);
}

TEST(GameObjectTest, ChildIndexPastTheEndThrowsIndexOutOfRange) {
    Engine e;
    GameObject& root = e.activeScene().createObject("Root");
    root.createChild("only");
    EXPECT_NO_THROW(root.child(0));
    // Valid indices run from 0 to childCount() - 1, so with one child, 1 is the first to fail.
    EXPECT_THROW(root.child(1), IndexOutOfRange);
    EXPECT_THROW(e.activeScene().root(5), std::out_of_range);
}

TEST(GameObjectTest, SetParentRejectsCyclesAndMovesBetweenParents) {
    Engine e;
    GameObject& a = e.activeScene().createObject("A");
    GameObject& b = a.createChild("B");
    GameObject& c = b.createChild("C");
    // C is a grandchild of A, so this would close a loop with no root; an object as its own parent
    // is the shortest such loop. The refused calls leave A a root.
    EXPECT_THROW(a.setParent(&c), ScriptError);
    EXPECT_THROW(a.setParent(&a), ScriptError);
    EXPECT_EQ(a.parent(), nullptr);

    // A null parent turns C into a root of the scene, which then has two: A and C.
    c.setParent(nullptr);
    EXPECT_EQ(c.parent(), nullptr);
    EXPECT_EQ(e.activeScene().rootCount(), 2u);
    EXPECT_EQ(b.childCount(), 0u);
    // The new parent takes C as its last child, and the scene is back to one root.
    c.setParent(&a);
    EXPECT_EQ(childNames(a), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(e.activeScene().rootCount(), 1u);
}

TEST(GameObjectTest, ActiveLookupsSkipInactiveObjects) {
    Engine e;
    GameObject& root = e.activeScene().createObject("Root");
    GameObject& hidden = root.createChild("Hidden");
    GameObject& inner = hidden.createChild("Inner");
    inner.setTag("Player");
    inner.addComponent<Marker>().id = 7;
    // Only the parent is switched off. Inner's own flag is untouched, so the lookups below must
    // take the ancestors into account.
    hidden.setActive(false);

    EXPECT_EQ(e.find("Inner"), nullptr);
    EXPECT_EQ(e.find("Root/Hidden/Inner"), nullptr);
    EXPECT_EQ(e.findObject("Root/Hidden/Inner"), &inner);  // inactive ones included
    EXPECT_TRUE(e.findWithTag("Player").empty());
    EXPECT_EQ(e.findObjectOfType<Marker>(), nullptr);
    // Passing true includes components on inactive objects.
    ASSERT_NE(e.findObjectOfType<Marker>(true), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.getComponentsInChildren<Marker>(true).size(), 1u);

    hidden.setActive(true);
    EXPECT_EQ(e.find("Inner"), &inner);
    EXPECT_EQ(e.find("Root/Hidden/Inner"), &inner);
    EXPECT_EQ(e.findWithTag("Player"), std::vector<GameObject*>{&inner});
    EXPECT_EQ(e.findObjectOfType<Marker>()->id, 7);
    // The search upwards starts at the object itself, so Inner's own marker is the answer.
    EXPECT_EQ(inner.getComponentInParent<Marker>(), inner.getComponent<Marker>());
}

TEST(GameObjectTest, GetComponentsByTypeIncludesDerivedAndSkipsDestroyed) {
    Engine e;
    GameObject& o = e.activeScene().createObject("O");
    Marker& plain = o.addComponent<Marker>();
    SpecialMarker& special = o.addComponent<SpecialMarker>();
    o.addComponent<Other>();
    // Both markers match, since a derived class counts as its base; the one added first is
    // returned.
    EXPECT_EQ(o.getComponent<Marker>(), &plain);
    EXPECT_EQ(o.getComponent<SpecialMarker>(), &special);
    EXPECT_EQ(o.getComponents<Marker>().size(), 2u);
    EXPECT_EQ(o.componentCount(), 3u);
    EXPECT_EQ(special.className(), "SpecialMarker");

    // Destruction is deferred, so a step has to pass before the component leaves the list. The
    // derived marker is then the first match.
    e.destroy(plain);
    e.step();
    EXPECT_EQ(o.componentCount(), 2u);
    EXPECT_EQ(o.getComponent<Marker>(), &special);
}

TEST(GameObjectTest, InstantiateBuildsThePrefabUnderTheParent) {
    Engine e;
    GameObject& parent = e.activeScene().createObject("List");
    // A prefab is a name and a function that fills in a newly created root. Each instantiate call
    // runs the function again, so the two copies share no objects.
    const Prefab item{"Item", [](GameObject& root) {
                          root.addComponent<Marker>().id = 3;
                          root.createChild("Label");
                      }};
    GameObject& one = e.instantiate(item, &parent);
    // Without a parent the copy becomes a root.
    GameObject& two = e.instantiate(item);
    EXPECT_EQ(one.name(), "Item(Clone)");
    EXPECT_EQ(one.parent(), &parent);
    EXPECT_NE(one.findChild("Label"), nullptr);
    EXPECT_EQ(two.parent(), nullptr);
    EXPECT_EQ(two.getComponent<Marker>()->id, 3);

    // A template that fails is logged; the object made so far stays.
    const Prefab broken{"Broken", [](GameObject&) { throw IndexOutOfRange("no such slot"); }};
    // The exception does not reach the caller, who still gets a usable reference to the named
    // object.
    GameObject& three = e.instantiate(broken, &parent);
    EXPECT_EQ(three.name(), "Broken(Clone)");
    EXPECT_TRUE(e.log().contains("Instantiating 'Broken' failed: no such slot"));
}

TEST(GameObjectTest, LookupsByTypeIdAnswerTheSameAsACastEveryTime) {
    // Each lookup runs twice: the first meeting of two classes is answered by a cast and the
    // answer kept, the second is a table read. Both must agree with dynamic_cast.
    Engine e;
    GameObject& a = e.activeScene().createObject("A");
    // Added first, so that a lookup for Marker has to pass over a component that does not match.
    a.addComponent<Other>();
    SpecialMarker& special = a.addComponent<SpecialMarker>();
    GameObject& b = e.activeScene().createObject("B");
    Marker& plain = b.addComponent<Marker>();
    TappableMarker& tappable = b.addComponent<TappableMarker>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a.getComponent<Marker>(), &special);  // through its base
        EXPECT_EQ(a.getComponent<SpecialMarker>(), &special);
        EXPECT_EQ(b.getComponent<SpecialMarker>(), nullptr);  // a base is not its derived class
        EXPECT_EQ(b.getComponent<Marker>(), &plain);
        // Results come in the order the components were added, with exact and derived types mixed.
        EXPECT_EQ(b.getComponents<Marker>(), (std::vector<Marker*>{&plain, &tappable}));
        EXPECT_EQ(a.getComponents<Component>().size(), 2u);
        // Tappable is unrelated to Component, so the result must point to the Tappable part, just
        // as dynamic_cast gives it.
        EXPECT_EQ(b.getComponent<Tappable>(), dynamic_cast<Tappable*>(&tappable));
        EXPECT_EQ(a.getComponent<Tappable>(), nullptr);
        EXPECT_EQ(static_cast<const Component&>(special).as<Other>(), nullptr);
    }
    // Compares raw addresses to prove that the two differ; if they were equal, the checks above
    // would pass even without any pointer adjustment.
    EXPECT_NE(static_cast<void*>(b.getComponent<Tappable>()), static_cast<void*>(&tappable));
}

TEST(GameObjectTest, LookupsFindDisabledComponentsAndFollowChangesDuringAFrame) {
    // Changes its own object's component list from inside update, then records what lookups see
    // within the same frame.
    struct Changer : Component {
        int frame = 0;
        Marker* addedSeen = nullptr;
        Marker* doomedSeen = nullptr;
        void update() override {
            // Acts on the second update only, so a whole frame has passed with the list unchanged,
            // and later frames do not repeat the change.
            if (++frame != 2) return;
            GameObject& o = gameObject();
            engine().destroy(*o.getComponent<Marker>());
            doomedSeen = o.getComponent<Marker>();  // still there until the frame ends
            o.addComponent<SpecialMarker>().id = 7;
            // The newest component is last in the list, so back() is the one just added, which
            // shows that additions are visible at once.
            addedSeen = o.getComponents<Marker>().back();
        }
    };
    Engine e;
    GameObject& o = e.activeScene().createObject("O");
    Marker& first = o.addComponent<Marker>();
    Changer& changer = o.addComponent<Changer>();
    // Disabling affects whether a component is enabled, not whether it is found; the predicate
    // below has to ask for enabled() itself.
    first.setEnabled(false);
    EXPECT_EQ(o.getComponent<Marker>(), &first);  // disabled components are still found
    EXPECT_FALSE(o.anyComponent<Marker>([](const Marker& m) { return m.enabled(); }));

    // Stops after the step with the second update, whose end removes the destroyed marker. The
    // bound of five keeps the test from hanging if update never runs.
    for (int i = 0; i < 5 && changer.frame < 2; ++i) e.step();
    // Compared by address only: the marker has been destroyed by now and must not be read.
    EXPECT_EQ(changer.doomedSeen, &first);
    ASSERT_NE(changer.addedSeen, nullptr);
    EXPECT_EQ(changer.addedSeen->id, 7);
    ASSERT_NE(o.getComponent<Marker>(), nullptr);
    EXPECT_EQ(o.getComponent<Marker>()->id, 7);  // the destroyed one is gone after the frame
    EXPECT_EQ(o.getComponents<Marker>().size(), 1u);
    // The disabled marker is gone and its replacement is enabled, so the same question now gets
    // the opposite answer.
    EXPECT_TRUE(o.anyComponent<Marker>([](const Marker& m) { return m.enabled(); }));
}

}  // namespace
}  // namespace engine
