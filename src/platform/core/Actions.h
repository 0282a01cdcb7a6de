/*
 * Turns ordinary member functions into entries that are looked up by text and called through one
 * signature. ENGINE_ACTIONS expands a list of methods into makeAction calls, which read the
 * parameter type at compile time, record its ArgKind and wrap the method in a lambda taking a
 * Component and an ActionArg. At run time callAction compares the argument's kind with the
 * recorded one before it runs the lambda, because invokeWith relies on the variant already holding
 * a fitting value.
 */
#pragma once
// Public actions: the methods a class lets buttons, tests and scenarios call by name, with at most
// one argument (an int, a float, a string or an object).
//
// In the class:      ENGINE_COMPONENT(ARMenu)
// In its .cpp:       ENGINE_ACTIONS(ARMenu, openScene, openSceneObj, backExit)
//
// A table is made once per class on first use and never changes afterwards.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

// A forward declaration is enough here, as the templates only pass references and pointers to it
// on.
class GameObject;

// Adding a kind also means a case in argKindName and argKindOf, an alternative in ActionArg, and a
// branch in both invokeWith and kindOf.
enum class ArgKind { None, Int, Float, String, Object };
std::string_view argKindName(ArgKind kind);

using ActionArg = std::variant<std::monostate, int, float, std::string, Ref<GameObject>>;
ArgKind argKindOf(const ActionArg& arg);

// One callable method with its class erased, so that the actions of different classes share one
// type.
struct Action {
    std::string name;
    ArgKind kind = ArgKind::None;
    // Must be given an argument that fits kind: a wrong alternative makes std::get throw
    // std::bad_variant_access instead of giving a reason.
    std::function<void(Component&, const ActionArg&)> call;
};

class ActionTable {
public:
    // Gives a table with no name and no entries, in which every lookup fails.
    ActionTable() = default;
    ActionTable(std::string className, std::vector<Action> actions)
        : name(std::move(className)), entries(std::move(actions)) {}
    const std::string& className() const { return name; }
    // Compares names one by one, case included, and gives the first match or null. The pointer
    // leads into this table's own vector, so it lasts as long as the table; the tables the macros
    // make are static locals and stay until the program ends.
    const Action* find(std::string_view action) const;
    const std::vector<Action>& actions() const { return entries; }

private:
    std::string name;
    std::vector<Action> entries;
};

// The result of calling an action by name: empty when it ran (its own failure is logged by the
// engine's guard), else a readable reason ("ARMenu has no action 'x'", "... takes an int").
struct ActionCall {
    bool ran = false;
    std::string error;
};

// Calls `action` on `target` with `arg` (an int is accepted where a float is taken).
// Exceptions thrown by the action propagate to the caller.
ActionCall callAction(Component& target, std::string_view action, const ActionArg& arg);

// Why `action` with `arg` cannot be called on `target` (the reason callAction would give), or an
// empty string when it can.
std::string actionMismatch(const Component& target, std::string_view action, const ActionArg& arg);

namespace detail {

// Takes the value out of the variant in the type the method wants. A is deduced from the method
// pointer, and its const and reference are stripped first, so a const std::string& parameter goes
// the same way as a plain std::string. The last branch's condition depends on A, so it stops the
// build only when a method with another parameter type is really wrapped.
template <class C, class A>
void invokeWith(C& self, void (C::*method)(A), const ActionArg& arg) {
    using Plain = std::remove_cvref_t<A>;
    // With if constexpr the branches not taken are never instantiated; a plain if would have to
    // compile all of these calls for the one parameter type and could not.
    if constexpr (std::is_same_v<Plain, int>)
        (self.*method)(std::get<int>(arg));
    else if constexpr (std::is_same_v<Plain, float>)
        (self.*method)(std::holds_alternative<int>(arg) ? static_cast<float>(std::get<int>(arg))
                                                        : std::get<float>(arg));
    else if constexpr (std::is_same_v<Plain, std::string>)
        (self.*method)(std::get<std::string>(arg));
    else if constexpr (std::is_same_v<Plain, Ref<GameObject>>)
        (self.*method)(std::get<Ref<GameObject>>(arg));
    else if constexpr (std::is_same_v<Plain, GameObject*>)
        (self.*method)(std::get<Ref<GameObject>>(arg).get());
    else
        static_assert(sizeof(A) == 0, "an action takes an int, float, std::string or a GameObject");
}

// The kind a parameter type is listed under, with the same stripping as invokeWith. GameObject
// pointers and Refs both end up as Object. So would an unsupported type, but makeAction also
// instantiates invokeWith for it, and that refuses to compile.
template <class A>
constexpr ArgKind kindOf() {
    using Plain = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<Plain, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<Plain, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<Plain, std::string>)
        return ArgKind::String;
    else
        return ArgKind::Object;
}

// The overload for methods without a parameter; the lambda ignores the argument it is handed. Both
// overloads take only non-const methods that return void.
template <class C>
Action makeAction(std::string name, void (C::*method)()) {
    // The static_cast is unchecked and needs c to be a C. It holds in callAction because the table
    // comes from the target itself, through its own actions().
    return {std::move(name), ArgKind::None,
            [method](Component& c, const ActionArg&) { (static_cast<C&>(c).*method)(); }};
}

// The overload for methods with one parameter. The macro names C, and the compiler deduces A from
// the method pointer.
template <class C, class A>
Action makeAction(std::string name, void (C::*method)(A)) {
    return {std::move(name), kindOf<A>(),
            [method](Component& c, const ActionArg& arg) { invokeWith(static_cast<C&>(c), method, arg); }};
}

}  // namespace detail
}  // namespace engine

// ---- macros ------------------------------------------------------------------------------------

#define ENGINE_PP_EXPAND(x) x
// The end of the recursion: each ENGINE_PP_FE_n applies m to its first item and hands the rest to
// the step below, so the items keep their order. ENGINE_PP_EXPAND forces one more scan, which some
// preprocessors need to split __VA_ARGS__ into separate arguments.
#define ENGINE_PP_FE_1(m, c, x) m(c, x)
#define ENGINE_PP_FE_2(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_1(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_3(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_2(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_4(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_3(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_5(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_4(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_6(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_5(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_7(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_6(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_8(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_7(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_9(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_8(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_10(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_9(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_11(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_10(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_12(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_11(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_13(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_12(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_14(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_13(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_15(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_14(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_16(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_15(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_17(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_16(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_18(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_17(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_19(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_18(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_20(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_19(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_21(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_20(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_22(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_21(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_23(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_22(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_24(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_23(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_25(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_24(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_26(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_25(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_27(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_26(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_28(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_27(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_29(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_28(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_30(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_29(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_31(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_30(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_32(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_31(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_33(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_32(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_34(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_33(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_35(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_34(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_36(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_35(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_37(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_36(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_38(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_37(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_39(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_38(m, c, __VA_ARGS__))
#define ENGINE_PP_FE_40(m, c, x, ...) m(c, x) ENGINE_PP_EXPAND(ENGINE_PP_FE_39(m, c, __VA_ARGS__))
// Gives its 41st argument. The items given push the list of step names to the right, so the name
// that lands there is the one for their count.
#define ENGINE_PP_GET_FE(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                         _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38,  \
                         _39, _40, NAME, ...)                                                                       \
    NAME
// Works for 1 to 40 items. With three, they fill places 1 to 3, ENGINE_PP_FE_40 takes place 4, and
// ENGINE_PP_FE_3 falls on place 41. An empty list still counts as one empty item, which is why a
// class without actions needs its own macro. Going past 40 takes a new step, a new placeholder and
// a new name at the head of this list.
#define ENGINE_PP_FOR_EACH(m, c, ...)                                                                         \
    ENGINE_PP_EXPAND(ENGINE_PP_GET_FE(                                                                        \
        __VA_ARGS__, ENGINE_PP_FE_40, ENGINE_PP_FE_39, ENGINE_PP_FE_38, ENGINE_PP_FE_37, ENGINE_PP_FE_36,     \
        ENGINE_PP_FE_35, ENGINE_PP_FE_34, ENGINE_PP_FE_33, ENGINE_PP_FE_32, ENGINE_PP_FE_31, ENGINE_PP_FE_30, \
        ENGINE_PP_FE_29, ENGINE_PP_FE_28, ENGINE_PP_FE_27, ENGINE_PP_FE_26, ENGINE_PP_FE_25, ENGINE_PP_FE_24, \
        ENGINE_PP_FE_23, ENGINE_PP_FE_22, ENGINE_PP_FE_21, ENGINE_PP_FE_20, ENGINE_PP_FE_19, ENGINE_PP_FE_18, \
        ENGINE_PP_FE_17, ENGINE_PP_FE_16, ENGINE_PP_FE_15, ENGINE_PP_FE_14, ENGINE_PP_FE_13, ENGINE_PP_FE_12, \
        ENGINE_PP_FE_11, ENGINE_PP_FE_10, ENGINE_PP_FE_9, ENGINE_PP_FE_8, ENGINE_PP_FE_7, ENGINE_PP_FE_6,     \
        ENGINE_PP_FE_5, ENGINE_PP_FE_4, ENGINE_PP_FE_3, ENGINE_PP_FE_2, ENGINE_PP_FE_1)(m, c, __VA_ARGS__))

// In a component class body: declares the class name and its action table.
#define ENGINE_COMPONENT(Class)                                                     \
public:                                                                             \
    static const ::engine::ActionTable& actionTable();                              \
    std::string_view className() const override { return #Class; }                  \
    const ::engine::ActionTable& actions() const override { return actionTable(); } \
                                                                                    \
private:

// The trailing comma separates the entries of the braced list, where a comma after the last one is
// allowed. The expansion sits inside a member function of Class, so private methods can be listed
// too.
#define ENGINE_ACTION_ENTRY(Class, method) ::engine::detail::makeAction<Class>(#method, &Class::method),

// In the component's .cpp: the public actions of the class.
#define ENGINE_ACTIONS(Class, ...)                                                                               \
    const ::engine::ActionTable& Class::actionTable() {                                                          \
        static const ::engine::ActionTable table(#Class,                                                         \
                                                 {ENGINE_PP_FOR_EACH(ENGINE_ACTION_ENTRY, Class, __VA_ARGS__)}); \
        return table;                                                                                            \
    }

// A component class with no actions of its own still names itself with ENGINE_NO_ACTIONS(Class).
#define ENGINE_NO_ACTIONS(Class)                              \
    const ::engine::ActionTable& Class::actionTable() {       \
        static const ::engine::ActionTable table(#Class, {}); \
        return table;                                         \
    }
