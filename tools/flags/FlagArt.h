#pragma once
// Our language flags: small pictures drawn from simple shapes (stripes, discs, stars), one per
// language identifier, named identifier + "Flag"; "Flag" alone is the neutral picture used when no
// language is stored.

#include <string>
#include <string_view>

#include "platform/core/Texture.h"

namespace faunix::flags {

inline constexpr int width = 96;
inline constexpr int height = 64;

// The flag of a language ("" for the neutral one). Unknown identifiers get the neutral picture.
engine::Texture drawFlag(std::string_view language);

}  // namespace faunix::flags
