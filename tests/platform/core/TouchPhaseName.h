#pragma once
// A touch phase's name, for tests that print the fingers of a frame.

#include <string>

#include "platform/core/Input.h"

namespace engine {

inline std::string phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

}  // namespace engine
