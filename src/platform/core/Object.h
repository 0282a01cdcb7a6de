#pragma once
// Object and Ref: the base of everything that lives in a scene, and the weak handle through which
// one scene thing refers to another.
//
//   Object         a GameObject or a Component; owned by its scene or its parent, never by a Ref.
//   Ref<T>         a weak handle; false once its target has been destroyed (a destroyed object
//                  "compares to null"). Dereferencing an empty Ref throws MissingReference, which
//                  the engine catches around every hook, routine step, delayed call, listener and
//                  action, so the failing handler stops there and everything else carries on.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

// Base of the errors a handler can fail with: the engine logs them and carries on.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reference that was never set, or whose target has been destroyed.
class MissingReference : public ScriptError {
public:
    using ScriptError::ScriptError;
};

// An index past the end of a list, a child index out of range.
class IndexOutOfRange : public ScriptError {
public:
    using ScriptError::ScriptError;
};

// Readable name of a C++ type ("ARMenu", "engine::Text").
std::string typeName(const std::type_info& type);

class Object;

// Shared between an object and every Ref to it; the object clears `target` as it dies.
struct ObjectHandle {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The handle every Ref to this object shares.
    const std::shared_ptr<ObjectHandle>& handle() const { return lifeHandle; }

private:
    std::shared_ptr<ObjectHandle> lifeHandle;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle(target ? static_cast<const Object*>(target)->handle() : nullptr) {}
    Ref(T& target) : handle(static_cast<const Object&>(target).handle()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : handle(other.rawHandle()) {}

    // The target, or nullptr once it is gone.
    T* get() const { return handle && handle->target ? static_cast<T*>(handle->target) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

    // Throws MissingReference when the target is gone or was never set.
    T* operator->() const { return &require(); }
    T& operator*() const { return require(); }
    T& require() const {
        T* p = get();
        if (!p) throw MissingReference("missing reference to " + typeName(typeid(T)));
        return *p;
    }

    void reset() { handle.reset(); }
    const std::shared_ptr<ObjectHandle>& rawHandle() const { return handle; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Ref;
    template <class To, class From>
    friend Ref<To> refCast(const Ref<From>&);

    std::shared_ptr<ObjectHandle> handle;
};

// The target of `ref`; when it was never set or is gone, throws MissingReference("WHAT is not set"),
// which the engine logs in the name of the handler that needed it.
template <class T>
T& required(const Ref<T>& ref, std::string_view what) {
    if (T* target = ref.get()) return *target;
    throw MissingReference(std::string(what) + " is not set");
}

// The target in slot `index` of a list a scene fills (a panel list): throws IndexOutOfRange
// ("LIST has no entry N") when the list is shorter, MissingReference ("LIST[N] is not set") when the
// entry is empty or gone.
template <class T>
T& requiredSlot(const std::vector<Ref<T>>& slots, std::size_t index, std::string_view list) {
    if (index >= slots.size()) throw IndexOutOfRange(std::string(list) + " has no entry " + std::to_string(index));
    return required(slots[index], std::string(list) + "[" + std::to_string(index) + "]");
}

// The target in slot `index` of a list a scene fills, or nullptr when the list is shorter or the
// entry is empty or gone.
template <class T>
T* slotIfSet(const std::vector<Ref<T>>& slots, std::size_t index) {
    return index < slots.size() ? slots[index].get() : nullptr;
}

// Puts `target` in slot `index` of a list a scene fills, growing the list to hold it.
template <class T>
void setSlot(std::vector<Ref<T>>& slots, std::size_t index, Ref<T> target) {
    if (slots.size() <= index) slots.resize(index + 1);
    slots[index] = std::move(target);
}

// A Ref to the same target seen as another type; empty when the target is not a To.
template <class To, class From>
Ref<To> refCast(const Ref<From>& from) {
    From* p = from.get();
    return Ref<To>(p ? dynamic_cast<To*>(p) : nullptr);
}

}  // namespace engine
