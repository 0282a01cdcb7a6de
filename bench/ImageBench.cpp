// Decoding a 1024×1024 picture from memory into a texture (the path every downloaded or copied
// picture takes), for a JPEG and a PNG of a smooth gradient with some detail.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Texture.h"

namespace {

constexpr int side = 1024;

engine::Texture picture() {
    engine::Texture texture(side, side, "bench");
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const auto r = static_cast<std::uint32_t>(x * 255 / side);
            const auto g = static_cast<std::uint32_t>(y * 255 / side);
            const auto b = static_cast<std::uint32_t>(((x / 16 + y / 16) % 2) * 200);
            texture.setPixel(x, y, r << 24 | g << 16 | b << 8 | 0xFF);
        }
    return texture;
}

void decode(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    for (auto _ : state) {
        std::shared_ptr<engine::Texture> decoded = engine::Texture::loadImage(bytes, "bench");
        if (!decoded) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * side * side * 4);
}

void BM_DecodeJpeg1024(benchmark::State& state) {
    static const std::vector<std::uint8_t> jpeg = picture().encodeJpg(90);
    decode(state, jpeg);
}
BENCHMARK(BM_DecodeJpeg1024)->Unit(benchmark::kMillisecond);

void BM_DecodePng1024(benchmark::State& state) {
    static const std::vector<std::uint8_t> png = picture().encodePng();
    decode(state, png);
}
BENCHMARK(BM_DecodePng1024)->Unit(benchmark::kMillisecond);

}  // namespace
