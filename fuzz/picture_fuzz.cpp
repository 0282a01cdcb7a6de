// The picture decoders (PNG and JPEG), with limits small enough to keep each run quick.
#include "FuzzInput.h"
#include "platform/io/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::DecodedImage image;
    std::string error;
    const engine::ImageLimits limits{2048, 1u << 22};
    if (engine::decodeImage(faunix::fuzz::bytes(data, size), image, size % 2 == 0, &error, limits) &&
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        __builtin_trap();
    return 0;
}
