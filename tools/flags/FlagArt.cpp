/*
 * Draws small flag pictures from flat shapes, picked by language name. drawFlag makes the texture,
 * wraps it in a Canvas that refers to it, and paints directly or through a helper for the flag.
 * Shapes are opaque and drawn in order, so later ones cover earlier ones, and each flag starts by
 * filling the whole picture. Many coordinates are plain pixel numbers set about a centre of (48,
 * 32), so a change of width or height means moving them too.
 */
#include "flags/FlagArt.h"

#include <array>
#include <cmath>
#include <numbers>

namespace faunix::flags {

namespace {

// Colours are packed as 0xRRGGBBAA; the last byte FF makes them opaque.
constexpr std::uint32_t white = 0xFFFFFFFF, red = 0xD52B1EFF, blue = 0x0038A8FF, navy = 0x012169FF, green = 0x009246FF,
                        darkGreen = 0x006C35FF, yellow = 0xFFCE00FF, black = 0x000000FF, grey = 0xD8DDE3FF,
                        sea = 0x3A7BD5FF, starYellow = 0xFFDE00FF, chinaRed = 0xEE1C25FF, israelBlue = 0x0038B8FF,
                        iranGreen = 0x239F40FF, iranRed = 0xDA0000FF;

// Draws with y measured from the top, as the pictures are thought of.
struct Canvas {
    // Held by reference, so the texture must outlive the canvas.
    engine::Texture& t;
    // Textures store the bottom row first: in a picture 64 high, y = 0 goes to row 63.
    void dot(int x, int y, std::uint32_t c) { t.setPixel(x, t.height() - 1 - y, c); }
    // x1 and y1 are exclusive, so rectangles that share an edge value meet without overlap.
    void rect(int x0, int y0, int x1, int y1, std::uint32_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) dot(x, y, c);
    }
    // Tests the centre of every pixel in the picture, so a shape needs no bounding box and cannot
    // paint outside it. A pixel is either wholly coloured or left alone, which gives hard edges.
    template <class Inside>
    void shape(std::uint32_t c, Inside inside) {
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                if (inside(static_cast<float>(x) + .5f, static_cast<float>(y) + .5f)) dot(x, y, c);
    }
    void disc(float cx, float cy, float r, std::uint32_t c) {
        shape(c, [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
    }
    // Each band takes its share of the height. Both edges come from the running sum, so neighbours
    // meet exactly and rounding leaves no gap: shares 1, 1, 2, 1, 1 over 64 rows give edges at 0,
    // 10, 21, 42, 53 and 64. The shares must not add up to zero.
    void horizontal(std::initializer_list<std::pair<int, std::uint32_t>> bands) {
        int total = 0;
        for (auto [share, colour] : bands) total += share;
        int at = 0;
        for (auto [share, colour] : bands) {
            const int y0 = at * t.height() / total;
            at += share;
            rect(0, y0, t.width(), at * t.height() / total, colour);
        }
    }
    void vertical(std::initializer_list<std::uint32_t> bands) {
        int i = 0;
        const int n = static_cast<int>(bands.size());
        for (std::uint32_t colour : bands) {
            rect(i * t.width() / n, 0, (i + 1) * t.width() / n, t.height(), colour);
            ++i;
        }
    }
};

// A five-pointed star (even-odd test on its outline), one point up turned by `turn` radians.
bool inStar(float x, float y, float cx, float cy, float r, float turn = 0) {
    std::array<std::pair<float, float>, 10> p;
    for (int i = 0; i < 10; ++i) {
        const float a = -std::numbers::pi_v<float> / 2 + turn + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        // Even points are tips and odd ones notches. The ratio 0.382 lines up the edges of a
        // regular five-pointed star; r = 10 puts the notches 3.82 from the centre.
        const float radius = i % 2 == 0 ? r : r * 0.382f;
        p[static_cast<std::size_t>(i)] = {cx + radius * std::cos(a), cy + radius * std::sin(a)};
    }
    bool inside = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const auto [xi, yi] = p[i];
        const auto [xj, yj] = p[j];
        // Flips for each edge crossed to the right of the point. The first test passes only when
        // the edge's ends lie on different sides of y, so yj - yi is not zero in the division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

float distanceToSegment(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // Position of the nearest point along the line, 0 at a and 1 at b; clamping it makes points
    // beyond an end measure to that end. The ends must differ, or this divides by zero.
    float k = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
    k = std::fmax(0.f, std::fmin(1.f, k));
    return std::hypot(x - (ax + k * dx), y - (ay + k * dy));
}

void english(Canvas& c) {
    c.rect(0, 0, width, height, navy);
    const float w = width, h = height;
    // The distance is to the middle of a diagonal, so below 6 gives a white band 12 wide, and
    // below 2 leaves a red one 4 wide inside it. The upright cross comes last because it has to
    // cover both diagonals.
    c.shape(white, [=](float x, float y) {
        return distanceToSegment(x, y, 0, 0, w, h) < 6 || distanceToSegment(x, y, w, 0, 0, h) < 6;
    });
    c.shape(red, [=](float x, float y) {
        return distanceToSegment(x, y, 0, 0, w, h) < 2 || distanceToSegment(x, y, w, 0, 0, h) < 2;
    });
    c.rect(0, height / 2 - 10, width, height / 2 + 10, white);
    c.rect(width / 2 - 10, 0, width / 2 + 10, height, white);
    c.rect(0, height / 2 - 6, width, height / 2 + 6, red);
    c.rect(width / 2 - 6, 0, width / 2 + 6, height, red);
}

void korean(Canvas& c) {
    c.rect(0, 0, width, height, white);
    const float cx = width / 2.f, cy = height / 2.f, r = 16;
    // Two half discs split at cy, then two discs of half the radius turn the straight split into
    // an S: the red one on the left dips into the blue half, the blue one on the right rises into
    // the red.
    c.shape(0xCD2E3AFF, [=](float x, float y) { return std::hypot(x - cx, y - cy) <= r && y < cy; });
    c.shape(0x0047A0FF, [=](float x, float y) { return std::hypot(x - cx, y - cy) <= r && y >= cy; });
    c.disc(cx - r / 2, cy, r / 2, 0xCD2E3AFF);
    c.disc(cx + r / 2, cy, r / 2, 0x0047A0FF);
    // The four trigrams, as three short bars in each corner.
    for (auto [x0, y0] : std::array<std::pair<int, int>, 4>{{{8, 6}, {72, 6}, {8, 46}, {72, 46}}})
        for (int bar = 0; bar < 3; ++bar) c.rect(x0, y0 + bar * 4, x0 + 16, y0 + bar * 4 + 2, black);
}

void turkish(Canvas& c) {
    c.rect(0, 0, width, height, 0xE30A17FF);
    // The crescent is what the second disc leaves of the first: white spans x 20 to 52, the red
    // disc 27 to 53, so the white is 7 wide at the left and open at the right.
    c.disc(36, 32, 16, white);
    c.disc(40, 32, 13, 0xE30A17FF);
    // A quarter turn back points the first tip left, into the opening, at x = 60 - 8 = 52.
    c.shape(white, [](float x, float y) { return inStar(x, y, 60, 32, 8, -std::numbers::pi_v<float> / 2); });
}

void arabic(Canvas& c) {
    c.rect(0, 0, width, height, darkGreen);
    c.rect(20, 20, 76, 26, white);  // the line of the inscription
    c.rect(24, 40, 72, 43, white);  // the sword
    c.rect(66, 37, 69, 46, white);
}

void persian(Canvas& c) {
    c.horizontal({{1, iranGreen}, {1, white}, {1, iranRed}});
    // A ring 3 pixels thick, between radii 4 and 7; its rows 25 to 39 fit in the white band, which
    // covers 21 to 42 at a height of 64.
    c.shape(iranRed,
            [](float x, float y) { return std::hypot(x - 48, y - 32) <= 7 && std::hypot(x - 48, y - 32) >= 4; });
}

void hebrew(Canvas& c) {
    c.rect(0, 0, width, height, white);
    c.rect(0, 6, width, 14, israelBlue);
    c.rect(0, 50, width, 58, israelBlue);
    const float cx = 48, cy = 32, r = 12;
    // Corners lie 120 degrees apart, so k = 3 comes round to corner 0 and closes the triangle.
    auto corner = [=](int k, float turn) {
        const float a = turn + static_cast<float>(k * 2) * std::numbers::pi_v<float> / 3;
        return std::pair<float, float>{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
    c.shape(israelBlue, [&](float x, float y) {
        // One triangle points up and the other down; being within 1.3 of any of the six sides
        // draws lines about 2.6 wide.
        for (float turn : {-std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> / 2})
            for (int k = 0; k < 3; ++k) {
                auto [ax, ay] = corner(k, turn);
                auto [bx, by] = corner(k + 1, turn);
                if (distanceToSegment(x, y, ax, ay, bx, by) < 1.3f) return true;
            }
        return false;
    });
}

void chinese(Canvas& c) {
    c.rect(0, 0, width, height, chinaRed);
    c.shape(starYellow, [](float x, float y) { return inStar(x, y, 16, 16, 10); });
    for (const auto& star : std::array<std::pair<float, float>, 4>{{{32, 6}, {38, 12}, {38, 21}, {32, 27}}})
        c.shape(starYellow, [star](float x, float y) { return inStar(x, y, star.first, star.second, 3.5f, 0.6f); });
}

void neutral(Canvas& c) {
    c.rect(0, 0, width, height, grey);
    c.disc(48, 32, 22, sea);
    c.shape(0x5DB85CFF, [](float x, float y) {
        // The land patches reach 10 + 9 = 19 and 10 + 7 = 17 from the centre; the last test keeps
        // them within the sea's radius of 22 if they are moved.
        return (std::hypot(x - 40, y - 26) < 9 || std::hypot(x - 56, y - 38) < 7) && std::hypot(x - 48, y - 32) <= 22;
    });
}

}  // namespace

// Names are matched exactly, in lower case. Any other name, even an empty one, gets the neutral
// globe instead of an error, and the texture is still named after the text passed in.
engine::Texture drawFlag(std::string_view language) {
    engine::Texture texture(width, height, std::string(language) + "Flag");
    Canvas c{texture};
    if (language == "english")
        english(c);
    else if (language == "japanese") {
        c.rect(0, 0, width, height, white);
        c.disc(48, 32, 19, 0xBC002DFF);
    } else if (language == "korean")
        korean(c);
    else if (language == "turkish")
        turkish(c);
    else if (language == "arabic")
        arabic(c);
    else if (language == "persian")
        persian(c);
    else if (language == "hebrew")
        hebrew(c);
    else if (language == "thai")
        c.horizontal({{1, 0xA51931FF}, {1, white}, {2, 0x2D2A4AFF}, {1, white}, {1, 0xA51931FF}});
    else if (language == "spanish")
        c.horizontal({{1, 0xAA151BFF}, {2, 0xF1BF00FF}, {1, 0xAA151BFF}});
    else if (language == "french")
        c.vertical({0x0055A4FF, white, 0xEF4135FF});
    else if (language == "german")
        c.horizontal({{1, black}, {1, 0xDD0000FF}, {1, yellow}});
    else if (language == "chinese")
        chinese(c);
    else if (language == "bahasa")
        c.horizontal({{1, 0xCE1126FF}, {1, white}});
    else if (language == "italian")
        c.vertical({green, white, 0xCE2B37FF});
    else
        neutral(c);
    (void)red;
    (void)blue;
    return texture;
}

}  // namespace faunix::flags
