/*
 * Checks and runs actions by name. Both entry points look the name up in the target's own table
 * and compare the kind of argument given with the kind the action declares; callAction goes on
 * only when actionMismatch has found no reason against it.
 */
#include "platform/core/Actions.h"

#include "platform/core/GameObject.h"

namespace engine {

std::string_view argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "an object";
    }
    return "?";
}

// The case numbers are the positions of the alternatives in ActionArg, so reordering that variant
// means renumbering here; position 0, no argument, takes the default.
ArgKind argKindOf(const ActionArg& arg) {
    switch (arg.index()) {
        case 1: return ArgKind::Int;
        case 2: return ArgKind::Float;
        case 3: return ArgKind::String;
        case 4: return ArgKind::Object;
        default: return ArgKind::None;
    }
}

const Action* ActionTable::find(std::string_view action) const {
    for (const Action& a : entries)
        if (a.name == action) return &a;
    return nullptr;
}

std::string actionMismatch(const Component& target, std::string_view action, const ActionArg& arg) {
    const Action* found = target.actions().find(action);
    if (!found) return std::string(target.className()) + " has no action '" + std::string(action) + "'";
    const ArgKind given = argKindOf(arg);
    // An int 3 fits a float action, but a float 3.0 does not fit an int one.
    const bool fits = given == found->kind || (found->kind == ArgKind::Float && given == ArgKind::Int) ||
        (found->kind == ArgKind::Object && given == ArgKind::None);
    if (!fits)
        return std::string(target.className()) + "." + found->name + " takes " + std::string(argKindName(found->kind)) +
            ", not " + std::string(argKindName(given));
    return {};
}

ActionCall callAction(Component& target, std::string_view action, const ActionArg& arg) {
    if (std::string mismatch = actionMismatch(target, action, arg); !mismatch.empty())
        return {false, std::move(mismatch)};
    const Action* found = target.actions().find(action);
    const ArgKind given = argKindOf(arg);
    // Without the empty Ref, std::get in invokeWith would throw.
    if (found->kind == ArgKind::Object && given == ArgKind::None)
        found->call(target, ActionArg(Ref<GameObject>()));
    else
        found->call(target, arg);
    return {true, {}};
}

}  // namespace engine
