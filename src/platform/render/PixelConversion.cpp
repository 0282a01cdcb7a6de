#include "platform/render/PixelConversion.h"

#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ENGINE_PIXELS_SSSE3 1
#endif

namespace engine {

namespace {

// Pixels [from, width) of one row, one at a time.
void rowTail(const std::uint8_t* s, std::uint8_t* d, int from, int width) {
    for (int x = from; x < width; ++x) {
        d[4 * x] = s[3 * x];
        d[4 * x + 1] = s[3 * x + 1];
        d[4 * x + 2] = s[3 * x + 2];
        d[4 * x + 3] = 255;
    }
}

// Four pixels at a time from three 32-bit words (little-endian).
int rowWords(const std::uint8_t* s, std::uint8_t* d, int width) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        std::uint32_t a = 0, b = 0, c = 0;
        std::memcpy(&a, s + 3 * x, 4);
        std::memcpy(&b, s + 3 * x + 4, 4);
        std::memcpy(&c, s + 3 * x + 8, 4);
        const std::uint32_t words[4] = {a | 0xFF000000u, (a >> 24) | (b << 8) | 0xFF000000u, (b >> 16) | (c << 16) | 0xFF000000u,
                                        (c >> 8) | 0xFF000000u};
        std::memcpy(d + 4 * x, words, sizeof words);
    }
    return x;
}

#ifdef ENGINE_PIXELS_SSSE3
// Four pixels per byte shuffle. A 16-byte load takes four bytes past the four pixels, so the
// last pixels of a row are left to the tail.
__attribute__((target("ssse3"))) int rowShuffled(const std::uint8_t* s, std::uint8_t* d, int width) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 6 <= width; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * x), _mm_or_si128(_mm_shuffle_epi8(v, spread), opaque));
    }
    return x;
}
#endif

bool littleEndian() {
    const std::uint32_t one = 1;
    std::uint8_t first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

}  // namespace

void rgbTopDownToRgbaBottomUp(const std::uint8_t* rgb, int width, int height, std::vector<std::uint8_t>& out) {
    if (width <= 0 || height <= 0) {
        out.clear();
        return;
    }
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
#ifdef ENGINE_PIXELS_SSSE3
    static const bool shuffle = __builtin_cpu_supports("ssse3");
#else
    constexpr bool shuffle = false;
#endif
    static const bool words = littleEndian();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* s = rgb + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 3;
        std::uint8_t* d = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        int done = 0;
#ifdef ENGINE_PIXELS_SSSE3
        if (shuffle) done = rowShuffled(s, d, width);
#endif
        if (!shuffle && words) done = rowWords(s, d, width);
        rowTail(s, d, done, width);
    }
}

}  // namespace engine
