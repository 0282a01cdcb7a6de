// Public actions: the per-class registry, calling by name with each argument kind, and the errors
// for unknown actions and wrong arguments.

#include "platform/core/Actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {
namespace {

// A component whose actions leave a line in calls, so a test can compare which one ran and with
// what value. Between them they cover each argument kind used here; showPanel is the one that
// records nothing.
class Menu : public Component {
    ENGINE_COMPONENT(Menu)
public:
    std::vector<std::string> calls;
    // Left unset in these tests, so showPanel throws MissingReference when it follows it.
    Ref<GameObject> panel;

    void open() { calls.push_back("open"); }
    void select(int index) { calls.push_back("select " + std::to_string(index)); }
    // std::to_string prints six decimals, which is why 0.5 is expected as "volume 0.500000".
    void setVolume(float v) { calls.push_back("volume " + std::to_string(v)); }
    void openScene(std::string name) { calls.push_back("scene " + std::move(name)); }
    // The plain pointer here and the Ref in showRef are both listed as ArgKind::Object; either may
    // be empty and is then recorded as "none".
    void show(GameObject* o) { calls.push_back(std::string("show ") + (o ? o->name() : "none")); }
    void showRef(const Ref<GameObject>& o) { calls.push_back("showRef " + (o ? o->name() : std::string("none"))); }
    void showPanel() { panel->setActive(true); }
};
// The order matters: the table keeps it, and the first test compares the whole list.
ENGINE_ACTIONS(Menu, open, select, setVolume, openScene, show, showRef, showPanel)

class SubMenu : public Menu {
    ENGINE_COMPONENT(SubMenu)
public:
    void back() { calls.push_back("back"); }
};
ENGINE_ACTIONS(SubMenu, back)

class Plain : public Component {
    ENGINE_COMPONENT(Plain)
};
// A class without actions still gets a table, an empty one, so actions() can be called on it as
// well.
ENGINE_NO_ACTIONS(Plain)

class ActionsTest : public ::testing::Test {
protected:
    Engine e;
    // Built from e, as menu below is built from object, so these three members must stay in this
    // order.
    GameObject& object = e.activeScene().createObject("Canvas");
    Menu& menu = object.addComponent<Menu>();
};

TEST_F(ActionsTest, TheTableListsTheClassActionsWithTheirArgumentKinds) {
    const ActionTable& table = menu.actions();
    EXPECT_EQ(table.className(), "Menu");
    // The addresses are compared: the instance and the class hand out one and the same table, not
    // equal copies.
    EXPECT_EQ(&table, &Menu::actionTable());
    std::vector<std::pair<std::string, ArgKind>> listed;
    for (const Action& a : table.actions()) listed.emplace_back(a.name, a.kind);
    EXPECT_EQ(listed,
              (std::vector<std::pair<std::string, ArgKind>>{{"open", ArgKind::None},
                                                            {"select", ArgKind::Int},
                                                            {"setVolume", ArgKind::Float},
                                                            {"openScene", ArgKind::String},
                                                            {"show", ArgKind::Object},
                                                            {"showRef", ArgKind::Object},
                                                            {"showPanel", ArgKind::None}}));
    EXPECT_EQ(table.find("missing"), nullptr);
    EXPECT_TRUE(object.addComponent<Plain>().actions().actions().empty());
    EXPECT_EQ(object.getComponent<Plain>()->className(), "Plain");
}

TEST_F(ActionsTest, CallsWithEachArgumentKind) {
    GameObject& target = e.activeScene().createObject("Target");
    struct Case {
        const char* action;
        ActionArg arg;
        const char* expected;
    };
    // The C++ type of the value decides its kind: 3 is an int, 0.5f a float, and both a literal
    // and a std::string count as a string.
    const std::vector<Case> cases{
        {"open", {}, "open"},
        {"select", 3, "select 3"},
        {"setVolume", 0.5f, "volume 0.500000"},
        {"setVolume", 2, "volume 2.000000"},  // an int where a float is taken
        {"openScene", std::string("Quiz"), "scene Quiz"},
        {"openScene", "Map", "scene Map"},
        {"show", Ref<GameObject>(target), "show Target"},
        {"show", {}, "show none"},  // an object action with no argument gets none
        {"showRef", Ref<GameObject>(target), "showRef Target"},
        {"showRef", Ref<GameObject>(), "showRef none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Cleared for each case, so a list of exactly one entry also proves that the action ran
        // only once.
        menu.calls.clear();
        const ActionCall result = callAction(menu, c.action, c.arg);
        EXPECT_TRUE(result.ran) << result.error;
        EXPECT_TRUE(result.error.empty());
        EXPECT_EQ(menu.calls, (std::vector<std::string>{c.expected}));
    }
}

TEST_F(ActionsTest, UnknownActionsAndWrongArgumentsAreRefusedWithoutACall) {
    struct Case {
        const char* action;
        ActionArg arg;
        const char* error;
    };
    // Conversion goes one way. An int is taken where a float is wanted, as shown above, but 1.5 is
    // not cut down to an int and the string "2" is not parsed. An empty Ref still counts as an
    // object, not as a missing argument.
    const std::vector<Case> cases{
        {"fly", {}, "Menu has no action 'fly'"},
        {"select", 1.5f, "Menu.select takes an int, not a float"},
        {"select", {}, "Menu.select takes an int, not no argument"},
        {"select", std::string("2"), "Menu.select takes an int, not a string"},
        {"open", 1, "Menu.open takes no argument, not an int"},
        {"openScene", 4, "Menu.openScene takes a string, not an int"},
        {"show", std::string("Target"), "Menu.show takes an object, not a string"},
        {"setVolume", Ref<GameObject>(), "Menu.setVolume takes a float, not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const ActionCall result = callAction(menu, c.action, c.arg);
        EXPECT_FALSE(result.ran);
        EXPECT_EQ(result.error, c.error);
    }
    // Checked once after the loop: had a single refused case reached its method, its line would be
    // here.
    EXPECT_TRUE(menu.calls.empty());
    // A refusal is told to the caller in the result and is not logged as an error.
    EXPECT_EQ(e.log().count(LogLevel::Error), 0u);
}

TEST_F(ActionsTest, ASubclassHasItsOwnTable) {
    // Added to the same object as menu, so both components exist side by side and the lookup has
    // to go by component, not by object.
    SubMenu& sub = object.addComponent<SubMenu>();
    EXPECT_EQ(sub.actions().className(), "SubMenu");
    EXPECT_TRUE(callAction(sub, "back", {}).ran);
    EXPECT_EQ(sub.calls, (std::vector<std::string>{"back"}));
    // The subclass's action is not added to the table of its base class.
    EXPECT_FALSE(callAction(menu, "back", {}).ran);
    // Through a base-class reference the object's own class still decides.
    Component& asComponent = sub;
    EXPECT_EQ(asComponent.className(), "SubMenu");
}

TEST_F(ActionsTest, AnActionThatFailsReachesTheCallerWhoLogsItInTheTargetsName) {
    // callAction hands the failure back; callers (buttons, the runner) report it for the target.
    EXPECT_THROW(callAction(menu, "showPanel", {}), MissingReference);
    // callAction logs nothing itself, so it is reportFailure that writes the message checked
    // below, with the class, the action and the object's name.
    try {
        callAction(menu, "showPanel", {});
    } catch (const std::exception& error) {
        e.reportFailure(menu, "showPanel", error);
    }
    EXPECT_TRUE(
        e.log().contains("MissingReference in Menu.showPanel on 'Canvas': missing reference to engine::GameObject"));
    // The guard does the same in one call.
    EXPECT_FALSE(e.guard(menu, "showPanel", [&] { callAction(menu, "showPanel", {}); }));
    // One error from reportFailure and one from guard; the call inside EXPECT_THROW added none.
    EXPECT_EQ(e.log().count(LogLevel::Error), 2u);
    EXPECT_TRUE(callAction(menu, "open", {}).ran);  // the component still works
}

}  // namespace
}  // namespace engine
