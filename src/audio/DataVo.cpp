/*
 * Replaces a voice-over set with blank entries once the requested length is checked.
 */
#include "audio/DataVo.h"

#include <string>

#include "platform/core/Object.h"

namespace faunix {

ENGINE_ACTIONS(DataVo, InsertData_ThrdGrade, InsertData_PreeSchl)

namespace {

// Tested before the cast, which would turn -1 into a huge size. The throw comes before the
// assignment, so the old set survives.
std::size_t checkedLength(int length, const char* set) {
    if (length < 0)
        throw engine::IndexOutOfRange(std::string("a ") + set + " set cannot have " + std::to_string(length) +
                                      " entries");
    return static_cast<std::size_t>(length);
}

}  // namespace

void DataVo::InsertData_ThrdGrade(int LengthData) {
    // Length 0 gives a present but empty set, unlike an absent one.
    thrdGrade = std::vector<ThrdGrade>(checkedLength(LengthData, "3rdGrade"));
}

void DataVo::InsertData_PreeSchl(int LengthData) {
    preeSchl = std::vector<PreeSchl>(checkedLength(LengthData, "PRE-SCHOOL"));
}

}  // namespace faunix
