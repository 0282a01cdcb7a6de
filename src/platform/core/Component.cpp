/*
 * Passes a component's requests on to its engine and records which component classes derive from
 * which. Nearly everything goes through owner, so a component is usable only once a game object
 * owns it. Routines and delayed calls are handed to the scheduler together with this component,
 * which lets them be stopped by name or all at once.
 */
#include "platform/core/Component.h"

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace {

std::uint32_t nextComponentTypeId = 0;

}  // namespace

ComponentType::ComponentType() : number(nextComponentTypeId++) {}

bool ComponentType::learn(const ComponentType& base, bool (*probe)(const Component&), const Component& sample) const {
    const bool yes = probe(sample);
    // Grows only as far as the base's id: with base 7 and a table of 3 entries it becomes 8 long,
    // and the new entries in between stay Unknown, so those pairs are still probed when asked.
    if (relation.size() <= base.number) relation.resize(base.number + 1, Unknown);
    relation[base.number] = yes ? Yes : No;
    return yes;
}

Component::~Component() = default;

Transform& Component::transform() const { return owner->transform(); }
Engine& Component::engine() const { return owner->engine(); }
const std::string& Component::name() const { return owner->name(); }

void Component::setEnabled(bool value) {
    if (enabledFlag == value) return;
    enabledFlag = value;
    // Without an owner only the flag changes; a later sync reads it.
    if (owner) engine().syncComponent(*this);
}

bool Component::isActiveAndEnabled() const { return on; }

// The caller gets a view, so the text must live in the component and not in a local string.
std::string_view Component::className() const {
    // Only for classes without ENGINE_COMPONENT: the C++ type name, worked out once.
    if (fallbackName.empty()) fallbackName = typeName(typeid(*this));
    return fallbackName;
}

const ActionTable& Component::actions() const {
    static const ActionTable none;
    return none;
}

RoutineHandle Component::startRoutine(Routine routine, std::string name) {
    // The empty handle returned here has id 0 and tests as false.
    if (!owner->activeInHierarchy()) {
        log().error("Coroutine '" + name + "' couldn't be started because the game object '" + owner->name() +
                    "' is inactive!");
        return {};
    }
    return engine().scheduler().start(*this, std::move(routine), std::move(name));
}

void Component::stopRoutine(RoutineHandle handle) { engine().scheduler().stop(handle.id); }
void Component::stopRoutine(std::string_view name) { engine().scheduler().stop(*this, name); }
void Component::stopAllRoutines() { engine().scheduler().stopAll(*this); }
bool Component::isRunning(RoutineHandle handle) const { return engine().scheduler().isRunning(handle.id); }

void Component::invoke(std::string name, float delaySeconds, std::function<void()> call) {
    engine().scheduler().invoke(*this, std::move(name), delaySeconds, std::move(call));
}
void Component::cancelInvoke(std::string_view name) { engine().scheduler().cancelInvoke(*this, name); }
void Component::cancelInvoke() { engine().scheduler().cancelAllInvokes(*this); }
bool Component::isInvoking(std::string_view name) const { return engine().scheduler().isInvoking(*this, name); }
bool Component::isInvoking() const { return invokeCount > 0; }

Log& Component::log() const { return engine().log(); }
const Time& Component::time() const { return engine().time(); }
Input& Component::input() const { return engine().input(); }

}  // namespace engine
