/*
 * Draws icons by name from a fixed table that pairs a name and a disc colour with a function
 * painting the white sign. drawIcon() finds the entry, paints the disc and then calls the sign
 * function over it, so a sign cuts holes by painting in the disc colour it is handed. The signs
 * use the same coordinates at every pixel size, with the disc centred on 50, 50 and y growing
 * downwards. iconNames() lists the same table, so a new entry reaches both functions.
 */
#include "icons/IconArt.h"

#include "cards/Painter.h"

namespace faunix::icons {
namespace {

using cards::Canvas;
using cards::Rgb;
using cards::rgb;

const Rgb white = rgb(0xFFFFFF);

struct Icon {
    const char* name;
    // Kept as a plain number; drawIcon() converts it once and uses the result for the disc and for
    // the sign's cut-outs.
    int disc;
    void (*sign)(Canvas&, Rgb disc);
};

// Later shapes cover earlier ones, so the lens is a ring: radius 11 in the disc colour, then
// radius 7 in white, leaves a band 4 units wide on the white body.
void camera(Canvas& c, Rgb disc) {
    c.rect(26, 38, 74, 70, white);
    c.rect(40, 31, 56, 40, white);
    c.circle(50, 54, 11, disc);
    c.circle(50, 54, 7, white);
}
void record(Canvas& c, Rgb) {
    c.circle(50, 50, 20, white);
    c.circle(50, 50, 14, rgb(0xE53935));
}
void stop(Canvas& c, Rgb) { c.rect(35, 35, 65, 65, white); }
void tools(Canvas& c, Rgb disc) {  // a spanner
    c.stroke(36, 64, 60, 40, 9, white);
    c.circle(63, 37, 11, white);
    c.circle(67, 33, 5, disc);
    c.circle(34, 66, 6, white);
}
void more(Canvas& c, Rgb) {
    for (float x : {32.f, 50.f, 68.f}) c.circle(x, 50, 6, white);
}
void feeding(Canvas& c, Rgb disc) {  // an apple
    c.circle(43, 56, 15, white);
    c.circle(57, 56, 15, white);
    c.circle(50, 44, 6, disc);
    c.stroke(50, 40, 53, 28, 3, white);
    c.ellipse(60, 31, 7, 3.5f, white, -.5f);
}
void quiz(Canvas& c, Rgb) {  // a question mark
    c.stroke(38, 38, 44, 30, 7, white);
    c.stroke(44, 30, 56, 30, 7, white);
    c.stroke(56, 30, 62, 38, 7, white);
    c.stroke(62, 38, 50, 50, 7, white);
    c.stroke(50, 50, 50, 58, 7, white);
    c.circle(50, 70, 4.5f, white);
}
void selfie(Canvas& c, Rgb disc) {  // a face
    c.circle(50, 50, 22, white);
    c.circle(42, 45, 3, disc);
    c.circle(58, 45, 3, disc);
    c.stroke(41, 57, 50, 62, 3, disc);
    c.stroke(50, 62, 59, 57, 3, disc);
}
// The inner square turns the first card into a frame 4 units wide; the second card must come last,
// because it covers the frame's upper right part.
void hollow(Canvas& c, Rgb disc) {  // stacked cards
    c.rect(30, 36, 62, 68, white);
    c.rect(34, 40, 58, 64, disc);
    c.rect(38, 30, 70, 62, white);
}
void stereo(Canvas& c, Rgb disc) {  // a viewer with two lenses
    c.rect(24, 38, 76, 64, white);
    c.circle(38, 51, 8, disc);
    c.circle(62, 51, 8, disc);
    c.triangle(44, 64, 56, 64, 50, 56, disc);
}
void language(Canvas& c, Rgb disc) {  // a globe
    c.circle(50, 50, 24, white);
    c.ellipse(50, 50, 10, 24, disc);
    c.ellipse(50, 50, 7, 21, white);
    c.rect(27, 48, 73, 52, disc);
}
void back(Canvas& c, Rgb) {
    c.stroke(34, 50, 68, 50, 8, white);
    c.stroke(34, 50, 48, 36, 8, white);
    c.stroke(34, 50, 48, 64, 8, white);
}
void sidebar(Canvas& c, Rgb) {
    for (float y : {36.f, 50.f, 64.f}) c.stroke(32, y, 68, y, 7, white);
}
void support(Canvas& c, Rgb disc) {  // a life ring
    c.circle(50, 50, 24, white);
    c.circle(50, 50, 12, disc);
    for (auto [x, y] : {std::pair{35.f, 35.f}, {65.f, 35.f}, {35.f, 65.f}, {65.f, 65.f}}) c.circle(x, y, 6, disc);
}
void close(Canvas& c, Rgb) {
    c.stroke(36, 36, 64, 64, 8, white);
    c.stroke(64, 36, 36, 64, 8, white);
}
void shop(Canvas& c, Rgb) {  // a cart
    c.stroke(26, 34, 34, 34, 5, white);
    c.stroke(34, 34, 40, 58, 5, white);
    c.rect(36, 40, 72, 58, white);
    c.circle(44, 66, 5, white);
    c.circle(66, 66, 5, white);
}
void check(Canvas& c, Rgb) {
    c.stroke(32, 52, 44, 64, 8, white);
    c.stroke(44, 64, 68, 36, 8, white);
}
// A ring 8 units wide loses its upper right quarter to the rectangle; the arrow head is painted
// after that cut, or the cut would remove most of it.
void restart(Canvas& c, Rgb disc) {
    c.circle(50, 50, 22, white);
    c.circle(50, 50, 14, disc);
    c.rect(50, 24, 76, 50, disc);
    c.triangle(48, 18, 48, 38, 62, 28, white);
}
void next(Canvas& c, Rgb) {  // a chevron to the right
    c.stroke(42, 32, 62, 50, 9, white);
    c.stroke(62, 50, 42, 68, 9, white);
}
void previous(Canvas& c, Rgb) {
    c.stroke(58, 32, 38, 50, 9, white);
    c.stroke(38, 50, 58, 68, 9, white);
}
void tap(Canvas& c, Rgb disc) {  // a touch and its ripple
    c.circle(50, 50, 24, white);
    c.circle(50, 50, 18, disc);
    c.circle(50, 50, 10, white);
}

void newcards(Canvas& c, Rgb disc) {  // a card with a plus
    c.rect(30, 26, 64, 74, white);
    c.stroke(47, 40, 47, 60, 6, disc);
    c.stroke(37, 50, 57, 50, 6, disc);
    c.circle(70, 30, 12, white);
    c.stroke(70, 23, 70, 37, 4, disc);
    c.stroke(63, 30, 77, 30, 4, disc);
}

// The order here is the order iconNames() returns.
const Icon icons[] = {
    {"camera", 0x1E88E5, camera},     {"record", 0x424242, record},   {"tools", 0x546E7A, tools},
    {"more", 0x546E7A, more},         {"feeding", 0x43A047, feeding}, {"quiz", 0x8E24AA, quiz},
    {"selfie", 0xFB8C00, selfie},     {"hollow", 0x00897B, hollow},   {"stereo", 0x3949AB, stereo},
    {"language", 0x039BE5, language}, {"back", 0x5C6BC0, back},       {"sidebar", 0x546E7A, sidebar},
    {"support", 0xE53935, support},   {"close", 0x757575, close},     {"shop", 0xF4511E, shop},
    {"check", 0x43A047, check},       {"restart", 0xFB8C00, restart}, {"next", 0x00897B, next},
    {"previous", 0x00897B, previous}, {"tap", 0xFB8C00, tap},         {"newcards", 0x6D4C41, newcards},
    {"stop", 0xE53935, stop},
};

}  // namespace

const std::vector<std::string>& iconNames() {
    // Built on the first call and kept, so the returned reference stays valid for the rest of the
    // run.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Icon& icon : icons) out.emplace_back(icon.name);
        return out;
    }();
    return names;
}

engine::Texture drawIcon(const std::string& name, int size) {
    for (const Icon& icon : icons) {
        if (name != icon.name) continue;
        Canvas canvas(size);
        const Rgb disc = rgb(icon.disc);
        canvas.circle(50, 50, 48, disc);
        icon.sign(canvas, disc);
        return canvas.take(name);
    }
    // No entry matched: the 0 x 0 picture still carries the requested name.
    return engine::Texture(0, 0, name);
}

}  // namespace faunix::icons
