// Event<Owner, Args...>: multicast listeners, owner-bound listeners, one-shots, and changes to the list
// while it is being raised.

#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"

namespace engine {
namespace {

class Listener : public Component {
    ENGINE_COMPONENT(Listener)
public:
    Ref<GameObject> missing;
};
ENGINE_NO_ACTIONS(Listener)

using Calls = std::vector<std::string>;

// The smallest owner of an event: only it raises (and clears) it, the tests listen from outside.
template <class... Args>
class TestOwner {
public:
    Event<TestOwner, Args...> event;
    void raise(Args... args) { event.raise(args...); }
    void clear() { event.clear(); }
};

// Listeners connect and disconnect; raising and clearing stay with the owner.
template <class E>
concept ListenerCanRaise = requires(E& event) {
    event.raise(1);
};
template <class E>
concept ListenerCanClear = requires(E& event) {
    event.clear();
};
template <class E>
concept ListenerCanConnect = requires(E& event, ListenerId id) {
    event.add([](int) {});
    event.remove(id);
};
static_assert(ListenerCanConnect<Event<TestOwner<int>, int>>);
static_assert(!ListenerCanRaise<Event<TestOwner<int>, int>>);
static_assert(!ListenerCanClear<Event<TestOwner<int>, int>>);

TEST(EventTest, AddRaiseRemove) {
    TestOwner<int, const std::string&> owner;
    auto& event = owner.event;
    Calls calls;
    const ListenerId a = event.add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    event.add([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    EXPECT_EQ(event.size(), 2u);
    owner.raise(1, "x");
    EXPECT_EQ(calls, (Calls{"a1x", "b1x"}));
    event.remove(a);
    event.remove(a);     // twice: nothing more
    event.remove(9999);  // unknown: nothing
    owner.raise(2, "y");
    EXPECT_EQ(calls, (Calls{"a1x", "b1x", "b2y"}));
    owner.clear();
    EXPECT_TRUE(event.empty());
    owner.raise(3, "z");
    EXPECT_EQ(calls.size(), 3u);
}

TEST(EventTest, OwnerBoundListenersGoWithTheirOwner) {
    Engine e;
    TestOwner<> owner;
    auto& event = owner.event;
    Calls calls;
    GameObject& o = e.activeScene().createObject("O");
    Listener& listener = o.addComponent<Listener>();
    event.add(listener, [&] { calls.push_back("component"); });
    event.add(o, [&] { calls.push_back("object"); });
    event.add([&] { calls.push_back("free"); });
    owner.raise();
    EXPECT_EQ(calls, (Calls{"component", "object", "free"}));

    o.destroy();
    owner.raise();  // destroyed later in the frame: still listening
    EXPECT_EQ(calls.size(), 6u);
    e.step();
    EXPECT_EQ(event.size(), 1u);
    calls.clear();
    owner.raise();
    EXPECT_EQ(calls, (Calls{"free"}));

    GameObject& p = e.activeScene().createObject("P");
    event.add(p, [&] { calls.push_back("p1"); });
    event.add(p, [&] { calls.push_back("p2"); });
    event.removeOwner(p);
    calls.clear();
    owner.raise();
    EXPECT_EQ(calls, (Calls{"free"}));
}

TEST(EventTest, OneShotListenersRunOnce) {
    Engine e;
    TestOwner<int> owner;
    auto& event = owner.event;
    std::vector<int> seen;
    event.addOnce([&](int n) { seen.push_back(n); });
    event.addOnce(e.activeScene().createObject("O"), [&](int n) { seen.push_back(100 + n); });
    // A one-shot that raises the event again is not called a second time.
    event.addOnce([&](int n) {
        seen.push_back(200 + n);
        if (n == 1) owner.raise(2);
    });
    owner.raise(1);
    owner.raise(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 101, 201}));
    EXPECT_TRUE(event.empty());
}

TEST(EventTest, ListenersChangingTheListWhileItIsRaised) {
    TestOwner<> owner;
    auto& event = owner.event;
    Calls calls;
    ListenerId self = 0, later = 0;
    self = event.add([&] {
        calls.push_back("self");
        event.remove(self);
    });
    event.add([&] {
        calls.push_back("remover");
        event.remove(later);
        event.add([&] { calls.push_back("added"); });
    });
    later = event.add([&] { calls.push_back("later"); });
    event.add([&] { calls.push_back("last"); });

    owner.raise();
    // Removed ones are skipped at once; added ones wait for the next raise.
    EXPECT_EQ(calls, (Calls{"self", "remover", "last"}));
    calls.clear();
    owner.raise();
    EXPECT_EQ(calls, (Calls{"remover", "last", "added"}));

    // Clearing from inside a raise stops the rest.
    TestOwner<> otherOwner;
    auto& other = otherOwner.event;
    calls.clear();
    other.add([&] {
        calls.push_back("clearer");
        otherOwner.clear();
    });
    other.add([&] { calls.push_back("after"); });
    otherOwner.raise();
    EXPECT_EQ(calls, (Calls{"clearer"}));
    EXPECT_TRUE(other.empty());
}

TEST(EventTest, ManyListenersAddedDuringARaiseStayValid) {
    // Growing the list by many entries inside a raise must not disturb the running loop.
    TestOwner<> owner;
    auto& event = owner.event;
    int calls = 0;
    event.add([&] {
        for (int i = 0; i < 1000; ++i) event.add([&] { ++calls; });
    });
    event.add([&] { ++calls; });
    owner.raise();
    EXPECT_EQ(calls, 1);
    calls = 0;
    owner.raise();
    EXPECT_EQ(calls, 1 + 1000);
}

TEST(EventTest, AFailingOwnedListenerIsLoggedInItsOwnersNameAndTheRestRun) {
    Engine e;
    GameObject& root = e.activeScene().createObject("Menu");
    Listener& listener = root.createChild("Item").addComponent<Listener>();
    TestOwner<> owner;
    auto& event = owner.event;
    Calls calls;
    event.add(listener, [&] { calls.push_back(listener.missing->name()); });
    event.add(root, [&] { throw IndexOutOfRange("index 3"); });
    event.add([&] { calls.push_back("next"); });
    EXPECT_NO_THROW(owner.raise());
    EXPECT_EQ(calls, (Calls{"next"}));
    EXPECT_TRUE(e.log().contains(
        "MissingReference in Listener.listener on 'Menu/Item': missing reference to engine::GameObject"));
    EXPECT_TRUE(e.log().contains("IndexOutOfRange in listener on 'Menu': index 3"));
}

TEST(EventTest, AFailingFreeListenerFailsTheRaiserAndTheEventStaysUsable) {
    TestOwner<> owner;
    auto& event = owner.event;
    Calls calls;
    const ListenerId once = event.addOnce([&] { calls.push_back("once"); });
    (void)once;
    event.add([&] { throw MissingReference("missing reference to Text"); });
    event.add([&] { calls.push_back("after"); });
    EXPECT_THROW(owner.raise(), MissingReference);
    EXPECT_EQ(calls, (Calls{"once"}));
    // The raise that threw left no listener list half-changed.
    EXPECT_EQ(event.size(), 2u);
    EXPECT_THROW(owner.raise(), MissingReference);
    EXPECT_EQ(calls, (Calls{"once"}));

    // Inside a component's hook the engine logs it in the raiser's name.
    struct Raiser : Component {
        Event<Raiser> ticked;
        void update() override { ticked.raise(); }
    };
    Engine e;
    e.activeScene().createObject("R").addComponent<Raiser>().ticked.add(
        [] { throw MissingReference("missing reference to Text"); });
    e.step();
    EXPECT_TRUE(e.log().containsPart("Raiser.update on 'R': missing reference to Text"));
}

}  // namespace
}  // namespace engine
