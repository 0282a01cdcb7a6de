/*
 * Draws the printed animal cards pixel by pixel and turns finished card pictures into tracking
 * data. drawCard paints background, frame, picture and letter box on a Canvas in units of a
 * hundredth of the card's side, takes the texture out of it, then negates the educational picture
 * and writes the text directly in pixels. The result depends only on the card, the deck and the
 * size, because the random detail is seeded from them. Later, cardModel reduces a card texture to
 * grey pixels and a brightness hash for the engine's model, and writeXml lists such models. Rows
 * count from the top throughout, so each pixel access flips y for the texture.
 */
#include "cards/CardArt.h"

#include <random>

#include "cards/AnimalArt.h"
#include "cards/Painter.h"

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

// Every row needs five characters, since drawText reads columns 0 to 4 without checking the
// length. A card name may use only the characters listed here; others come out as blanks.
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

// Lower case is folded to capitals first, so "Bear" is drawn as BEAR. The pointer refers to the
// static table and needs no freeing; nullptr means there is no glyph.
const Glyph* glyphFor(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : font)
        if (g.c == c) return &g;
    return nullptr;
}

using Ink = std::array<float, 3>;

engine::Color color(const Ink& rgb) { return {rgb[0], rgb[1], rgb[2], 1}; }

// A bright colour per letter, walking round the colour wheel.
Ink hue(int index, float saturation, float value) {
    // h lies on a wheel of six sectors: its whole part picks the sector, x is the channel that
    // rises or falls within it, and m lifts all three channels to reach the asked value. Index 1
    // with saturation 0.5 and value 1 gives h = 2.29, c = 0.5, x = 0.146 and m = 0.5, so the
    // colour is (0.5, 1, 0.646).
    const float h = std::fmod(static_cast<float>(index) * 0.381966f, 1.0f) * 6.0f;  // golden-ratio steps
    const float c = value * saturation, x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1)), m = value - c;
    Ink rgb{};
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
void put(engine::Texture& t, int x, int y, const Ink& rgb) { t.setPixelColor(x, t.height() - 1 - y, color(rgb)); }

// Takes a width and a height, unlike Canvas::rect, which is given two corners. A width or height
// of zero or less paints nothing.
void fillRect(engine::Texture& t, int x0, int y0, int w, int h, const Ink& rgb) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) put(t, x, y, rgb);
}

void drawText(engine::Texture& t, std::string_view text, int centreX, int top, int scale, const Ink& ink) {
    // A letter takes five columns and one empty column, and the gap after the last letter is
    // dropped so that the text centres exactly. Three letters at scale 2 are 3 * 12 - 2 = 34
    // pixels wide and start 17 left of the centre.
    const int advance = 6 * scale;
    const int width = static_cast<int>(text.size()) * advance - scale;
    int x = centreX - width / 2;
    for (char c : text) {
        if (const Glyph* g = glyphFor(c)) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[static_cast<std::size_t>(row)][col] == '#')
                        fillRect(t, x + col * scale, top + row * scale, scale, scale, ink);
        }
        // Advances even when no glyph was found, which keeps the width computed above right.
        x += advance;
    }
}

// One pass over the input, so the ampersands of inserted entities are not escaped again.
// Apostrophes stay as they are, which is enough because writeXml puts its attributes in double
// quotes.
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
        {'A', "Ant", "Ant"},
        {'B', "Bear", "Bear"},
        {'C', "Cow", "Cow"},
        {'D', "Dog", "Dog"},
        {'E', "Elephant", "Elephant"},
        {'F', "Frog", "Frog"},
        {'G', "Giraffe", "Giraffe"},
        {'H', "Horse", "Horse"},
        {'I', "Iguana", "Iguana"},
        {'J', "Jelly Fish", "JellyFish"},
        {'K', "Kangaroo", "Kangaroo"},
        {'L', "Lion", "Lion"},
        {'M', "Monkey", "Monkey"},
        {'N', "Narwhal", "Narwhal"},
        {'O', "Octopus", "Octopus"},
        {'P', "Pig", "Pig"},
        {'Q', "Queen Bee", "QueenBee"},
        {'R', "Rabbit", "Rabbit"},
        {'S', "Snake", "Snake"},
        {'T', "Turtle", "Turtle"},
        {'U', "Urial", "Urial"},
        {'V', "Vulture", "Vulture"},
        {'W', "Whale", "Whale"},
        {'X', "X-ray Fish", "XrayFish"},
        {'Y', "Yak", "Yak"},
        {'Z', "Zebra", "Zebra"},
    };
    return list;
}

const std::vector<Animal>& deckCards(Deck deck) {
    // Built once, on the first call for either deck, as a copy of the animals with the foods
    // behind them. Callers get a reference that stays valid until the program ends.
    static const std::vector<Animal> edu = [] {
        std::vector<Animal> list = animals();
        list.push_back({'B', "Banana", "Banana", 'b'});
        list.push_back({'C', "Carrot", "Carrot", 'c'});
        list.push_back({'G', "Grass", "Grass", 'g'});
        return list;
    }();
    return deck == Deck::Edu ? edu : animals();
}

engine::Texture drawCard(const Animal& animal, Deck deck, int size) {
    const char key = animal.pictureKey();
    // Capitals give 0 to 25 and lower-case keys start at 26, so the banana ('b') is 27 while the
    // bear ('B') is 1. Doubling the index and adding the deck gives each card its own number, and
    // the odd multiplier in the seed keeps those numbers distinct in 32 bits.
    const int index = key >= 'a' ? 26 + (key - 'a') : key - 'A';
    const bool edu = deck == Deck::Edu;
    Canvas canvas(size);

    // Dense detail that repeats nowhere: a few hundred small shapes of every brightness, placed by
    // a generator seeded with the card, so no two cards share a corner of their backgrounds.
    std::mt19937 random(static_cast<std::uint32_t>(index * 2 + (edu ? 1 : 0)) * 2654435761u + 17u);
    std::uniform_real_distribution<float> unit(0, 1);
    canvas.rect(0, 0, 100, 100, edu ? rgb(0xF2E6C9) : rgb(0x1F2A44));
    for (int k = 0; k < 900; ++k) {
        // The shapes share one random sequence, so adding, removing or moving a draw changes all
        // the detail after it and with it the card to be recognised.
        const float x = unit(random) * 100, y = unit(random) * 100, r = 0.6f + unit(random) * 2.6f;
        const float light = unit(random);
        const Ink h = hue(static_cast<int>(unit(random) * 26), 0.6f, 1);
        const Rgb c{h[0] * light, h[1] * light, h[2] * light};
        switch (static_cast<int>(unit(random) * 3)) {
            case 0: canvas.circle(x, y, r, c); break;
            case 1: canvas.triangle(x, y - r, x + r, y + r, x - r, y + r * unit(random), c); break;
            default: canvas.stroke(x, y, x + (unit(random) - .5f) * 6, y + (unit(random) - .5f) * 6, r * .6f, c); break;
        }
    }

    // The two decks differ in layout, not only in colour: the Faunix card has the picture at the
    // top right and the letter at the bottom left; the educational card mirrors the picture into
    // the bottom left (as a negative, below) and puts the letter at the top right.
    // Each card shifts its parts a little, so no two cards of a deck line up their edges.
    const float shift = static_cast<float>((index * 7) % 9) - 4, lift = static_cast<float>((index * 4) % 9) - 4;
    const float pictureX = (edu ? 6 : 34) + shift, pictureY = (edu ? 34 : 6) + lift;
    // The letter moves by the negated, swapped offsets of the picture. With both offsets between
    // -4 and 4, the gaps between box and picture are 4 + (shift + lift) across and 4 - (shift +
    // lift) down, or the reverse on the educational card. One of them is therefore at least 4, so
    // the box never touches the picture or its 1.5-unit frame, and everything stays on the card.
    // The Faunix cow (index 2) has shift 1 and lift 4: picture at (35, 10), letter at (2, 69).
    const float letterX = (edu ? 70 : 6) - lift, letterY = (edu ? 6 : 70) - shift;
    const Ink frame = hue(index * 3 + (edu ? 1 : 0), 0.5f, edu ? 0.3f : 0.95f),
              box = hue(index * 5 + 2, 0.6f, edu ? 0.35f : 1);
    // Painted as a full square before the picture, which then leaves only the border showing.
    canvas.rect(pictureX - 1.5f, pictureY - 1.5f, pictureX + 61.5f, pictureY + 61.5f, {frame[0], frame[1], frame[2]});
    canvas.setView(pictureX, pictureY, 60, edu);
    paintAnimal(canvas, key);
    // The letter box is placed in card units, so the picture's view must be undone first.
    canvas.resetView();
    canvas.rect(letterX, letterY, letterX + 24, letterY + 24, {box[0], box[1], box[2]});
    // Canvas painting ends here; the negative and the text work on the texture's pixels.
    engine::Texture t = canvas.take(animal.target);
    // Truncates to whole pixels: 24 units are 61 pixels on a 256-pixel card.
    const auto px = [&](float units) { return static_cast<int>(units * static_cast<float>(size) / 100); };
    if (edu) {
        // The educational deck shows its animal as a negative, so that the two cards of one
        // animal share no light-and-dark pattern a camera could match.
        for (int y = px(pictureY); y < px(pictureY + 60); ++y)
            for (int x = px(pictureX); x < px(pictureX + 60); ++x) {
                const engine::Color c = t.pixelColor(x, size - 1 - y);
                t.setPixelColor(x, size - 1 - y, {1 - c.r, 1 - c.g, 1 - c.b, 1});
            }
    }

    // The letter in its box and the name on a band, in pixels from the top left.
    const int letterScale = std::max(1, px(24) / 9);
    // The scale is a ninth of the box, leaving room around the seven rows. At 256 pixels it is 6,
    // so the letter is 42 pixels high in a box of 61, and its top lies 21 above the centre.
    drawText(t, std::string(1, animal.letter), px(letterX + 12), px(letterY + 12) - letterScale * 7 / 2, letterScale,
             edu ? Ink{1, 1, 1} : Ink{0.1f, 0.1f, 0.2f});
    // The name on a band beside the letter box: to its right on the Faunix card, to its left on
    // the educational one.
    const int nameScale = std::max(1, size / 128);
    const float bandLeft = edu ? 3 : letterX + 26, bandRight = edu ? letterX - 2 : 97;
    // Nine glyph pixels high: seven for the letters and one each above and below, which is why the
    // text starts one nameScale lower.
    const int bandY = px(letterY + 12) - 9 * nameScale / 2;
    fillRect(t, px(bandLeft), bandY, px(bandRight) - px(bandLeft), 9 * nameScale,
             edu ? hue(index, 0.7f, 0.25f) : hue(index, 0.15f, 1));
    // Nothing shortens a name that is too long. At 256 pixels the narrowest band is 156 pixels,
    // enough for 13 characters at scale 2; the longest names in the decks have 10.
    drawText(t, animal.name, (px(bandLeft) + px(bandRight)) / 2, bandY + nameScale, nameScale,
             edu ? Ink{1, 1, 1} : Ink{0.1f, 0.1f, 0.2f});
    return t;
}

std::uint64_t averageHash(const engine::Texture& picture) {
    std::array<double, 64> cells{};
    // A smaller picture would leave some cells without pixels and divide by zero below.
    if (picture.width() < 8 || picture.height() < 8) return 0;
    for (int cy = 0; cy < 8; ++cy) {
        for (int cx = 0; cx < 8; ++cx) {
            // Neighbouring cells share their computed edge, so each pixel counts once even when
            // the size is no multiple of 8. At 709 pixels the first cells are 88 and 89 wide, and
            // dividing by each cell's own area keeps them comparable.
            const int x0 = cx * picture.width() / 8, x1 = (cx + 1) * picture.width() / 8;
            const int y0 = cy * picture.height() / 8, y1 = (cy + 1) * picture.height() / 8;
            double sum = 0;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const engine::Color c = picture.pixelColor(x, picture.height() - 1 - y);  // from the top
                    sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
                }
            }
            cells[static_cast<std::size_t>(cy) * 8 + static_cast<std::size_t>(cx)] = sum / ((x1 - x0) * (y1 - y0));
        }
    }
    double mean = 0;
    for (double v : cells) mean += v / 64;
    std::uint64_t hash = 0;
    // The top left cell becomes the highest bit and the bottom right the lowest; a cell equal to
    // the mean gives 0. Changing this order would make new hashes incomparable with stored ones.
    for (int i = 0; i < 64; ++i)
        if (cells[static_cast<std::size_t>(i)] > mean) hash |= std::uint64_t{1} << (63 - i);
    return hash;
}

std::vector<std::uint8_t> greyPixels(const engine::Texture& picture) {
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(picture.width()) *
                                   static_cast<std::size_t>(picture.height()));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const engine::Color c = picture.pixelColor(x, picture.height() - 1 - y);
            // Rounded to the nearest step, so pure red gives 76, and clamped so that a sum
            // slightly outside 0 to 1 cannot wrap round in the byte.
            const float v = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width()) +
                 static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
        }
    return grey;
}

engine::TargetModel cardModel(const std::string& target, const engine::Texture& shipped,
                              std::uint32_t printedWidthTenthMm) {
    // Size, grey pixels and hash must all come from the same texture, so that the buffer holds
    // exactly width * height bytes.
    return engine::targetdb::build(target, shipped.width(), shipped.height(), greyPixels(shipped), printedWidthTenthMm,
                                   averageHash(shipped));
}

std::string writeXml(std::string_view datasetName, std::span<const engine::TargetModel> targets) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<FaunixDataset name=\"" + escapeXml(datasetName) + "\" version=\"1\">\n  <Tracking>\n";
    for (const engine::TargetModel& t : targets) {
        // The height follows from the printed width and the pixel proportions, so a square card
        // 0.06 metres wide is written as "0.060 0.060". Multiplying first keeps the division in
        // floating point, and the max avoids dividing by a zero width.
        const double metres = t.printedWidthMetres();
        char size[64];
        std::snprintf(size, sizeof size, "%.3f %.3f", metres, metres * t.height / std::max(1, t.width));
        xml += "    <ImageTarget name=\"" + escapeXml(t.name) + "\" size=\"" + size + "\"/>\n";
    }
    xml += "  </Tracking>\n</FaunixDataset>\n";
    return xml;
}

}  // namespace faunix::cards
