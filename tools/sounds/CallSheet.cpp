/*
 * Paints spectrogram tiles into a single texture. drawSheet sizes the picture, fills the
 * background, then takes each entry's corner from tilePlace and passes it to drawTile and
 * drawLabel. Places count rows from the picture's top while the texture counts them from the
 * bottom: put flips the row for tiles, and drawLabel does its own conversion because glyphs are
 * laid out upwards.
 */
#include "sounds/CallSheet.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/TextAtlas.h"
#include "platform/ui/TextLayout.h"
#include "sounds/CallEnvelopes.h"

namespace faunix::sounds {

namespace {

// The frequency limits serve both drawTile's rows and rowOfHz, so the grid lines stay on the
// frequencies they mark. The level limits are also the ends of heat's colour scale.
constexpr float lowHz = 60, highHz = 16000, tileSeconds = 3, lowDb = -100, highDb = -10;

// Black, purple, red-orange, orange, pale yellow.
engine::Color heat(float db) {
    constexpr std::array<std::array<float, 3>, 5> stops{
        {{0.f, 0.f, 0.02f}, {0.32f, 0.07f, 0.45f}, {0.78f, 0.2f, 0.38f}, {0.98f, 0.55f, 0.12f}, {0.99f, 0.98f, 0.75f}}};
    // Spreads the level over the four gaps between the five stops: -55 dB gives 0.5 * 4 = 2,
    // exactly the third stop. Levels outside the range take the end colours.
    const float x = std::clamp((db - lowDb) / (highDb - lowDb), 0.f, 1.f) * (stops.size() - 1);
    // At the top level x is 4, so i is held at 3 to keep stops[i + 1] inside the array; f is then
    // 1 and gives the last stop.
    const auto i = std::min(static_cast<std::size_t>(x), stops.size() - 2);
    const float f = x - static_cast<float>(i);
    auto mix = [&](int c) {
        return stops[i][static_cast<std::size_t>(c)] * (1 - f) + stops[i + 1][static_cast<std::size_t>(c)] * f;
    };
    return {mix(0), mix(1), mix(2), 1};
}

// Pixels from the picture's top-left corner (the texture keeps its bottom row first).
void put(engine::Texture& t, int x, int y, engine::Color c) { t.setPixelColor(x, t.height() - 1 - y, c); }

void drawTile(engine::Texture& sheet, const SheetEntry& entry, TilePlace at) {
    const Spectrogram s = spectrogram(entry.samples, entry.rate, 2048, 256);
    const float secondsPerColumn = tileSeconds / tileWidth;
    for (int x = 0; x < tileWidth; ++x) {
        // A column covers 3 / 330 s, about 9 ms, and takes the frames from firstFrame up to, but
        // not including, lastFrame. The tiny floor avoids a division by zero when the hop is 0.
        const int firstFrame =
            static_cast<int>(static_cast<float>(x) * secondsPerColumn / std::max(s.hopSeconds, 1e-6f));
        const int lastFrame =
            static_cast<int>(static_cast<float>(x + 1) * secondsPerColumn / std::max(s.hopSeconds, 1e-6f));
        for (int y = 0; y < tileHeight; ++y) {
            // The bins between this row's lower and upper edge on the mel scale.
            auto hzAt = [](float row) {
                return hzOfMel(melOfHz(lowHz) + (melOfHz(highHz) - melOfHz(lowHz)) * (tileHeight - row) / tileHeight);
            };
            const int fromBin = static_cast<int>(hzAt(static_cast<float>(y) + 1) / std::max(s.binHz, 1e-6f));
            // Low rows can be narrower than one bin, so at least one bin is read for each row;
            // otherwise they would stay black.
            const int toBin =
                std::max(fromBin + 1, static_cast<int>(hzAt(static_cast<float>(y)) / std::max(s.binHz, 1e-6f)));
            // Starting at the floor leaves columns past the call's last frame black. Elsewhere the
            // loudest bin wins rather than the mean, so a thin tone or short click stays visible.
            float db = lowDb;
            for (int f = firstFrame; f <= std::max(firstFrame, lastFrame - 1) && f < s.frames; ++f)
                for (int b = fromBin; b < toBin && b < s.bins; ++b) db = std::max(db, s.at(f, b));
            put(sheet, at.x + x, at.y + labelHeight + y, heat(db));
        }
    }
    // The grid is drawn after the spectrogram so that it lies on top, and on every second pixel so
    // that the sound shows through.
    const engine::Color grid{0.55f, 0.55f, 0.6f, 1};
    for (float second : {1.f, 2.f})
        for (int y = 0; y < tileHeight; y += 2)
            put(sheet, at.x + static_cast<int>(second / secondsPerColumn), at.y + labelHeight + y, grid);
    for (float hz : {500.f, 2000.f, 8000.f})
        for (int x = 0; x < tileWidth; x += 2) put(sheet, at.x + x, at.y + labelHeight + rowOfHz(hz), grid);
}

void drawLabel(engine::Texture& sheet, engine::TextAtlas& atlas, const std::string& text, TilePlace at) {
    std::vector<engine::GlyphQuad> quads;
    const engine::TextBox box{static_cast<float>(tileWidth), static_cast<float>(labelHeight), 18, 18};
    // If the layout fails, the tile simply keeps an empty label strip.
    if (!atlas.layout(text, "DejaVuSans", box, engine::TextAnchor::MiddleLeft, quads)) return;
    const int size = atlas.size();
    const std::vector<std::uint8_t>& coverage = atlas.pixels();
    const int bottom = sheet.height() - (at.y + labelHeight);  // the label box's bottom row, counted from below
    for (const engine::GlyphQuad& q : quads) {
        // Texture coordinates are fractions of the square atlas, so multiplying by its size gives
        // the glyph's first texel. The quad's own extent gives the number of pixels to copy, one
        // texel to one pixel.
        const int u = static_cast<int>(std::lround(q.u0 * static_cast<float>(size))),
                  v = static_cast<int>(std::lround(q.v0 * static_cast<float>(size)));
        const int w = static_cast<int>(std::lround(q.x1 - q.x0)), h = static_cast<int>(std::lround(q.y1 - q.y0));
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const float a = coverage[static_cast<std::size_t>(v + j) * static_cast<std::size_t>(size) +
                                         static_cast<std::size_t>(u + i)] /
                    255.f;
                if (a <= 0) continue;
                const int x = at.x + static_cast<int>(std::lround(q.x0)) + i,
                          y = bottom + static_cast<int>(std::lround(q.y0)) + j;
                // Blends towards white by the glyph's coverage: a background of 0.12 at half
                // coverage becomes 0.12 + 0.88 * 0.5 = 0.56.
                const engine::Color under = sheet.pixelColor(x, y);
                sheet.setPixelColor(
                    x, y, {under.r + (1 - under.r) * a, under.g + (1 - under.g) * a, under.b + (1 - under.b) * a, 1});
            }
    }
}

}  // namespace

// Index 7 with 6 columns is column 1 of row 1: x = 10 + 340 = 350 and y = 10 + 198 = 208. The
// column count must not be 0, which drawSheet ensures.
TilePlace tilePlace(int index, int columns) {
    return {tileMargin + (index % columns) * (tileWidth + tileMargin),
            tileMargin + (index / columns) * (labelHeight + tileHeight + tileMargin)};
}

int rowOfHz(float hz) {
    const float share = (melOfHz(hz) - melOfHz(lowHz)) / (melOfHz(highHz) - melOfHz(lowHz));
    // 16 kHz lands on row 0. 60 Hz would land on row 160, one past the tile, and is held at 159.
    return std::clamp(static_cast<int>(std::lround((1 - share) * tileHeight)), 0, tileHeight - 1);
}

engine::Texture drawSheet(const std::vector<SheetEntry>& entries, const engine::Fonts& fonts, int columns) {
    columns = std::max(1, columns);
    const int count = static_cast<int>(entries.size());
    // Rounds up, so 7 entries in 6 columns need 2 rows. An empty list still gets the space of one
    // tile, and a list shorter than a row narrows the picture.
    const int rows = std::max(1, (count + columns - 1) / columns);
    const int width = tileMargin + std::min(std::max(count, 1), columns) * (tileWidth + tileMargin);
    const int height = tileMargin + rows * (labelHeight + tileHeight + tileMargin);
    engine::Texture sheet(width, height, engine::TextureFormat::RGB24, "sheet");
    const engine::Color background{0.12f, 0.12f, 0.14f, 1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) sheet.setPixelColor(x, y, background);
    engine::TextLayout layout(fonts);
    engine::TextAtlas atlas(layout, 512);
    for (int i = 0; i < count; ++i) {
        const TilePlace at = tilePlace(i, columns);
        drawTile(sheet, entries[static_cast<std::size_t>(i)], at);
        drawLabel(sheet, atlas, entries[static_cast<std::size_t>(i)].label, at);
    }
    return sheet;
}

}  // namespace faunix::sounds
