#include "catalogue/CatalogueContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace faunix::content {

namespace {

enum class Wave { Sine, Square, Saw, Triangle };

struct Recipe {
    std::string_view name;
    float startHz;  // pitch at the beginning
    float endHz;    // pitch at the end (a glide between)
    Wave wave;
    float pulses;     // amplitude pulses per second (0: one smooth note)
    float vibratoHz;  // pitch wobble rate
    float noise;      // share of noise (breath, hiss, buzz)
};

// One recipe per model, in catalogue order.
constexpr Recipe recipes[] = {
    {"Ant", 2400, 2600, Wave::Square, 24, 0, 0.10f},     {"Bear", 110, 80, Wave::Saw, 0, 6, 0.25f},
    {"Cow", 180, 140, Wave::Saw, 0, 3, 0.05f},           {"Dog", 520, 380, Wave::Square, 4, 0, 0.15f},
    {"Elephant", 300, 900, Wave::Saw, 0, 9, 0.10f},      {"Frog", 160, 220, Wave::Square, 14, 0, 0.05f},
    {"Giraffe", 90, 95, Wave::Sine, 2, 1, 0.30f},        {"Horse", 700, 350, Wave::Saw, 0, 12, 0.10f},
    {"Iguana", 1200, 1100, Wave::Triangle, 0, 0, 0.60f}, {"JellyFish", 600, 640, Wave::Sine, 3, 5, 0.00f},
    {"Kangaroo", 250, 330, Wave::Triangle, 6, 0, 0.10f}, {"Lion", 95, 70, Wave::Saw, 0, 18, 0.35f},
    {"Monkey", 900, 1500, Wave::Square, 8, 0, 0.05f},    {"Narwhal", 400, 760, Wave::Sine, 0, 7, 0.05f},
    {"Octopus", 330, 260, Wave::Triangle, 5, 2, 0.15f},  {"Pig", 260, 200, Wave::Square, 10, 0, 0.30f},
    {"QueenBee", 220, 240, Wave::Saw, 0, 30, 0.20f},     {"Rabbit", 1800, 2000, Wave::Triangle, 12, 0, 0.05f},
    {"Snake", 4000, 3800, Wave::Sine, 0, 0, 0.85f},      {"Turtle", 140, 120, Wave::Triangle, 2, 0, 0.05f},
    {"Urial", 440, 390, Wave::Saw, 0, 11, 0.05f},        {"Vulture", 1300, 700, Wave::Saw, 0, 4, 0.20f},
    {"Whale", 120, 480, Wave::Sine, 0, 2, 0.00f},        {"XrayFish", 1000, 1250, Wave::Sine, 16, 0, 0.00f},
    {"Yak", 150, 165, Wave::Saw, 0, 5, 0.15f},           {"Zebra", 620, 420, Wave::Square, 7, 0, 0.10f},
    {"Dog2", 640, 460, Wave::Square, 6, 0, 0.12f},       {"Orca", 1500, 2400, Wave::Sine, 9, 3, 0.00f},
    {"Cat", 500, 800, Wave::Triangle, 0, 6, 0.05f},      {"Fox", 800, 600, Wave::Square, 5, 3, 0.10f},
    {"Leopard", 130, 100, Wave::Saw, 3, 0, 0.30f},       {"Moose", 200, 120, Wave::Triangle, 0, 4, 0.20f},
    {"Penguin", 450, 500, Wave::Square, 11, 0, 0.20f},   {"Rhino", 80, 60, Wave::Square, 0, 7, 0.40f},
    {"Bear2", 130, 95, Wave::Saw, 2, 6, 0.20f},
};

float waveAt(Wave wave, double phase) {
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(2 * std::numbers::pi * cycle));
        case Wave::Square: return cycle < 0.5 ? 0.8f : -0.8f;
        case Wave::Saw: return static_cast<float>(2 * cycle - 1) * 0.9f;
        case Wave::Triangle: return static_cast<float>(cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle);
    }
    return 0;
}

// A small deterministic noise source (xorshift), seeded per sound.
struct Noise {
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

std::shared_ptr<engine::AudioClip> synthesise(const Recipe& r, std::uint32_t seed) {
    const int frames = static_cast<int>(soundSeconds * soundRate);
    std::vector<float> samples(static_cast<std::size_t>(frames));
    Noise noise{seed | 1u};
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / soundRate;
        const double progress = t / soundSeconds;
        double hz = r.startHz + (r.endHz - r.startHz) * progress;
        if (r.vibratoHz > 0) hz *= 1 + 0.04 * std::sin(2 * std::numbers::pi * r.vibratoHz * t);
        phase += hz / soundRate;
        float value = waveAt(r.wave, phase) * (1 - r.noise) + noise.next() * r.noise;
        // A short attack and release, and optional pulses.
        float envelope = static_cast<float>(std::min({1.0, t / 0.02, (soundSeconds - t) / 0.06}));
        if (r.pulses > 0) envelope *= static_cast<float>(0.5 + 0.5 * std::cos(2 * std::numbers::pi * r.pulses * t));
        samples[static_cast<std::size_t>(i)] = 0.6f * envelope * value;
    }
    return std::make_shared<engine::AudioClip>(std::string(r.name), soundRate, 1, std::move(samples));
}

}  // namespace

const std::vector<std::string>& soundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& r : recipes) out.emplace_back(r.name);
        return out;
    }();
    return names;
}

std::shared_ptr<engine::AudioClip> animalSound(std::string_view name) {
    std::uint32_t seed = 2166136261u;
    for (char c : name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    for (const Recipe& r : recipes)
        if (r.name == name) return synthesise(r, seed);
    return nullptr;
}

std::shared_ptr<engine::AudioClip> cardChime() {
    const int frames = static_cast<int>(0.3f * soundRate);
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / soundRate;
        const double hz = t < 0.1 ? 1046.5 : 1568.0;  // two bell notes, C6 then G6
        const double local = t < 0.1 ? t : t - 0.1;
        samples[static_cast<std::size_t>(i)] =
            static_cast<float>(0.4 * std::exp(-12 * local) * std::sin(2 * std::numbers::pi * hz * t));
    }
    return std::make_shared<engine::AudioClip>("card_found", soundRate, 1, std::move(samples));
}

engine::Texture sidebarPicture(int k, int width, int height) {
    // Deck colours: green, blue, orange, red (the Japanese deck).
    static constexpr engine::Color top[] = {
        {0.30f, 0.75f, 0.35f, 1}, {0.25f, 0.55f, 0.90f, 1}, {0.95f, 0.60f, 0.20f, 1}, {0.85f, 0.20f, 0.25f, 1}};
    const int slot = std::clamp(k, 0, 3);
    engine::Texture picture(width, height, "sidebar_" + std::to_string(k));
    for (int y = 0; y < height; ++y) {
        const float shade = 0.65f + 0.35f * static_cast<float>(y) / static_cast<float>(std::max(1, height - 1));
        for (int x = 0; x < width; ++x) {
            engine::Color c = top[slot];
            const bool stripe = ((x + y) / 12) % (slot + 2) == 0;  // a pattern that differs per deck
            const float light = stripe ? 1.0f : shade;
            picture.setPixelColor(x, y, {c.r * light, c.g * light, c.b * light, 1});
        }
    }
    return picture;
}

}  // namespace faunix::content
