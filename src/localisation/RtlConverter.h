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
    // The same, broken into lines no wider than `width` when drawn at `fontSize` (both in the
    // label's units). A label must not break a converted text itself: its lines would come out in
    // reverse order. A converter that cannot measure keeps each paragraph on one line.
    virtual std::string convertToWidth(std::string_view text, float /*width*/, int /*fontSize*/) const {
        return convert(text);
    }
};

// Leaves every text unchanged.
class PassThroughRtl final : public RtlConverter {
public:
    std::string convert(std::string_view text) const override { return std::string(text); }
};

}  // namespace faunix
