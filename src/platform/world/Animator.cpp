/*
 * Runs parameter-driven state machines over named states. Enabling an Animator registers it with a
 * driver service, which calls advance on it after the updates of each frame. The first use binds
 * it: parameter defaults are copied from the controller into the animator's own values and the
 * default state is chosen. Setters change those values; advance moves the normalized time, tests
 * the transitions and enters the next state. States are looked up in the controller by name each
 * time, while parameters stay as bound until rebind.
 */
#include "platform/world/Animator.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"

namespace engine {

ENGINE_NO_ACTIONS(Animator)

namespace {

// Advances every animator that is on, once a frame after the updates.
class AnimatorDriver : public EngineSystem {
public:
    explicit AnimatorDriver(Engine& owner) : engine(owner) {}

    void add(Animator& animator) {
        // A second entry for the same animator would advance it twice per frame.
        if (std::none_of(animators.begin(), animators.end(),
                         [&](const Ref<Animator>& r) { return r.get() == &animator; }))
            animators.emplace_back(animator);
    }
    void remove(Animator& animator) {
        // Entries whose animator no longer exists are swept out along the way.
        std::erase_if(animators, [&](const Ref<Animator>& r) { return !r || r.get() == &animator; });
    }

    void afterUpdate() override {
        const float dt = engine.time().deltaTime;
        // An animator added during the loop is not in the copy and first advances next frame; one
        // switched off meanwhile is skipped by the check below.
        now.assign(animators.begin(), animators.end());  // handlers may switch animators on or off
        for (const Ref<Animator>& ref : now) {
            Animator* animator = ref.get();
            if (!animator || !animator->isActiveAndEnabled()) continue;
            engine.guard(*animator, "update", [&] { animator->advance(dt); });
        }
        now.clear();
    }

private:
    Engine& engine;
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<Animator>> now;  // this frame's copy, kept so a frame allocates nothing
};

// "Base Layer.open" becomes "open"; a name without the prefix passes through. The result views the
// caller's text and must not outlive it.
std::string_view shortName(std::string_view state) {
    const std::string_view prefix = "Base Layer.";
    return state.starts_with(prefix) ? state.substr(prefix.size()) : state;
}

std::string_view typeWord(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

}  // namespace

// ---- controller --------------------------------------------------------------------------------

AnimatorTransition& AnimatorTransition::when(AnimatorConditionMode mode, std::string parameter, float threshold) {
    // Conditions add up: ready wants all of them to hold. For alternatives, add a second
    // transition.
    conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::afterExitTime(float normalizedTime) {
    // The time counts passes since the state was entered, not wrapped per loop: 0.5 is halfway
    // through the first, 2 the end of the second.
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

AnimatorController& AnimatorController::addBool(std::string n, bool value) {
    AnimatorParameter p{std::move(n), AnimatorParameterType::Bool};
    p.defaultBool = value;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::addInteger(std::string n, int value) {
    AnimatorParameter p{std::move(n), AnimatorParameterType::Int};
    p.defaultInt = value;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::addFloat(std::string n, float value) {
    AnimatorParameter p{std::move(n), AnimatorParameterType::Float};
    p.defaultFloat = value;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::addTrigger(std::string n) {
    parameters.push_back({std::move(n), AnimatorParameterType::Trigger});
    return *this;
}

AnimatorController& AnimatorController::addState(std::string n, float length, bool loop, float speed) {
    states.push_back({std::move(n), length, loop, speed});
    return *this;
}

AnimatorTransition& AnimatorController::addTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions.push_back(std::move(t));
    return transitions.back();
}

AnimatorTransition& AnimatorController::addAnyStateTransition(std::string to) {
    // The empty `from` is what advance recognises as any state.
    return addTransition({}, std::move(to));
}

// Returns the first match, as a pointer into `states` that adding a state can invalidate. The
// prefix is stripped from the search only, so states must be stored under their short names.
const AnimatorState* AnimatorController::findState(std::string_view n) const {
    const std::string_view wanted = shortName(n);
    for (const AnimatorState& s : states)
        if (s.name == wanted) return &s;
    return nullptr;
}

bool AnimatorStateInfo::isName(std::string_view stateName) const {
    const int hash = Animator::stringToHash(stateName);
    return hash == fullPathHash || hash == shortNameHash;
}

// ---- animator ----------------------------------------------------------------------------------

namespace {

// FNV-1a, 32 bits, continued from `h`; feeding a text in pieces gives the hash of the whole.
std::uint32_t fnv1a(std::uint32_t h, std::string_view text) {
    for (char c : text) {
        // Without the cast, a char above 127 could be sign-extended and the hash would differ
        // between platforms. The multiplication wraps at 32 bits, as FNV-1a intends.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

constexpr std::uint32_t fnvStart = 2166136261u;

}  // namespace

// The cast keeps the bits, so hashes may be negative; compare them only for equality.
int Animator::stringToHash(std::string_view text) { return static_cast<int>(fnv1a(fnvStart, text)); }

int Animator::fullPathHash(std::string_view stateName) {
    // Expects the short name: "open" gives stringToHash("Base Layer.open"), while a full path
    // would get the prefix twice.
    return static_cast<int>(fnv1a(fnv1a(fnv1a(fnvStart, baseLayer), "."), stateName));
}

int Animator::currentStateHash() const {
    bindIfNeeded();
    return fullPathHash(stateName);
}

Animator::Playback Animator::playback() const {
    bindIfNeeded();
    const AnimatorState* state = controller.findState(stateName);
    return {fullPathHash(stateName), stateTime, state ? state->loop : true};
}

// Const, with mutable fields, so that getters and setters work even before awake. Later calls
// return at once, which is why a replaced controller needs rebind.
void Animator::bindIfNeeded() const {
    if (bound) return;
    bound = true;
    values.clear();
    for (const AnimatorParameter& p : controller.parameters)
        values.push_back({p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    // If defaultState names no existing state, the name stays empty and advance does nothing until
    // play enters a state.
    const AnimatorState* first = controller.defaultState.empty()
        ? (controller.states.empty() ? nullptr : &controller.states.front())
        : controller.findState(controller.defaultState);
    stateName = first ? first->name : std::string();
    stateTime = 0;
}

void Animator::rebind() {
    bound = false;
    bindIfNeeded();
}

// The first parameter of that name decides. A missing name or another type logs a warning and
// returns null, which turns setters into no-ops and makes getters return false or 0.
const Animator::Value* Animator::findParameter(std::string_view n, AnimatorParameterType wanted) const {
    bindIfNeeded();
    for (const Value& v : values)
        if (v.name == n) {
            if (v.type == wanted) return &v;
            log().warning("Parameter '" + std::string(n) + "' is not of type " + std::string(typeWord(wanted)) +
                          " (on '" + gameObject().path() + "')");
            return nullptr;
        }
    log().warning("Parameter '" + std::string(n) + "' does not exist. (on '" + gameObject().path() + "')");
    return nullptr;
}

Animator::Value* Animator::findParameter(std::string_view n, AnimatorParameterType wanted) {
    // Casting const away is valid because this overload is only called on a non-const Animator.
    return const_cast<Value*>(std::as_const(*this).findParameter(n, wanted));
}

void Animator::setBool(std::string_view n, bool value) {
    if (Value* v = findParameter(n, AnimatorParameterType::Bool)) v->b = value;
}

void Animator::setInteger(std::string_view n, int value) {
    if (Value* v = findParameter(n, AnimatorParameterType::Int)) v->i = value;
}

void Animator::setFloat(std::string_view n, float value) {
    if (Value* v = findParameter(n, AnimatorParameterType::Float)) v->f = value;
}

void Animator::setTrigger(std::string_view n) {
    // Stays set until a transition that tests it fires, resetTrigger clears it or the animator is
    // rebound, so it can wait for a state that uses it.
    if (Value* v = findParameter(n, AnimatorParameterType::Trigger)) v->b = true;
}

void Animator::resetTrigger(std::string_view n) {
    if (Value* v = findParameter(n, AnimatorParameterType::Trigger)) v->b = false;
}

bool Animator::getBool(std::string_view n) const {
    const Value* v = findParameter(n, AnimatorParameterType::Bool);
    return v && v->b;
}

bool Animator::getTrigger(std::string_view n) const {
    const Value* v = findParameter(n, AnimatorParameterType::Trigger);
    return v && v->b;
}

int Animator::getInteger(std::string_view n) const {
    const Value* v = findParameter(n, AnimatorParameterType::Int);
    return v ? v->i : 0;
}

float Animator::getFloat(std::string_view n) const {
    const Value* v = findParameter(n, AnimatorParameterType::Float);
    return v ? v->f : 0.f;
}

bool Animator::hasParameter(std::string_view n) const {
    bindIfNeeded();
    return std::any_of(values.begin(), values.end(), [&](const Value& v) { return v.name == n; });
}

void Animator::play(std::string_view state, float normalizedTime) {
    bindIfNeeded();
    const AnimatorState* s = controller.findState(state);
    if (!s) {
        log().warning("Animator.play: state '" + std::string(state) + "' could not be found (on '" +
                      gameObject().path() + "')");
        return;
    }
    // Bypasses the transitions: no condition is tested and no trigger used up. Playing the current
    // state restarts it at the given time.
    enter(*s, normalizedTime);
}

void Animator::enter(const AnimatorState& state, float normalizedTime) {
    stateName = state.name;
    stateTime = normalizedTime;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int) const {
    bindIfNeeded();
    AnimatorStateInfo info;
    info.name = stateName;
    info.shortNameHash = stringToHash(stateName);
    info.fullPathHash = fullPathHash(stateName);
    info.normalizedTime = stateTime;
    // When the state is not in the controller, length stays 0 and speed and loop keep their
    // defaults.
    if (const AnimatorState* s = controller.findState(stateName)) {
        info.length = s->length;
        info.speed = s->speed;
        info.loop = s->loop;
    }
    return info;
}

// Reads `values` directly and logs nothing, so callers must have bound the animator; advance does
// so first.
bool Animator::holds(const AnimatorCondition& c) const {
    for (const Value& v : values) {
        if (v.name != c.parameter) continue;
        const float x = v.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                return (v.type == AnimatorParameterType::Bool || v.type == AnimatorParameterType::Trigger) && v.b;
            // False for a trigger, even an unset one.
            case AnimatorConditionMode::IfNot: return v.type == AnimatorParameterType::Bool && !v.b;
            case AnimatorConditionMode::Greater: return x > c.threshold;
            case AnimatorConditionMode::Less: return x < c.threshold;
            case AnimatorConditionMode::Equals:
                // Equals and NotEqual hold for Int parameters only; on a Float both are false. The
                // threshold is truncated, so 2.9 compares as 2.
                return v.type == AnimatorParameterType::Int && v.i == static_cast<int>(c.threshold);
            case AnimatorConditionMode::NotEqual:
                return v.type == AnimatorParameterType::Int && v.i != static_cast<int>(c.threshold);
        }
    }
    return false;  // unknown parameter
}

bool Animator::ready(const AnimatorTransition& t) const {
    if (t.conditions.empty() && !t.hasExitTime) return false;           // would fire every frame
    if (t.hasExitTime && stateTime + 1e-5f < t.exitTime) return false;  // frame-time rounding
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) { return holds(c); });
}

void Animator::advance(float seconds) {
    bindIfNeeded();
    const AnimatorState* current = controller.findState(stateName);
    // Without a current state, any-state transitions are not tested either.
    if (!current) return;
    // Seconds become passes: 0.1 s in a state of length 0.5 at normal speeds adds 0.2. The sum is
    // neither wrapped nor clamped, even when the state does not loop. A length of 0 freezes the
    // time, which also avoids dividing by zero.
    if (current->length > 0) stateTime += seconds * speed * current->speed / current->length;

    const AnimatorTransition* chosen = nullptr;
    // Pass 0 looks at any-state transitions, pass 1 at those leaving the current state; the first
    // that is ready ends the search.
    for (int pass = 0; pass < 2 && !chosen; ++pass)
        for (const AnimatorTransition& t : controller.transitions) {
            const bool anyState = t.from.empty();
            if (pass == 0 ? !anyState : (anyState || shortName(t.from) != stateName)) continue;
            // Otherwise a condition that stays true, such as a bool, would re-enter the same state
            // each frame and hold it at time 0.
            if (anyState && !t.canTransitionToSelf && shortName(t.to) == stateName) continue;
            // A transition to a missing state is passed over, leaving the later ones their chance.
            if (!controller.findState(t.to) || !ready(t)) continue;
            chosen = &t;
            break;
        }
    if (!chosen) return;
    // Only triggers named by the chosen transition are cleared; the others stay pending. This must
    // wait until the choice is made, since holds reads the same flags.
    for (const AnimatorCondition& c : chosen->conditions)
        for (Value& v : values)
            if (v.name == c.parameter && v.type == AnimatorParameterType::Trigger) v.b = false;
    // The lookup cannot fail, as the target was found during the search. Time beyond the exit
    // point is dropped: leaving at 1.2 with exit time 1 still starts the next state at 0.
    enter(*controller.findState(chosen->to), 0);
}

void Animator::awake() { bindIfNeeded(); }

void Animator::onEnable() {
    // The first enable does not rebind, so parameters set before it survive. keepStateOnDisable is
    // read here, so its value at re-enabling counts, not the one at switching off.
    if (wasDisabled && !keepStateOnDisable) rebind();
    wasDisabled = false;
    engine().service<AnimatorDriver>().add(*this);
}

void Animator::onDisable() {
    wasDisabled = true;
    if (auto* driver = engine().findService<AnimatorDriver>()) driver->remove(*this);
}

void Animator::onDestroy() {
    // Does nothing if onDisable has already removed the animator.
    if (auto* driver = engine().findService<AnimatorDriver>()) driver->remove(*this);
}

}  // namespace engine
