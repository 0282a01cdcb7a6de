/*
 * Checks that a call is matched against the target's declared actions when it is added to a
 * button, before anything is pressed. A probe component offers two actions. The first test has
 * wrong names and arguments refused with exact messages, then presses the button to run two valid
 * calls; the second lets the same kind of error escape from a scene's builder and finds it in the
 * log.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace {

using namespace engine;

class CallProbe : public Component {
    ENGINE_COMPONENT(CallProbe)

public:
    int count = 0;
    void add(int n) { count += n; }
    void scale(float) {}
};

ENGINE_ACTIONS(CallProbe, add, scale)

TEST(ButtonCallTest, AddCallRefusesWhatTheTargetCannotRun) {
    Engine e;
    GameObject& object = e.activeScene().createObject("Play");
    CallProbe& probe = object.addComponent<CallProbe>();
    Button& button = object.addComponent<Button>();

    const struct {
        const char* action;
        ActionArg arg;
        const char* error;
    } refused[] = {
        {"fly", {}, "Button 'Play': CallProbe has no action 'fly'"},
        {"add", std::string("2"), "Button 'Play': CallProbe.add takes an int, not a string"},
        {"add", {}, "Button 'Play': CallProbe.add takes an int, not no argument"},
    };
    for (const auto& c : refused) {
        try {
            // Has to throw. Reaching the next line records a failure without ending the test, so
            // the remaining cases still run.
            button.addCall(probe, c.action, c.arg);
            ADD_FAILURE() << c.action << " was added";
        } catch (const ScriptError& error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
    }
    EXPECT_TRUE(button.calls.empty());

    button.addCall(probe, "add", 2);
    button.addCall(probe, "scale", 3);  // an int where a float is taken, as at press time
    ASSERT_TRUE(button.press());
    // Only add changes the count, so 2 means it ran once with its stored argument.
    EXPECT_EQ(probe.count, 2);
}

TEST(ButtonCallTest, ASceneThatWiresAnUnknownActionFailsItsBuild) {
    Engine e;
    e.scenes().add("Menu", [](Scene& scene) {
        GameObject& object = scene.createObject("Play");
        object.addComponent<Button>().addCall(object.addComponent<CallProbe>(), "launch");
    });
    e.scenes().loadScene("Menu");
    // The build error shows up in the log during this step and does not reach the test as an
    // exception.
    e.step();
    EXPECT_TRUE(e.log().contains("Building scene 'Menu' failed: Button 'Play': CallProbe has no action 'launch'"))
        << e.log().lines().size();
}

}  // namespace
