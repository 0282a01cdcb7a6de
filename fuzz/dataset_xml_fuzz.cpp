// The tracking dataset's XML description: the target names of any text.
#include "FuzzInput.h"
#include "platform/ar/ImageTargetTracker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::optional<engine::Dataset> dataset =
        engine::Dataset::fromXml("fuzz", faunix::fuzz::text(data, size), &error);
    if (!dataset) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const std::string& name : dataset->targetNames)
        if (name.empty() || !dataset->contains(name)) __builtin_trap();
    return 0;
}
