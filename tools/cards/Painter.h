#pragma once
// Painter: flat drawing for our pictures (animal pictures, icons) on a square texture, in units of
// 0..100 across with y down from the top, each edge pixel covered by 2x2 samples.

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "platform/core/Texture.h"

namespace faunix::cards {

struct Rgb {
    float r, g, b;
};

constexpr Rgb rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.f, static_cast<float>((hex >> 8) & 0xFF) / 255.f,
            static_cast<float>(hex & 0xFF) / 255.f};
}

class Canvas {
public:
    explicit Canvas(int pixels) : size(pixels), picture(pixels, pixels) {}

    // Later drawing goes into the square at (x, y) of side `side` (canvas units), optionally mirrored
    // left to right, and is clipped to it; the drawing's own units stay 0..100 across.
    void setView(float x, float y, float side, bool mirrored = false) { view = {x, y, side / 100.f, mirrored}; }
    void resetView() { view = {}; }

    // Sky over ground, the horizon at `horizon` (0..100).
    void backdrop(Rgb sky, Rgb ground, float horizon) {
        rect(0, 0, 100, horizon, sky);
        rect(0, horizon, 100, 100, ground);
    }
    void ellipse(float cx, float cy, float rx, float ry, Rgb c, float angle = 0) {
        const float ca = std::cos(angle), sa = std::sin(angle);
        fill(cx - std::max(rx, ry), cy - std::max(rx, ry), cx + std::max(rx, ry), cy + std::max(rx, ry), c,
             [=](float x, float y) {
                 const float dx = x - cx, dy = y - cy;
                 const float u = (dx * ca + dy * sa) / rx, v = (-dx * sa + dy * ca) / ry;
                 return u * u + v * v <= 1;
             });
    }
    void circle(float cx, float cy, float r, Rgb c) { ellipse(cx, cy, r, r, c); }
    // A thick stroke with round ends from (x0, y0) to (x1, y1).
    void stroke(float x0, float y0, float x1, float y1, float width, Rgb c) {
        const float r = width / 2;
        fill(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, c,
             [=](float x, float y) {
                 const float vx = x1 - x0, vy = y1 - y0, len = vx * vx + vy * vy;
                 const float t = len > 0 ? std::clamp(((x - x0) * vx + (y - y0) * vy) / len, 0.f, 1.f) : 0;
                 const float dx = x - (x0 + t * vx), dy = y - (y0 + t * vy);
                 return dx * dx + dy * dy <= r * r;
             });
    }
    void triangle(float ax, float ay, float bx, float by, float cx, float cy, Rgb c) {
        fill(std::min({ax, bx, cx}), std::min({ay, by, cy}), std::max({ax, bx, cx}), std::max({ay, by, cy}), c,
             [=](float x, float y) {
                 const float d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
                 const float d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
                 const float d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
                 const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
                 return !(neg && pos);
             });
    }
    void rect(float x0, float y0, float x1, float y1, Rgb c) {
        fill(x0, y0, x1, y1, c, [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; });
    }
    // An eye: white, a dark pupil and a shine.
    void eye(float x, float y, float r) {
        circle(x, y, r, rgb(0xFFFFFF));
        circle(x + r * .15f, y + r * .1f, r * .6f, rgb(0x1B1B24));
        circle(x + r * .35f, y - r * .25f, r * .2f, rgb(0xFFFFFF));
    }

    engine::Texture take(std::string name) {
        picture.setName(std::move(name));
        return std::move(picture);
    }

private:
    struct View {
        float x = 0, y = 0, scale = 1;
        bool mirrored = false;
    };

    template <class Inside>
    void fill(float x0, float y0, float x1, float y1, Rgb c, Inside inside) {
        // The box in canvas units, clipped to the view.
        x0 = std::max(x0, 0.f), y0 = std::max(y0, 0.f), x1 = std::min(x1, 100.f), y1 = std::min(y1, 100.f);
        if (view.mirrored) std::tie(x0, x1) = std::pair{100 - x1, 100 - x0};
        x0 = view.x + x0 * view.scale, x1 = view.x + x1 * view.scale;
        y0 = view.y + y0 * view.scale, y1 = view.y + y1 * view.scale;
        const View v = view;
        auto within = [&](float cx, float cy) {
            float u = (cx - v.x) / v.scale;
            const float w = (cy - v.y) / v.scale;
            if (u < 0 || u > 100 || w < 0 || w > 100) return false;
            if (v.mirrored) u = 100 - u;
            return inside(u, w);
        };
        fillCanvas(x0, y0, x1, y1, c, within);
    }

    template <class Inside>
    void fillCanvas(float x0, float y0, float x1, float y1, Rgb c, Inside inside) {
        const float k = static_cast<float>(size) / 100.f;
        const int px0 = std::max(0, static_cast<int>(std::floor(x0 * k)) - 1);
        const int py0 = std::max(0, static_cast<int>(std::floor(y0 * k)) - 1);
        const int px1 = std::min(size - 1, static_cast<int>(std::ceil(x1 * k)) + 1);
        const int py1 = std::min(size - 1, static_cast<int>(std::ceil(y1 * k)) + 1);
        for (int py = py0; py <= py1; ++py)
            for (int px = px0; px <= px1; ++px) {
                int hits = 0;
                for (int s = 0; s < 4; ++s)
                    hits += inside((static_cast<float>(px) + .25f + .5f * static_cast<float>(s & 1)) / k,
                                   (static_cast<float>(py) + .25f + .5f * static_cast<float>(s >> 1)) / k)
                        ? 1
                        : 0;
                if (hits) set(px, py, c, static_cast<float>(hits) / 4.f);
            }
    }
    void set(int x, int y, Rgb c, float cover) {
        const int row = size - 1 - y;  // textures are bottom row first
        const engine::Color was = picture.pixelColor(x, row);
        // "Over" on a picture that may be transparent (icons): the new colour covers `cover`.
        const float alpha = cover + was.a * (1 - cover);
        const float keep = alpha > 0 ? was.a * (1 - cover) / alpha : 0;
        picture.setPixelColor(
            x, row, {c.r + (was.r - c.r) * keep, c.g + (was.g - c.g) * keep, c.b + (was.b - c.b) * keep, alpha});
    }

    int size;
    engine::Texture picture;
    View view;
};

}  // namespace faunix::cards
