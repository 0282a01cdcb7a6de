/*
 * Reads pixels of the drawn screen and writes it out as a PNG. pixelText and pixelMatches go
 * through the local screen helper, which throws when nothing is drawn or the position lies
 * outside. scaledPixel repeats only the first check, as it computes a position and reads no pixel.
 * Both checks rest on drawing, which asks the graphics service that startDrawing starts.
 */
#include "app/RunnerDrawing.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/io/Files.h"
#include "platform/render/Graphics.h"

namespace faunix {

bool startDrawing(engine::Engine& engine, std::string& error) {
    return engine.service<engine::Graphics>().startHeadless(&error);
}

bool drawing(engine::Engine& engine) {
    const engine::Graphics* graphics = engine.findService<engine::Graphics>();
    return graphics && graphics->running();
}

namespace {

const engine::Texture& screen(engine::Engine& engine, int x, int y) {
    if (!drawing(engine)) throw std::runtime_error("pixels need a drawn frame: run with --render");
    const engine::Texture& pixels = engine.service<engine::Graphics>().screen();
    if (!pixels.contains(x, y))
        throw std::runtime_error("pixel " + std::to_string(x) + " " + std::to_string(y) + " is outside the " +
                                 std::to_string(pixels.width()) + "x" + std::to_string(pixels.height()) + " screen");
    return pixels;
}

}  // namespace

std::string pixelText(engine::Engine& engine, int x, int y) {
    // The packed value holds red in the top byte, then green and blue; the low byte is left out.
    // 0xFF800040 gives "255 128 0".
    const std::uint32_t p = screen(engine, x, y).pixel(x, y);
    return std::to_string(p >> 24) + " " + std::to_string((p >> 16) & 255) + " " + std::to_string((p >> 8) & 255);
}

std::pair<int, int> scaledPixel(engine::Engine& engine, int x, int y, int fromWidth, int fromHeight) {
    if (!drawing(engine)) throw std::runtime_error("pixels need a drawn frame: run with --render");
    const engine::Texture& pixels = engine.service<engine::Graphics>().screen();
    const auto scale = [](int at, int from, int to) {
        // Doubled units keep the pixel's centre, at + 0.5, a whole number. From 640 to 1920, x = 0
        // gives 1 * 1920 / 1280 = 1, the middle of the three pixels it covers. `from` must not be
        // zero.
        return static_cast<int>((2 * static_cast<long long>(at) + 1) * to / (2 * static_cast<long long>(from)));
    };
    return {scale(x, fromWidth, pixels.width()), scale(y, fromHeight, pixels.height())};
}

bool pixelMatches(engine::Engine& engine, int x, int y, int r, int g, int b, int tolerance, std::string& actual) {
    const std::uint32_t p = screen(engine, x, y).pixel(x, y);
    actual = pixelText(engine, x, y);
    // Without the casts to int the differences would be unsigned and wrap when the channel is
    // below the expected value.
    return std::abs(static_cast<int>(p >> 24) - r) <= tolerance &&
        std::abs(static_cast<int>((p >> 16) & 255) - g) <= tolerance &&
        std::abs(static_cast<int>((p >> 8) & 255) - b) <= tolerance;
}

void snapshot(engine::Engine& engine, const std::filesystem::path& file) {
    if (!drawing(engine)) return;
    const std::vector<std::uint8_t> png = engine.service<engine::Graphics>().screen().encodePng();
    std::string error;
    std::error_code ec;
    // A failure here is not thrown; it shows up as the failed write below.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (png.empty() || !engine::files::writeAtomic(file, png, &error))
        throw std::runtime_error("cannot write the snapshot " + file.string() + (error.empty() ? "" : ": " + error));
}

}  // namespace faunix
