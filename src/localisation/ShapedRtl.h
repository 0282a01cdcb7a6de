#pragma once
// ShapedRtl: the catalogue's right-to-left conversion done by the engine's shaper (contextual
// digits, right-to-left paragraphs).

#include <string>
#include <string_view>

#include "localisation/RtlConverter.h"
#include "platform/ui/RtlShaper.h"

namespace faunix {

class ShapedRtl final : public RtlConverter {
public:
    // The shaper is an engine service, so it outlives every scene and its components.
    explicit ShapedRtl(engine::RtlShaper& service) : shaper(service) {}
    std::string convert(std::string_view text) const override { return shaper.convert(text); }
    // Measured with the font the renderer draws these scripts in.
    std::string convertToWidth(std::string_view text, float width, int fontSize) const override {
        return shaper.convertWithWordWrap(text, width, engine::TextStyle{"DejaVuSans", fontSize});
    }

private:
    engine::RtlShaper& shaper;  // measuring fills its caches
};

}  // namespace faunix
