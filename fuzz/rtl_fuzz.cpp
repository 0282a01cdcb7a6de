// Right-to-left shaping: conversion and word wrap of any text (the first byte picks the options).
#include "FuzzInput.h"
#include "platform/core/Engine.h"
#include "platform/ui/RtlShaper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Engine engine;
    static engine::RtlShaper& shaper = engine.service<engine::RtlShaper>();
    if (size == 0) return 0;
    // Bits 0-1 pick the number format, bit 2 left-to-right, bit 3 the wrap call and bits 4-7 its
    // width in steps of 40: 0x5D means format 1, left-to-right, wrapped at 5 * 40 = 200.
    const std::uint8_t options = data[0];
    const std::string_view text = faunix::fuzz::text(data + 1, size - 1);
    const auto numbers = static_cast<engine::NumberFormat>(options % 4);
    const bool leftToRight = (options & 4) != 0;
    (void)shaper.convert(text, numbers, leftToRight);
    if (options & 8)
        (void)shaper.convertWithWordWrap(text, static_cast<float>(options >> 4) * 40.0f, {}, numbers, leftToRight);
    return 0;
}
