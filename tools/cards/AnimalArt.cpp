#include "cards/AnimalArt.h"

#include <cmath>
#include <vector>

#include "cards/Painter.h"

namespace faunix::cards {
namespace {

const Rgb dark = rgb(0x2B2B33);
const Rgb white = rgb(0xFFFFFF);
const Rgb pink = rgb(0xF4A6B5);

// A four-legged animal standing on the ground, facing right.
struct Quadruped {
    // The colours have no defaults and come first, so a case can write Quadruped q{body, belly,
    // legs} and then change only the measures that differ. Keep them in front when adding fields.
    Rgb body, belly, legs;
    // bodyW and bodyH are half-axes of an ellipse centred at x = 49: the default 26 reaches from x
    // 23 to 75. Tails and patches in the cases are placed by hand against these edges.
    float bodyW = 26, bodyH = 14, legLength = 16, legWidth = 6;
    // Moving the head also moves the end of the neck, but not the eyes, ears and snouts, which the
    // cases give in absolute coordinates.
    float headX = 72, headY = 44, headR = 10;
    // The body's centre line. The feet end at bodyY + bodyH / 2 + legLength, by default 58 + 7 +
    // 16 = 81, so a thicker body also pushes the feet down unless legLength shrinks.
    float bodyY = 58;
};

// Paints legs, body, belly, neck and head in that order, so the body hides the tops of the legs
// and the head hides the end of the neck. It adds no face, ears or tail; the caller paints those
// afterwards, as anything drawn before could be covered.
void drawQuadruped(Canvas& c, const Quadruped& q) {
    const float legTop = q.bodyY + q.bodyH * .5f;
    for (float x : {32.f, 40.f, 58.f, 66.f}) c.stroke(x, legTop, x, legTop + q.legLength, q.legWidth, q.legs);
    c.ellipse(49, q.bodyY, q.bodyW, q.bodyH, q.body);
    // The belly's lower edge lies at .35 + .5 = .85 of bodyH below the centre, so a rim of the
    // body colour stays visible under it.
    c.ellipse(49, q.bodyY + q.bodyH * .35f, q.bodyW * .7f, q.bodyH * .5f, q.belly);
    c.stroke(62, q.bodyY - 4, q.headX - 2, q.headY + 4, q.headR * 1.2f, q.body);  // neck
    c.circle(q.headX, q.headY, q.headR, q.body);
}

void drawPicture(Canvas& c, char letter) {
    switch (letter) {
        case 'A': {  // ant: three dark segments, six thin legs, feelers
            c.backdrop(rgb(0xBDE6F7), rgb(0x8CC152), 62);
            for (float x : {34.f, 46.f, 56.f}) {
                c.stroke(x, 56, x - 8, 74, 2.5f, dark);
                c.stroke(x, 56, x + 8, 74, 2.5f, dark);
            }
            c.ellipse(30, 55, 14, 10, rgb(0x5A2E1F));
            c.ellipse(49, 55, 8, 6, rgb(0x6B3A26));
            c.circle(64, 50, 8, rgb(0x7A4530));
            c.stroke(66, 43, 72, 28, 2, dark);
            c.stroke(62, 43, 62, 27, 2, dark);
            c.eye(67, 49, 2.5f);
            break;
        }
        case 'B': {  // bear: big brown body, round ears, light snout
            c.backdrop(rgb(0xCFE8F3), rgb(0x6FA35A), 66);
            Quadruped q{rgb(0x7B4B2A), rgb(0x93623E), rgb(0x6A3F22)};
            q.bodyW = 28;
            q.bodyH = 17;
            q.legWidth = 9;
            q.legLength = 12;
            q.headR = 12;
            q.headY = 46;
            drawQuadruped(c, q);
            c.circle(66, 35, 4.5f, q.body);
            c.circle(79, 35, 4.5f, q.body);
            c.ellipse(81, 50, 6, 4.5f, rgb(0xC89B73));
            c.circle(85, 48, 2, dark);
            c.eye(74, 42, 2.5f);
            break;
        }
        case 'C': {  // cow: white with black patches, pink udder and snout, horns
            c.backdrop(rgb(0xBFE3F5), rgb(0x7DBE55), 64);
            Quadruped q{white, white, white};
            drawQuadruped(c, q);
            c.ellipse(40, 53, 8, 6, dark);
            c.ellipse(57, 62, 6, 5, dark);
            c.ellipse(49, 72, 5, 3, pink);
            c.ellipse(79, 48, 6, 5, pink);
            c.triangle(66, 36, 69, 28, 71, 35, rgb(0xE8D9B5));
            c.triangle(74, 35, 78, 28, 79, 37, rgb(0xE8D9B5));
            c.eye(73, 41, 2.5f);
            c.stroke(24, 55, 18, 70, 2, dark);  // tail
            break;
        }
        case 'D': {  // dog: tan, floppy ears, wagging tail
            c.backdrop(rgb(0xC7E7F8), rgb(0x86C160), 64);
            Quadruped q{rgb(0xD9A066), rgb(0xEFC593), rgb(0xC98E55)};
            q.bodyW = 22;
            q.bodyH = 11;
            drawQuadruped(c, q);
            c.ellipse(65, 46, 4, 9, rgb(0x8B5A2B), .3f);
            c.ellipse(81, 47, 6, 4, rgb(0xEFC593));
            c.circle(86, 45, 2, dark);
            c.stroke(28, 54, 18, 40, 3, q.body);
            c.eye(73, 40, 2.5f);
            break;
        }
        case 'E': {  // elephant: grey, big ear, long trunk, tusk
            c.backdrop(rgb(0xF6E3B4), rgb(0xD2B27A), 66);
            Quadruped q{rgb(0x9AA3AE), rgb(0xA9B1BB), rgb(0x8C95A0)};
            q.bodyW = 30;
            q.bodyH = 18;
            q.legWidth = 10;
            q.legLength = 12;
            q.headR = 13;
            q.headX = 74;
            q.headY = 46;
            drawQuadruped(c, q);
            c.ellipse(68, 48, 8, 12, rgb(0x848D98));
            c.stroke(84, 50, 88, 68, 6, q.body);
            c.stroke(88, 68, 92, 72, 5, q.body);
            c.stroke(80, 56, 86, 60, 2.5f, white);
            c.eye(77, 42, 2.5f);
            break;
        }
        case 'F': {  // frog: green, big eyes on top, folded legs, on a lily pad
            c.backdrop(rgb(0xBFE8E0), rgb(0x4A90B8), 60);
            c.ellipse(50, 74, 32, 8, rgb(0x3E8E41));
            c.ellipse(30, 64, 10, 6, rgb(0x4CAF50));
            c.ellipse(70, 64, 10, 6, rgb(0x4CAF50));
            c.ellipse(50, 58, 22, 14, rgb(0x66BB3A));
            c.ellipse(50, 63, 14, 7, rgb(0xC5E1A5));
            c.circle(39, 43, 7, rgb(0x66BB3A));
            c.circle(61, 43, 7, rgb(0x66BB3A));
            c.eye(39, 43, 4.5f);
            c.eye(61, 43, 4.5f);
            c.stroke(42, 54, 58, 54, 1.5f, dark);
            break;
        }
        case 'G': {  // giraffe: yellow with brown patches, very long neck, ossicones
            c.backdrop(rgb(0xFBE3A6), rgb(0xCDA866), 74);
            Quadruped q{rgb(0xF2C14E), rgb(0xF5CE6E), rgb(0xE3B040)};
            q.bodyY = 62;
            q.bodyW = 20;
            q.bodyH = 10;
            q.legLength = 18;
            q.headX = 76;
            q.headY = 16;
            q.headR = 7;
            const float legTop = q.bodyY + q.bodyH * .5f;
            for (float x : {36.f, 42.f, 56.f, 62.f}) c.stroke(x, legTop, x, legTop + q.legLength, 4, q.legs);
            c.ellipse(49, q.bodyY, q.bodyW, q.bodyH, q.body);
            c.stroke(62, 58, 74, 20, 9, q.body);
            c.ellipse(80, 18, 9, 5.5f, q.body);
            for (auto [x, y] : {std::pair{42.f, 60.f},
                                {52.f, 57.f},
                                {58.f, 64.f},
                                {45.f, 66.f},
                                {66.f, 46.f},
                                {70.f, 34.f},
                                {72.f, 26.f}})
                c.circle(x, y, 2.6f, rgb(0xA0522D));
            c.stroke(75, 11, 74, 6, 1.8f, rgb(0xA0522D));
            c.stroke(79, 11, 80, 6, 1.8f, rgb(0xA0522D));
            c.eye(80, 16, 2);
            break;
        }
        case 'H': {  // horse: chestnut, dark mane and tail, long face
            c.backdrop(rgb(0xC9E6F6), rgb(0x7FB85A), 64);
            Quadruped q{rgb(0xA0522D), rgb(0xB5673D), rgb(0x8B4513)};
            q.bodyW = 24;
            q.bodyH = 11;
            q.legLength = 19;
            q.legWidth = 5;
            q.headX = 74;
            q.headY = 34;
            q.headR = 7;
            drawQuadruped(c, q);
            c.ellipse(79, 38, 9, 5, q.body, .6f);
            c.stroke(63, 46, 70, 28, 4, dark);
            c.stroke(26, 54, 22, 72, 4, dark);
            c.triangle(70, 29, 72, 22, 74, 28, q.body);
            c.eye(75, 32, 2);
            break;
        }
        case 'I': {  // iguana: green lizard, spiky back, long striped tail
            c.backdrop(rgb(0xF7E2B8), rgb(0xB9935F), 64);
            c.stroke(14, 66, 34, 62, 5, rgb(0x5E9E3A));
            for (float x : {18.f, 26.f}) c.stroke(x, 64, x + 1, 66, 5.5f, rgb(0x3F7A28));
            c.ellipse(50, 60, 20, 8, rgb(0x6DB33F));
            for (float x = 36; x <= 64; x += 5) c.triangle(x, 54, x + 2.5f, 47, x + 5, 54, rgb(0x3F7A28));
            for (float x : {38.f, 60.f}) c.stroke(x, 64, x - 3, 74, 3.5f, rgb(0x5E9E3A));
            c.ellipse(74, 57, 9, 5.5f, rgb(0x6DB33F));
            c.ellipse(72, 63, 4, 3, rgb(0xE0C341));
            c.eye(76, 55, 2);
            break;
        }
        case 'J': {  // jellyfish: a pink bell and wavy tentacles in blue water
            c.backdrop(rgb(0x4FA3D9), rgb(0x2C6E9E), 100);
            for (float x = 36; x <= 64; x += 7)
                for (int k = 0; k < 4; ++k)
                    c.stroke(x + (k % 2 ? 2.f : -2.f), static_cast<float>(48 + k * 8), x + (k % 2 ? -2.f : 2.f),
                             static_cast<float>(56 + k * 8), 2.5f, rgb(0xE89AC7));
            c.ellipse(50, 44, 20, 15, rgb(0xF06292));
            c.rect(30, 44, 70, 50, rgb(0x4FA3D9));
            c.ellipse(50, 44, 20, 3, rgb(0xF48FB1));
            c.eye(44, 38, 2.5f);
            c.eye(56, 38, 2.5f);
            break;
        }
        case 'K': {  // kangaroo: upright, big feet and tail, long ears
            c.backdrop(rgb(0xFCDCA8), rgb(0xD99A5B), 76);
            const Rgb fur = rgb(0xC68642);
            c.stroke(40, 70, 16, 78, 6, fur);
            c.ellipse(46, 60, 12, 18, fur);
            c.ellipse(50, 64, 6, 9, rgb(0xE0B07A));
            c.stroke(44, 76, 58, 80, 5, rgb(0xA86B32));
            c.stroke(50, 38, 56, 26, 8, fur);
            c.ellipse(62, 24, 9, 6, fur, .2f);
            c.ellipse(55, 14, 2.5f, 7, fur, -.2f);
            c.stroke(56, 50, 64, 52, 3, fur);
            c.eye(62, 22, 2);
            c.circle(70, 25, 1.5f, dark);
            break;
        }
        case 'L': {  // lion: golden body, big mane, tufted tail
            c.backdrop(rgb(0xFCE5A8), rgb(0xD8B064), 66);
            Quadruped q{rgb(0xE0A43B), rgb(0xECBA5D), rgb(0xD39530)};
            drawQuadruped(c, q);
            c.circle(72, 44, 15, rgb(0x9C5A1C));
            c.circle(72, 44, 9.5f, q.body);
            c.ellipse(77, 48, 4.5f, 3, rgb(0xF2D49B));
            c.circle(79, 47, 1.6f, dark);
            c.stroke(24, 56, 14, 66, 2.5f, q.body);
            c.circle(14, 66, 3, rgb(0x9C5A1C));
            c.eye(73, 41, 2.2f);
            break;
        }
        case 'M': {  // monkey: brown, light face, long curled tail, holding a banana
            c.backdrop(rgb(0xC5EBC0), rgb(0x4F8F3A), 80);
            const Rgb fur = rgb(0x8D5524);
            c.stroke(40, 66, 26, 56, 3, fur);
            c.stroke(26, 56, 28, 44, 3, fur);
            c.ellipse(48, 62, 12, 15, fur);
            c.ellipse(48, 64, 7, 10, rgb(0xD9A877));
            c.circle(48, 38, 11, fur);
            c.circle(36, 38, 4.5f, rgb(0xD9A877));
            c.circle(60, 38, 4.5f, rgb(0xD9A877));
            c.ellipse(48, 41, 8, 7, rgb(0xD9A877));
            c.eye(44, 37, 2);
            c.eye(52, 37, 2);
            c.stroke(58, 58, 66, 52, 4, fur);
            c.ellipse(70, 48, 3, 8, rgb(0xFFE135), .5f);
            for (float x : {42.f, 54.f}) c.stroke(x, 74, x, 82, 4, fur);
            break;
        }
        case 'N': {  // narwhal: grey-blue whale with a long spiral tusk
            c.backdrop(rgb(0x6FB7E0), rgb(0x2F6F9F), 100);
            c.ellipse(46, 55, 26, 12, rgb(0x8FA8BF));
            c.ellipse(46, 60, 20, 6, rgb(0xD6E2EC));
            c.triangle(20, 55, 8, 44, 10, 66, rgb(0x8FA8BF));
            c.stroke(70, 52, 94, 36, 2.5f, rgb(0xF3E9D2));
            for (float t = 0; t < 1; t += .2f) c.circle(72 + 20 * t, 51 - 13 * t, 1, rgb(0xBFAE8A));
            for (auto [x, y] : {std::pair{36.f, 50.f}, {44.f, 48.f}, {52.f, 51.f}}) c.circle(x, y, 1.6f, rgb(0x5E7A94));
            c.eye(62, 53, 2);
            break;
        }
        case 'O': {  // octopus: a purple head and eight curling arms
            c.backdrop(rgb(0x5DADE2), rgb(0xE4C98F), 82);
            const Rgb skin = rgb(0x9B59B6);
            for (int k = 0; k < 8; ++k) {
                const float x = 30 + static_cast<float>(k) * 5.7f;
                c.stroke(50, 58, x, 76, 4, skin);
                c.stroke(x, 76, x + (k < 4 ? -4.f : 4.f), 82, 3.5f, skin);
            }
            c.ellipse(50, 44, 16, 18, skin);
            c.eye(44, 48, 3);
            c.eye(56, 48, 3);
            break;
        }
        case 'P': {  // pig: pink, round snout, curly tail
            c.backdrop(rgb(0xCDEAF7), rgb(0x9C7A54), 66);
            Quadruped q{rgb(0xF7A8B8), rgb(0xF9BDC9), rgb(0xF08FA5)};
            q.bodyW = 24;
            q.bodyH = 14;
            q.legLength = 9;
            q.legWidth = 6;
            q.headX = 71;
            q.headY = 52;
            q.headR = 11;
            drawQuadruped(c, q);
            c.ellipse(81, 55, 4.5f, 5, rgb(0xF08FA5));
            c.circle(80.5f, 54, 1, dark);
            c.circle(82, 57, 1, dark);
            c.triangle(64, 44, 66, 36, 70, 42, rgb(0xF08FA5));
            c.circle(22, 54, 3, rgb(0xF08FA5));
            c.circle(22, 54, 1.5f, q.body);
            c.eye(73, 48, 2);
            break;
        }
        case 'Q': {  // queen bee: striped body, wings, a crown
            c.backdrop(rgb(0xFFF3C4), rgb(0xF6C945), 84);
            c.ellipse(40, 36, 12, 8, rgb(0xE3F2FD), -.5f);
            c.ellipse(56, 34, 12, 8, rgb(0xE3F2FD), .5f);
            c.ellipse(50, 58, 20, 14, rgb(0xF9C80E));
            for (float x : {42.f, 52.f}) c.rect(x, 45, x + 5, 71, dark);
            c.ellipse(50, 58, 20, 14, rgb(0xF9C80E));
            for (float x : {40.f, 50.f, 60.f}) c.ellipse(x, 58, 2.5f, 13, dark);
            c.triangle(30, 58, 24, 55, 24, 61, dark);
            c.circle(72, 54, 8, dark);
            c.eye(74, 52, 2.2f);
            c.triangle(66, 46, 68, 38, 71, 45, rgb(0xFFC107));
            c.triangle(70, 45, 72, 37, 75, 45, rgb(0xFFC107));
            c.triangle(74, 46, 77, 38, 78, 47, rgb(0xFFC107));
            break;
        }
        case 'R': {  // rabbit: white-grey, long upright ears, cotton tail
            c.backdrop(rgb(0xD4EDF7), rgb(0x87C25F), 68);
            const Rgb fur = rgb(0xD7D7D7);
            c.ellipse(46, 64, 18, 13, fur);
            c.circle(28, 62, 5, white);
            c.circle(62, 50, 10, fur);
            c.ellipse(58, 30, 3.5f, 12, fur, -.15f);
            c.ellipse(66, 30, 3.5f, 12, fur, .15f);
            c.ellipse(58, 30, 1.5f, 9, pink, -.15f);
            c.ellipse(66, 30, 1.5f, 9, pink, .15f);
            c.stroke(40, 76, 52, 78, 4, fur);
            c.circle(71, 52, 1.6f, pink);
            c.eye(64, 48, 2);
            break;
        }
        case 'S': {  // snake: a long green S curve with a forked tongue
            c.backdrop(rgb(0xF7E7C0), rgb(0xC9A46A), 60);
            const Rgb scales = rgb(0x43A047);
            float px = 16, py = 70;
            for (int k = 1; k <= 40; ++k) {
                const float t = static_cast<float>(k) / 40.f;
                const float x = 16 + 60 * t, y = 70 - 10 * t + 10 * std::sin(t * 9.4f);
                c.stroke(px, py, x, y, 8 - 3 * (1 - t), scales);
                px = x;
                py = y;
            }
            for (float t = .1f; t < .95f; t += .12f)
                c.circle(16 + 60 * t, 70 - 10 * t + 10 * std::sin(t * 9.4f), 1.5f, rgb(0xFDD835));
            c.ellipse(80, 58, 7, 5, scales);
            c.stroke(86, 59, 92, 59, 1, rgb(0xE53935));
            c.stroke(92, 59, 95, 57, 1, rgb(0xE53935));
            c.stroke(92, 59, 95, 61, 1, rgb(0xE53935));
            c.eye(81, 56, 1.8f);
            break;
        }
        case 'T': {  // turtle: a domed shell with plates, small head and legs
            c.backdrop(rgb(0xCBEAF5), rgb(0xE2CB8C), 66);
            const Rgb skin = rgb(0x8BC34A);
            for (float x : {34.f, 62.f}) c.ellipse(x, 68, 6, 4, skin);
            c.ellipse(72, 60, 8, 5.5f, skin);
            c.ellipse(48, 60, 24, 15, rgb(0x6D4C1F));
            c.rect(24, 60, 72, 76, rgb(0xE2CB8C));
            c.rect(24, 60, 72, 64, rgb(0x8D6E3F));
            for (auto [x, y] : {std::pair{38.f, 54.f}, {48.f, 50.f}, {58.f, 54.f}})
                c.ellipse(x, y, 5, 4, rgb(0x9C7A3C));
            c.triangle(24, 62, 18, 64, 24, 66, skin);
            c.eye(75, 58, 1.8f);
            break;
        }
        case 'U': {  // urial: a wild sheep with big curled horns and a ruff
            c.backdrop(rgb(0xE0EEF5), rgb(0xA8956B), 66);
            Quadruped q{rgb(0xB08655), rgb(0xE9DCC7), rgb(0x8E6A40)};
            q.bodyW = 22;
            q.bodyH = 11;
            q.legWidth = 4;
            q.legLength = 17;
            drawQuadruped(c, q);
            c.ellipse(64, 52, 4, 8, white);
            c.circle(70, 38, 7, rgb(0xD6C7A1));
            c.circle(70, 38, 4, q.body);
            c.ellipse(79, 48, 5.5f, 4, q.body);
            c.eye(74, 42, 2);
            break;
        }
        case 'V': {  // vulture: dark wings spread, bare pink head, hooked beak, on a branch
            c.backdrop(rgb(0xF9D9A7), rgb(0xC68B59), 88);
            c.stroke(12, 78, 88, 78, 4, rgb(0x6D4C41));
            c.triangle(48, 52, 10, 30, 30, 62, rgb(0x3E2F2A));
            c.triangle(52, 52, 90, 30, 70, 62, rgb(0x3E2F2A));
            c.ellipse(50, 58, 12, 16, rgb(0x4E3B33));
            c.ellipse(50, 44, 8, 4, white);
            c.circle(50, 36, 6, rgb(0xE8A0A0));
            c.triangle(54, 35, 62, 38, 55, 40, rgb(0xF2C14E));
            for (float x : {46.f, 54.f}) c.stroke(x, 72, x, 78, 2, rgb(0xF2C14E));
            c.eye(51, 34, 1.8f);
            break;
        }
        case 'W': {  // whale: a big blue body, tail flukes and a spout
            c.backdrop(rgb(0xBFE4F6), rgb(0x2E86C1), 60);
            const Rgb skin = rgb(0x2C5F8A);
            c.stroke(60, 34, 60, 22, 2.5f, rgb(0xD6EAF8));
            c.circle(56, 20, 3, rgb(0xD6EAF8));
            c.circle(64, 20, 3, rgb(0xD6EAF8));
            c.triangle(22, 56, 8, 44, 12, 54, skin);
            c.triangle(22, 56, 8, 66, 12, 56, skin);
            c.ellipse(50, 56, 30, 16, skin);
            c.ellipse(54, 64, 22, 7, rgb(0xAED6F1));
            c.stroke(70, 60, 80, 60, 1.2f, dark);
            c.eye(70, 52, 2.2f);
            break;
        }
        case 'X': {  // x-ray fish: see-through body with its bones showing
            c.backdrop(rgb(0x1A5276), rgb(0x154360), 100);
            c.triangle(24, 50, 10, 38, 10, 62, rgb(0x7FB3D5));
            c.ellipse(50, 50, 26, 14, rgb(0x85C1E9));
            c.stroke(28, 50, 70, 50, 2, white);
            for (float x = 34; x <= 64; x += 6) c.stroke(x, 40, x + 3, 60, 1.2f, white);
            c.triangle(46, 37, 56, 28, 58, 38, rgb(0x7FB3D5));
            c.circle(66, 50, 5, rgb(0xF5B041));
            c.eye(70, 47, 2.5f);
            break;
        }
        case 'Y': {  // yak: shaggy dark coat to the ground, wide horns
            c.backdrop(rgb(0xD6EAF8), rgb(0xB5C99A), 70);
            Quadruped q{rgb(0x4E342E), rgb(0x5D4037), rgb(0x3E2723)};
            q.bodyW = 28;
            q.bodyH = 16;
            q.legWidth = 7;
            q.legLength = 10;
            q.headR = 10;
            q.headY = 52;
            drawQuadruped(c, q);
            for (float x = 26; x <= 70; x += 4) c.triangle(x, 64, x + 2, 74, x + 4, 64, q.body);
            c.stroke(66, 44, 60, 36, 3, rgb(0xEDE7D9));
            c.stroke(78, 44, 84, 36, 3, rgb(0xEDE7D9));
            c.ellipse(78, 56, 5, 4, rgb(0x6D4C41));
            c.eye(75, 50, 2);
            break;
        }
        case 'o': {  // owl: a brown body on a branch at night, big round eyes, ear tufts, light breast
            c.backdrop(rgb(0x1B2A4A), rgb(0x2E4A2E), 84);
            c.circle(78, 18, 7, rgb(0xF5E6A8));  // the moon
            c.stroke(10, 76, 90, 72, 5, rgb(0x6D4C41));
            c.ellipse(50, 56, 17, 20, rgb(0x8D6E63));
            c.ellipse(50, 62, 10, 13, rgb(0xD7C4A3));
            c.circle(50, 34, 14, rgb(0x8D6E63));
            c.triangle(37, 26, 41, 14, 45, 24, rgb(0x6D4C41));
            c.triangle(63, 26, 59, 14, 55, 24, rgb(0x6D4C41));
            for (float x : {44.f, 56.f}) {
                c.circle(x, 33, 6, rgb(0xFFE082));
                c.eye(x, 33, 3);
            }
            c.triangle(48, 39, 52, 39, 50, 44, rgb(0xF2A541));
            for (float x : {45.f, 55.f}) c.stroke(x, 74, x, 78, 2, rgb(0xF2A541));
            break;
        }
        // The food cards of the feeding game.
        case 'b': {  // a bunch of three bananas on a blue cloth
            c.backdrop(rgb(0x9FD3F0), rgb(0x3B6EA5), 70);
            const Rgb peel = rgb(0xFFD93B), shade = rgb(0xC9A227);
            for (int k = 0; k < 3; ++k) {
                const float tilt = -0.5f + 0.45f * static_cast<float>(k);
                c.ellipse(50 + 12 * tilt * 2, 56 - 4 * static_cast<float>(k % 2), 9, 27, shade, tilt);
                c.ellipse(49 + 12 * tilt * 2, 55 - 4 * static_cast<float>(k % 2), 7, 25, peel, tilt);
            }
            c.stroke(50, 30, 52, 22, 5, rgb(0x6B8E23));  // the stem
            c.circle(52, 21, 3, rgb(0x4E3B24));
            break;
        }
        case 'c': {  // two carrots with their green tops on brown soil
            c.backdrop(rgb(0xE8F4D9), rgb(0x7A5230), 58);
            for (const float x : {38.f, 62.f}) {
                const float top = x < 50 ? 30 : 36;
                c.triangle(x - 8, top, x + 8, top, x, top + 50, rgb(0xF28C28));
                for (float y = top + 8; y < top + 40; y += 9) c.stroke(x - 5, y, x + 1, y + 2, 1.5f, rgb(0xC25E12));
                for (const float dx : {-5.f, 0.f, 5.f}) c.stroke(x, top, x + dx * 1.6f, top - 16, 3, rgb(0x3E9B34));
            }
            break;
        }
        case 'g': {  // a tuft of long grass blades and a daisy
            c.backdrop(rgb(0xCDEBF7), rgb(0x6B4F2A), 80);
            for (int k = 0; k < 13; ++k) {
                const float x = 18 + 5.2f * static_cast<float>(k), lean = static_cast<float>((k * 5) % 7) - 3;
                const float height = 36 + static_cast<float>((k * 11) % 17);
                c.triangle(x - 3, 82, x + 3, 82, x + lean * 4, 82 - height, k % 2 ? rgb(0x4CAF50) : rgb(0x2E7D32));
            }
            c.stroke(70, 80, 72, 40, 1.5f, rgb(0x33691E));
            for (int k = 0; k < 6; ++k) {
                const float a = static_cast<float>(k) * 1.047f;
                c.ellipse(72 + 4 * std::cos(a), 38 + 4 * std::sin(a), 3, 1.5f, white, a);
            }
            c.circle(72, 38, 2.2f, rgb(0xFFC107));
            break;
        }
        default: {  // zebra: white with black stripes, black mane
            c.backdrop(rgb(0xFCE6B0), rgb(0xC9B26E), 66);
            Quadruped q{white, white, white};
            q.bodyW = 24;
            q.bodyH = 11;
            q.legLength = 18;
            q.legWidth = 5;
            q.headX = 74;
            q.headY = 36;
            q.headR = 7;
            drawQuadruped(c, q);
            c.ellipse(79, 40, 9, 5, white, .6f);
            for (float x = 30; x <= 68; x += 6) c.stroke(x, 48, x - 3, 68, 2.5f, dark);
            for (float x : {32.f, 40.f, 58.f, 66.f}) {
                c.stroke(x - 3, 74, x + 3, 74, 2, dark);
                c.stroke(x - 3, 80, x + 3, 80, 2, dark);
            }
            c.stroke(63, 46, 70, 30, 4, dark);
            c.stroke(26, 54, 22, 70, 2.5f, dark);
            c.circle(86, 43, 2.5f, dark);
            c.eye(75, 34, 2);
            break;
        }
    }
}

}  // namespace

// Leaves the view of the canvas as it is, so a caller that wants the picture in a part of its
// canvas sets the view before and resets it after.
void paintAnimal(Canvas& canvas, char letter) { drawPicture(canvas, letter); }

// The picture fills a canvas of its own here, without setting a view. It is chosen by
// pictureKey(), so an animal with its own picture key does not get the one of its letter.
engine::Texture drawAnimalPicture(const Animal& animal, int size) {
    Canvas canvas(size);
    drawPicture(canvas, animal.pictureKey());
    return canvas.take(animal.target);
}

}  // namespace faunix::cards
