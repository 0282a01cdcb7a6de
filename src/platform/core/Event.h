#pragma once
// Event<Owner, Args...>: a multicast listener list that only its owner can raise.
//
// Listeners connect and disconnect; raising belongs to the class named as Owner (its members,
// and lambdas written inside them), so a listener cannot fake what the owner reports:
//
//   class Button : public Component {
//   public:
//       Event<Button> onClick;          // anyone may add(...) / remove(...)
//       void press() { onClick.raise(); }
//   };
//
//   add(fn) / add(owner, fn)   returns an id for remove(id); a listener added with an owner is
//                              dropped by itself once the owner is destroyed, and its failures
//                              are logged in the owner's name (the raiser carries on).
//   addOnce(...)               a one-shot listener: removed just before it is called.
//   clear()                    (the owner only) drops every listener.
//   raise(args...)             (the owner only) calls the listeners present when the raise began,
//                              in the order they were added. Listeners may add or remove listeners
//                              (themselves included) while it runs: removed ones are not called,
//                              added ones wait for the next raise.
//
// A listener without an owner that throws ends the raise and the error reaches the raiser, whose
// own handler then fails (and is logged by the engine around it).

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string_view>

#include "platform/core/Object.h"

namespace engine {

using ListenerId = std::uint64_t;

// Logs a listener's failure in the name of its owner (a component or object of a running engine).
void reportListenerFailure(const Object& owner, const std::exception& error);

template <class Owner, class... Args>
class Event {
    friend Owner;

public:
    using Listener = std::function<void(Args...)>;

    ListenerId add(Listener fn) { return insert(nullptr, std::move(fn), false); }
    ListenerId add(const Object& owner, Listener fn) { return insert(owner.handle(), std::move(fn), false); }
    ListenerId addOnce(Listener fn) { return insert(nullptr, std::move(fn), true); }
    ListenerId addOnce(const Object& owner, Listener fn) { return insert(owner.handle(), std::move(fn), true); }

    void remove(ListenerId id) {
        for (auto& e : entries)
            if (e.id == id && !e.removed) {
                e.removed = true;
                dirty = true;
            }
        compactIfIdle();
    }
    // Removes every listener added with this owner.
    void removeOwner(const Object& owner) {
        for (auto& e : entries)
            if (e.owner == owner.handle()) {
                e.removed = true;
                dirty = true;
            }
        compactIfIdle();
    }

    // Live listeners (owners still alive).
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& e : entries)
            if (!e.removed && (!e.owner || e.owner->target)) ++n;
        return n;
    }
    bool empty() const { return size() == 0; }

private:
    // The owner's side: dropping every listener, and raising.
    void clear() {
        for (auto& e : entries) e.removed = true;
        dirty = true;
        compactIfIdle();
    }
    void raise(Args... args) {
        ++depth;
        struct DepthGuard {
            Event* event;
            ~DepthGuard() {
                --event->depth;
                event->compactIfIdle();
            }
        } guard{this};
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = entries[i];  // a deque keeps elements in place while listeners add more
            if (e.removed) continue;
            if (e.owner && !e.owner->target) {
                e.removed = true;
                dirty = true;
                continue;
            }
            if (e.once) {
                e.removed = true;
                dirty = true;
            }
            if (!e.owner) {
                e.fn(args...);
                continue;
            }
            try {
                e.fn(args...);
            } catch (const std::exception& error) {
                if (Object* owner = e.owner->target) reportListenerFailure(*owner, error);
            }
        }
    }

    struct Entry {
        ListenerId id;
        std::shared_ptr<ObjectHandle> owner;
        Listener fn;
        bool once;
        bool removed = false;
    };

    ListenerId insert(std::shared_ptr<ObjectHandle> owner, Listener fn, bool once) {
        const ListenerId id = ++lastId;
        entries.push_back(Entry{id, std::move(owner), std::move(fn), once});
        return id;
    }
    void compactIfIdle() {
        if (depth || !dirty) return;
        std::erase_if(entries, [](const Entry& e) { return e.removed; });
        dirty = false;
    }

    std::deque<Entry> entries;
    ListenerId lastId = 0;
    int depth = 0;
    bool dirty = false;
};

}  // namespace engine
