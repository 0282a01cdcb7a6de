#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>

#include "app/scenes/MainSceneCatalogue.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Random.h"
#include "platform/ui/Fonts.h"
#include "sounds/CallEnvelopes.h"
#include "sounds/CallRecipe.h"
#include "sounds/CallSheet.h"
#include "sounds/CallSynthesiser.h"
#include "sounds/Loudness.h"

namespace faunix {
namespace {

namespace fs = std::filesystem;
using namespace sounds;

const fs::path& soundsFolder() {
    static const fs::path folder = fs::path(FAUNIX_SOURCE_DIR) / "assets" / "Resources" / "sounds";
    return folder;
}

// The shipped file of every call, loaded once.
const std::map<std::string, std::shared_ptr<engine::AudioClip>>& shippedCalls() {
    static const auto calls = [] {
        std::map<std::string, std::shared_ptr<engine::AudioClip>> out;
        for (const CallRecipe& r : callRecipes())
            out[r.name] = engine::AudioClip::loadFile(soundsFolder() / (r.name + ".wav"));
        return out;
    }();
    return calls;
}

std::vector<float> sine(float hz, float seconds, float amplitude, int rate = callRate) {
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t n = 0; n < s.size(); ++n)
        s[n] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(n) / rate));
    return s;
}

double rms(std::span<const float> s) {
    double sum = 0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// What makes a sound fit to ship: no DC, a fade at both ends (no click when it starts, stops or
// loops), at about -16 LUFS with no sample above -1 dBFS. Empty when it is fit, else the faults.
std::string faultsOf(std::span<const float> s, int rate) {
    std::string faults;
    const std::size_t edge = static_cast<std::size_t>(0.002 * rate);
    if (s.size() < 4 * edge) return "too short";
    double mean = 0;
    for (float x : s) mean += x;
    mean /= static_cast<double>(s.size());
    const double body = rms(s);
    if (std::fabs(mean) > 1e-3) faults += " DC offset " + std::to_string(mean) + ";";
    if (std::fabs(s.front()) > 2e-3 || rms(s.first(edge)) > 0.05 * body) faults += " click at the start;";
    if (std::fabs(s.back()) > 2e-3 || rms(s.last(edge)) > 0.05 * body) faults += " click at the end;";
    const float peak = samplePeak(s);
    if (peak > peakCeiling + 1e-4f) faults += " peak " + std::to_string(20 * std::log10(peak)) + " dBFS;";
    const double loudness = integratedLoudness(s, rate);
    if (!(loudness > -17 && loudness < -15)) faults += " loudness " + std::to_string(loudness) + " LUFS;";
    return faults;
}

TEST(AnimalCalls, EverySoundTheAppLoadsHasACallAndAFile) {
    std::set<std::string> loaded{"card_found"};
    for (const auto& animal : mainscene::catalogueAnimals()) loaded.insert(animal.name);
    std::set<std::string> recipes;
    for (const CallRecipe& r : callRecipes())
        EXPECT_TRUE(recipes.insert(r.name).second) << "two recipes for " << r.name;
    EXPECT_EQ(recipes, loaded);
    for (const auto& [name, clip] : shippedCalls()) EXPECT_TRUE(clip) << name << ".wav is missing or unreadable";
}

TEST(AnimalCalls, ShippedCallsAreFinished) {
    for (const auto& [name, clip] : shippedCalls()) {
        if (!clip) continue;  // reported above
        SCOPED_TRACE(name);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GE(clip->length(), 1.f);
        EXPECT_LE(clip->length(), 3.f);
        EXPECT_EQ(faultsOf(clip->samples(), clip->frequency()), "");
    }
}

TEST(AnimalCalls, NoTwoCallsAlike) {
    std::vector<std::pair<std::string, std::vector<float>>> envelopes;
    for (const auto& [name, clip] : shippedCalls())
        if (clip) envelopes.emplace_back(name, spectralEnvelope(clip->samples(), clip->frequency()));
    float closest = 1e9f;
    std::string pair;
    for (std::size_t i = 0; i < envelopes.size(); ++i)
        for (std::size_t j = i + 1; j < envelopes.size(); ++j) {
            const float d = envelopeDistance(envelopes[i].second, envelopes[j].second);
            EXPECT_GE(d, alikeBelowDb) << envelopes[i].first << " and " << envelopes[j].first << " are alike";
            if (d < closest) {
                closest = d;
                pair = envelopes[i].first + " and " + envelopes[j].first;
            }
        }
    std::printf("closest calls: %s, %.1f dB apart\n", pair.c_str(), closest);
}

TEST(AnimalCalls, EnvelopeDistanceTellsSourcesApartButNotAFewHertz) {
    // Tones a few hertz apart are the same call to a listener.
    const std::vector<float> tone = sine(472, 0.5f, 0.5f), near = sine(474, 0.5f, 0.5f), fifth = sine(708, 0.5f, 0.5f);
    const auto envelope = spectralEnvelope(tone, callRate);
    EXPECT_LT(envelopeDistance(envelope, spectralEnvelope(near, callRate)), alikeBelowDb);
    EXPECT_LT(envelopeDistance(envelope, spectralEnvelope(tone, callRate)), 0.01f);
    // A plain tone a fifth up is further away, but its power still sits in one band of one
    // half second: it too is alike.
    const float fifthApart = envelopeDistance(envelope, spectralEnvelope(fifth, callRate));
    EXPECT_GT(fifthApart, envelopeDistance(envelope, spectralEnvelope(near, callRate)));
    EXPECT_LT(fifthApart, alikeBelowDb);
    // Noise of the same length and level is another call.
    std::vector<float> hiss(tone.size());
    engine::Random random(7);
    for (float& x : hiss) x = random.range(-0.5f, 0.5f);
    EXPECT_GT(envelopeDistance(envelope, spectralEnvelope(hiss, callRate)), 2 * alikeBelowDb);
}

TEST(AnimalCalls, GeneratorRebuildsTheShippedFiles) {
    // The recipes are deterministic and the files in the repository are what they make now.
    constexpr float lsb = 1.5f / 32768;
    for (const CallRecipe& recipe : callRecipes()) {
        const auto& clip = shippedCalls().at(recipe.name);
        if (!clip) continue;
        const std::vector<float> made = synthesise(recipe);
        const std::vector<float>& shipped = clip->samples();
        ASSERT_EQ(made.size(), shipped.size()) << recipe.name;
        float worst = 0;
        for (std::size_t n = 0; n < made.size(); ++n) worst = std::max(worst, std::fabs(made[n] - shipped[n]));
        EXPECT_LE(worst, lsb) << recipe.name << ".wav is not what its recipe makes (make sounds)";
    }
}

TEST(CallFinishing, TakesOutDcFadesTheEndsAndSetsTheLoudness) {
    // A harsh fixture: a square wave riding on DC that starts and stops at full swing.
    std::vector<float> square = sine(220, 1.5f, 1);
    for (float& x : square) x = (x >= 0 ? 0.9f : -0.5f);
    EXPECT_NE(faultsOf(square, callRate), "");
    finishCall(square);
    EXPECT_EQ(faultsOf(square, callRate), "");
    EXPECT_NEAR(integratedLoudness(square, callRate), targetLoudness, 0.1);

    // A quiet hum with a few full-scale knocks: lifting it to -16 LUFS would clip the knocks, so
    // the limiter has to take them down while the loudness still comes out right.
    std::vector<float> knocks = sine(150, 1.5f, 0.1f);
    for (int k = 0; k < 5; ++k)
        for (std::size_t i = 0; i < 20; ++i)
            knocks[static_cast<std::size_t>(k) * 12000 + 4000 + i] += (i < 10 ? 1.f : -1.f);
    finishCall(knocks);
    EXPECT_EQ(faultsOf(knocks, callRate), "");

    std::vector<float> silence(callRate, 0.f);
    finishCall(silence);
    EXPECT_EQ(samplePeak(silence), 0.f);
}

TEST(CallFinishing, LoudnessOfAFullScaleSine) {
    // The reference point of BS.1770: a full-scale 997 Hz sine in one channel reads -3.01 LUFS.
    EXPECT_NEAR(integratedLoudness(sine(997, 2, 1, 48000), 48000), -3.01, 0.05);
    EXPECT_NEAR(integratedLoudness(sine(997, 2, 0.1f, 44100), 44100), -23.01, 0.05);
    EXPECT_TRUE(std::isinf(integratedLoudness(std::vector<float>(44100, 0.f), 44100)));
    EXPECT_TRUE(std::isinf(integratedLoudness({}, 44100)));
}

TEST(SpectrogramSheet, DrawsEachCallWhereItsSoundIs) {
    // A 1 kHz tone for the first second, then silence.
    std::vector<float> tone = sine(1000, 1, 0.5f);
    tone.resize(2 * callRate, 0.f);
    const engine::Texture sheet = drawSheet(
        {{"tone", tone, callRate}, {"silence", std::vector<float>(callRate, 0.f), callRate}}, engine::Fonts(), 2);
    EXPECT_EQ(sheet.width(), tileMargin + 2 * (tileWidth + tileMargin));
    EXPECT_EQ(sheet.height(), tileMargin + labelHeight + tileHeight + tileMargin);
    auto brightness = [&](TilePlace at, int x, int row) {
        const engine::Color c = sheet.pixelColor(at.x + x, sheet.height() - 1 - (at.y + labelHeight + row));
        return c.r + c.g + c.b;
    };
    const TilePlace first = tilePlace(0, 2), second = tilePlace(1, 2);
    const int halfSecond = tileWidth / 6, later = tileWidth / 2;
    int brightest = 0;
    for (int row = 0; row < tileHeight; ++row)
        if (brightness(first, halfSecond, row) > brightness(first, halfSecond, brightest)) brightest = row;
    EXPECT_NEAR(brightest, rowOfHz(1000), 1);
    EXPECT_GT(brightness(first, halfSecond, brightest), 2.f);
    EXPECT_LT(brightness(first, later + 1, brightest), 0.2f);
    EXPECT_LT(brightness(second, halfSecond, brightest), 0.2f);
    // The label is drawn in light text on the dark band above each tile.
    float lightest = 0;
    for (int y = 0; y < labelHeight; ++y)
        for (int x = 0; x < 60; ++x) {
            const engine::Color c = sheet.pixelColor(first.x + x, sheet.height() - 1 - (first.y + y));
            lightest = std::max(lightest, c.r + c.g + c.b);
        }
    EXPECT_GT(lightest, 2.5f);
}

}  // namespace
}  // namespace faunix
