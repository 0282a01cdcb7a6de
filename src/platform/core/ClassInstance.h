#pragma once
// Class-wide instances: the static slot through which a class lets others reach its live instance
// (ARMenu::curr, MainDataAnimal::current, ...), and the few class-wide values (PlayAudio::timeleft).
//
//   In the class:     static engine::ClassInstance<ARMenu> curr;
//   In its .cpp:      engine::ClassInstance<ARMenu> ARMenu::curr;
//   A value:          static engine::ClassValue<float> timeleft;   /   ... PlayAudio::timeleft{0};
//
// A ClassInstance is a Ref (empty once its target is destroyed) that registers itself when the
// program starts; a ClassValue remembers its first value. resetClassInstances() empties every
// ClassInstance and puts every ClassValue back to its first value: the engine calls it when it is
// torn down (the instances belong to the engine that made them), and the test suite after each
// test. Nothing else resets them by hand.

#include <utility>

#include "platform/core/Object.h"

namespace engine {

// Empties every registered class-wide instance and restores every class-wide value.
void resetClassInstances();

namespace detail {

// One registered holder (the registry is a plain list; holders live for the whole program).
class ClassWideSlot {
public:
    ClassWideSlot(const ClassWideSlot&) = delete;
    ClassWideSlot& operator=(const ClassWideSlot&) = delete;

protected:
    ClassWideSlot();
    ~ClassWideSlot();

private:
    friend void engine::resetClassInstances();
    virtual void resetToInitial() = 0;
};

}  // namespace detail

template <class T>
class ClassInstance : public Ref<T>, private detail::ClassWideSlot {
public:
    ClassInstance() = default;
    using Ref<T>::operator=;

private:
    void resetToInitial() override { this->reset(); }
};

template <class V>
class ClassValue : private detail::ClassWideSlot {
public:
    explicit ClassValue(V start = V{}) : value(start), initial(std::move(start)) {}

    operator const V&() const { return value; }
    const V& get() const { return value; }
    // The value to change in place (an element of a class-wide table).
    V& edit() { return value; }
    template <class U>
    ClassValue& operator=(U&& next) {
        value = std::forward<U>(next);
        return *this;
    }
    template <class U>
    ClassValue& operator+=(const U& amount) {
        value += amount;
        return *this;
    }
    template <class U>
    ClassValue& operator-=(const U& amount) {
        value -= amount;
        return *this;
    }

private:
    void resetToInitial() override { value = initial; }

    V value;
    V initial;
};

}  // namespace engine
