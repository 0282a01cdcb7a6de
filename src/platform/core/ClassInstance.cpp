/*
 * Lists live class-wide slots so one call can reset them all.
 */
#include "platform/core/ClassInstance.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::vector<detail::ClassWideSlot*>& registry() {
    // Built on first use, so static slots can register whatever order their files initialise in.
    static std::vector<detail::ClassWideSlot*> slots;
    return slots;
}

}  // namespace

detail::ClassWideSlot::ClassWideSlot() { registry().push_back(this); }

detail::ClassWideSlot::~ClassWideSlot() { std::erase(registry(), this); }

void resetClassInstances() {
    for (detail::ClassWideSlot* slot : registry()) slot->resetToInitial();
}

}  // namespace engine
