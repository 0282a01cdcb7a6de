/*
 * Guards the food tables' index: slots 0 to 8 come back unchanged, while -1 or 9 throws, naming
 * the caller.
 */
#include "games/feeding/MainData.h"

namespace faunix {

ENGINE_NO_ACTIONS(MainData)
ENGINE_NO_ACTIONS(MainDataModuleJapan)

int checkedFoodSlot(int slot, const char* who) {
    if (slot < 0 || slot >= FeedingEnums::foodCount)
        throw engine::IndexOutOfRange(std::string(who) + ": food slot " + std::to_string(slot) + " is outside 0..8");
    return slot;
}

}  // namespace faunix
