#pragma once
// RtlConverter: turns a text into its right-to-left display form (digits shaped after their
// surroundings, right-to-left base direction). The catalogue holds one; until a shaper is given
// it keeps texts as they are (PassThroughRtl).

#include <string>
#include <string_view>

namespace faunix {

class RtlConverter {
public:
    virtual ~RtlConverter() = default;
    virtual std::string convert(std::string_view text) const = 0;
};

// Leaves every text unchanged.
class PassThroughRtl final : public RtlConverter {
public:
    std::string convert(std::string_view text) const override { return std::string(text); }
};

}  // namespace faunix
