#pragma once
// Animator: a state machine over named animation states, driven by parameters.
//
// The machine is an AnimatorController value: parameters (bool, int, float, trigger), states
// (name, length in seconds, speed, looping) and transitions. A transition leaves one state, or any
// state (`from` empty), for another when all its conditions hold and, if it has an exit time, once
// the state's normalized time has reached it; a transition with an exit time and no conditions
// fires when the time is reached. Transitions are instant. The triggers a transition tests are
// used up when it fires. At most one transition fires per frame: any-state transitions first, then
// the current state's, each in the order they were added.
//
// The animator advances once per frame, after every update (engine time × speed), and then tests
// the transitions. States are named on the single layer "Base Layer": a state's full path is
// "Base Layer." + name, and stringToHash of either form identifies it.
//
//   engine::AnimatorController c;
//   c.addBool("openBar");
//   c.addState("closed");
//   c.addState("open", 0.5f, false);
//   c.addTransition("closed", "open").whenTrue("openBar");
//   c.addTransition("open", "closed").whenFalse("openBar");
//   animator.controller = c;

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If / IfNot test a bool (If also tests a trigger); the others compare an int or float parameter
// with the threshold.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // normalized time of the source state
    bool canTransitionToSelf = false;  // for any-state transitions

    AnimatorTransition& when(AnimatorConditionMode mode, std::string parameter, float threshold = 0);
    AnimatorTransition& whenTrue(std::string parameter) {
        return when(AnimatorConditionMode::If, std::move(parameter));
    }
    AnimatorTransition& whenFalse(std::string parameter) {
        return when(AnimatorConditionMode::IfNot, std::move(parameter));
    }
    AnimatorTransition& whenTrigger(std::string parameter) {
        return when(AnimatorConditionMode::If, std::move(parameter));
    }
    AnimatorTransition& whenGreater(std::string parameter, float v) {
        return when(AnimatorConditionMode::Greater, std::move(parameter), v);
    }
    AnimatorTransition& whenLess(std::string parameter, float v) {
        return when(AnimatorConditionMode::Less, std::move(parameter), v);
    }
    AnimatorTransition& whenEquals(std::string parameter, int v) {
        return when(AnimatorConditionMode::Equals, std::move(parameter), static_cast<float>(v));
    }
    AnimatorTransition& whenNotEqual(std::string parameter, int v) {
        return when(AnimatorConditionMode::NotEqual, std::move(parameter), static_cast<float>(v));
    }
    AnimatorTransition& afterExitTime(float normalizedTime);
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of one pass of its clip
    bool loop = true;
    float speed = 1;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state

    AnimatorController& addBool(std::string name, bool value = false);
    AnimatorController& addInteger(std::string name, int value = 0);
    AnimatorController& addFloat(std::string name, float value = 0);
    AnimatorController& addTrigger(std::string name);
    AnimatorController& addState(std::string name, float length = 1, bool loop = true, float speed = 1);
    // The returned reference is valid until the next transition is added.
    AnimatorTransition& addTransition(std::string from, std::string to);
    AnimatorTransition& addAnyStateTransition(std::string to);

    const AnimatorState* findState(std::string_view name) const;
};

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    float normalizedTime = 0;  // passes of the state so far (1.5 = half way through the second)
    float length = 0;
    float speed = 1;
    bool loop = true;
    std::string name;  // the short name, for logs and tests

    // True when `name` is this state's short name or full path ("Base Layer.idle").
    bool isName(std::string_view stateName) const;
};

class Animator : public Component {
    ENGINE_COMPONENT(Animator)

public:
    static constexpr const char* baseLayer = "Base Layer";

    AnimatorController controller;
    float speed = 1;
    // Keep parameters and state when the animator is switched off; otherwise it starts afresh
    // (default state, default parameter values) each time it is enabled again.
    bool keepStateOnDisable = false;

    static int stringToHash(std::string_view text);
    // stringToHash of the state's full path ("Base Layer." + name), without building the text.
    static int fullPathHash(std::string_view stateName);

    void setBool(std::string_view name, bool value);
    void setInteger(std::string_view name, int value);
    void setFloat(std::string_view name, float value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getBool(std::string_view name) const;
    // Whether a trigger is set and not yet used up.
    bool getTrigger(std::string_view name) const;
    int getInteger(std::string_view name) const;
    float getFloat(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // Jumps to a state by short name or full path (a missing state is logged and ignored).
    void play(std::string_view state, float normalizedTime = 0);
    // The state on layer 0 (the only layer).
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer = 0) const;
    AnimatorStateInfo currentState() const { return getCurrentAnimatorStateInfo(0); }
    // The full-path hash of the current state alone: the cheap per-frame snapshot (no copy of the
    // name).
    int currentStateHash() const;
    // The current state as drawing needs it each frame (the clip of that name, how far through
    // it, whether it loops), without copying the name.
    struct Playback {
        int stateHash = 0;
        float normalizedTime = 0;
        bool loop = true;
    };
    Playback playback() const;

    // Starts over from the controller: default state, default parameters. Call after replacing
    // `controller` once the animator has run.
    void rebind();
    // Advances by `seconds` of animation and applies at most one transition (the engine calls it
    // once a frame with the frame's time).
    void advance(float seconds);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct Value {
        std::string name;
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };

    void bindIfNeeded() const;
    Value* findParameter(std::string_view name, AnimatorParameterType type);
    const Value* findParameter(std::string_view name, AnimatorParameterType type) const;
    bool holds(const AnimatorCondition& condition) const;
    bool ready(const AnimatorTransition& transition) const;
    void enter(const AnimatorState& state, float normalizedTime);

    mutable bool bound = false;
    mutable std::vector<Value> values;
    mutable std::string stateName;
    mutable float stateTime = 0;  // normalized
    bool wasDisabled = false;
};

}  // namespace engine
