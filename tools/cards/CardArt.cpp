#include "cards/CardArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace faunix::cards {
namespace {

// Our 5x7 capitals, one string per row from the top ('#' = ink).
struct Glyph {
    char c;
    std::array<const char*, 7> rows;
};

constexpr Glyph font[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
};

const Glyph* glyphFor(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : font)
        if (g.c == c) return &g;
    return nullptr;
}

using Rgb = std::array<float, 3>;

engine::Color color(const Rgb& rgb) { return {rgb[0], rgb[1], rgb[2], 1}; }

// A bright colour per letter, walking round the colour wheel.
Rgb hue(int index, float saturation, float value) {
    const float h = std::fmod(index * 0.381966f, 1.0f) * 6.0f;  // golden-ratio steps
    const float c = value * saturation, x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1)), m = value - c;
    Rgb rgb{};
    switch (static_cast<int>(h)) {
    case 0: rgb = {c, x, 0}; break;
    case 1: rgb = {x, c, 0}; break;
    case 2: rgb = {0, c, x}; break;
    case 3: rgb = {0, x, c}; break;
    case 4: rgb = {x, 0, c}; break;
    default: rgb = {c, 0, x}; break;
    }
    return {rgb[0] + m, rgb[1] + m, rgb[2] + m};
}

// Pixel coordinates here are from the top left (y down), as the card is drawn on paper.
void put(engine::Texture& t, int x, int y, const Rgb& rgb) { t.setPixelColor(x, t.height() - 1 - y, color(rgb)); }

void fillRect(engine::Texture& t, int x0, int y0, int w, int h, const Rgb& rgb) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) put(t, x, y, rgb);
}

void drawText(engine::Texture& t, std::string_view text, int centreX, int top, int scale, const Rgb& ink) {
    const int advance = 6 * scale;
    const int width = static_cast<int>(text.size()) * advance - scale;
    int x = centreX - width / 2;
    for (char c : text) {
        if (const Glyph* g = glyphFor(c)) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row][col] == '#') fillRect(t, x + col * scale, top + row * scale, scale, scale, ink);
        }
        x += advance;
    }
}

// The background pattern: one of four kinds, chosen by the letter, in the deck's style.
void drawPattern(engine::Texture& t, int index, Deck deck, const Rgb& base, const Rgb& accent) {
    const int size = t.width();
    const int kind = (index + (deck == Deck::Edu ? 2 : 0)) % 4;
    const int cell = deck == Deck::Edu ? 32 : 40;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bool on = false;
            switch (kind) {
            case 0: on = ((x + y) / (cell / 2)) % 2 == 0; break;                      // diagonal stripes
            case 1: {                                                                 // dots
                const int dx = x % cell - cell / 2, dy = y % cell - cell / 2;
                on = dx * dx + dy * dy < (cell * cell) / 10;
                break;
            }
            case 2: on = ((x / cell) + (y / cell)) % 2 == 0; break;                   // checks
            default:                                                                  // waves
                on = std::sin((x + 6.0 * std::sin(y * 0.15)) * 0.25 + index) > 0.3;
                break;
            }
            put(t, x, y, on ? accent : base);
        }
    }
}

std::string escapeXml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

const std::vector<Animal>& animals() {
    static const std::vector<Animal> list = {
        {'A', "Ant", "Ant"},           {'B', "Bear", "Bear"},           {'C', "Cow", "Cow"},
        {'D', "Dog", "Dog"},           {'E', "Elephant", "Elephant"},   {'F', "Frog", "Frog"},
        {'G', "Giraffe", "Giraffe"},   {'H', "Horse", "Horse"},         {'I', "Iguana", "Iguana"},
        {'J', "Jelly Fish", "JellyFish"}, {'K', "Kangaroo", "Kangaroo"}, {'L', "Lion", "Lion"},
        {'M', "Monkey", "Monkey"},     {'N', "Narwhal", "Narwhal"},     {'O', "Octopus", "Octopus"},
        {'P', "Pig", "Pig"},           {'Q', "Queen Bee", "QueenBee"},  {'R', "Rabbit", "Rabbit"},
        {'S', "Snake", "Snake"},       {'T', "Turtle", "Turtle"},       {'U', "Urial", "Urial"},
        {'V', "Vulture", "Vulture"},   {'W', "Whale", "Whale"},         {'X', "X-ray Fish", "XrayFish"},
        {'Y', "Yak", "Yak"},           {'Z', "Zebra", "Zebra"},
    };
    return list;
}

engine::Texture drawCard(const Animal& animal, Deck deck, int size) {
    engine::Texture t(size, size, animal.target);
    const int index = animal.letter - 'A';
    const Rgb base = hue(index, deck == Deck::Edu ? 0.35f : 0.55f, 0.95f);
    // A gentle contrast keeps the small JPEGs small; the letter and the name carry the ink.
    const Rgb accent = hue(index, deck == Deck::Edu ? 0.55f : 0.75f, deck == Deck::Edu ? 0.75f : 0.8f);
    const Rgb ink = {0.08f, 0.08f, 0.12f};
    const Rgb paper = {1, 1, 1};
    drawPattern(t, index, deck, base, accent);

    // A frame, a white panel with the big letter, and the name on a band below it.
    const int border = size / 32;
    fillRect(t, 0, 0, size, border, ink);
    fillRect(t, 0, size - border, size, border, ink);
    fillRect(t, 0, 0, border, size, ink);
    fillRect(t, size - border, 0, border, size, ink);
    const int letterScale = size / 20;
    const int panelW = 7 * letterScale, panelH = 9 * letterScale;
    fillRect(t, (size - panelW) / 2, size / 10, panelW, panelH, paper);
    drawText(t, std::string(1, animal.letter), size / 2, size / 10 + letterScale, letterScale, accent);
    const int nameScale = std::max(1, size / 85);
    const int bandTop = size / 10 + panelH + size / 16;
    fillRect(t, border * 2, bandTop, size - border * 4, 11 * nameScale, paper);
    drawText(t, animal.name, size / 2, bandTop + 2 * nameScale, nameScale, ink);
    if (deck == Deck::Edu) drawText(t, "EDU", size / 2, size - border - 9 * nameScale, nameScale, paper);
    return t;
}

std::uint64_t averageHash(const engine::Texture& picture) {
    std::array<double, 64> cells{};
    if (picture.width() < 8 || picture.height() < 8) return 0;
    for (int cy = 0; cy < 8; ++cy) {
        for (int cx = 0; cx < 8; ++cx) {
            const int x0 = cx * picture.width() / 8, x1 = (cx + 1) * picture.width() / 8;
            const int y0 = cy * picture.height() / 8, y1 = (cy + 1) * picture.height() / 8;
            double sum = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const engine::Color c = picture.pixelColor(x, picture.height() - 1 - y);  // from the top
                    sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
                }
            }
            cells[cy * 8 + cx] = sum / ((x1 - x0) * (y1 - y0));
        }
    }
    double mean = 0;
    for (double v : cells) mean += v / 64;
    std::uint64_t hash = 0;
    for (int i = 0; i < 64; ++i)
        if (cells[i] > mean) hash |= std::uint64_t{1} << (63 - i);
    return hash;
}

std::vector<std::uint8_t> greyPixels(const engine::Texture& picture) {
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const engine::Color c = picture.pixelColor(x, picture.height() - 1 - y);
            const float v = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width()) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
        }
    return grey;
}

engine::TargetModel cardModel(const std::string& target, const engine::Texture& shipped, std::uint32_t printedWidthTenthMm) {
    return engine::targetdb::build(target, shipped.width(), shipped.height(), greyPixels(shipped), printedWidthTenthMm,
                                   averageHash(shipped));
}

std::string writeXml(std::string_view datasetName, std::span<const engine::TargetModel> targets) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<FaunixDataset name=\"" + escapeXml(datasetName) + "\" version=\"1\">\n  <Tracking>\n";
    for (const engine::TargetModel& t : targets) {
        const double metres = t.printedWidthMetres();
        char size[64];
        std::snprintf(size, sizeof size, "%.3f %.3f", metres, metres * t.height / std::max(1, t.width));
        xml += "    <ImageTarget name=\"" + escapeXml(t.name) + "\" size=\"" + size + "\"/>\n";
    }
    xml += "  </Tracking>\n</FaunixDataset>\n";
    return xml;
}

}  // namespace faunix::cards
