/*
 * Describes animal calls and one chime as data: each recipe is a name, a length in seconds, a list
 * of sound layers and a running number. Small helpers build the layers from contours, which are
 * lists of time and value points that valueAt reads by linear interpolation. Times inside a recipe
 * count from the start of the call, so the level, pitch and formant contours of a layer have to be
 * kept in step by hand. The list is built once, on the first call of callRecipes, and findRecipe
 * hands out pointers into it.
 */
#include "sounds/CallRecipe.h"

#include <algorithm>

namespace faunix::sounds {

// Holds the first value before the first point and the last value after the last one, and draws
// straight lines between. With the points {0, 85} and {0.5, 110}, t = 0.25 gives 97.5. The points
// must be in order of time, because the loop stops at the first one later than t. An empty contour
// reads 0.
float valueAt(const Contour& contour, float t) {
    if (contour.empty()) return 0;
    if (t <= contour.front().t) return contour.front().v;
    for (std::size_t i = 1; i < contour.size(); ++i) {
        const Point& a = contour[i - 1];
        const Point& b = contour[i];
        // Here t is at or past a.t, since an earlier point later than t would have ended the loop.
        // Where two later points share a time, the second wins at that time, which makes a jump.
        if (t < b.t) return b.t > a.t ? a.v + (b.v - a.v) * (t - a.t) / (b.t - a.t) : b.v;
    }
    return contour.back().v;
}

// Turns each syllable into four points: silence, full level, end of the hold, silence. Start 0.05,
// attack 0.12, hold 0.85 and release 0.3 give points at 0.05, 0.17, 1.02 and 1.32. Syllables must
// be listed in order and must not overlap, or the points would run back in time and valueAt would
// misread them.
Contour syllables(const std::vector<Syllable>& list) {
    // The leading zero point keeps the sound silent until the first syllable; the closing zero of
    // each syllable keeps the gap after it silent.
    Contour out{{0, 0}};
    for (const Syllable& s : list) {
        out.push_back({s.start, 0});
        out.push_back({s.start + s.attack, s.level});
        out.push_back({s.start + s.attack + s.hold, s.level});
        out.push_back({s.start + s.attack + s.hold + s.release, 0});
    }
    return out;
}

namespace {

// One point is enough for a constant, because valueAt holds it on both sides.
Contour flat(float v) { return {{0, v}}; }
// A plain number becomes a constant contour, so fixed and moving formants end up in the same form.
Formant formant(float hz, float bandwidth, float gain = 1) { return {flat(hz), bandwidth, gain}; }
// Takes a contour for a resonance that moves during the call, as when a mouth opens.
Formant formant(Contour hz, float bandwidth, float gain = 1) { return {std::move(hz), bandwidth, gain}; }
// One sustained sound: attack, body, release (seconds), starting at `start`.
Contour swell(float start, float attack, float hold, float release, float level = 1) {
    return syllables({{start, attack, hold, release, level}});
}
// `count` equal syllables every `every` seconds from `start`.
Contour repeated(float start, int count, float every, float attack, float hold, float release, float fall = 1) {
    // Start 0.08, three syllables 0.5 apart and a fall of 0.85 give starts at 0.08, 0.58 and 1.08
    // with levels 1, 0.85 and 0.7225. The spacing must be at least attack + hold + release, or
    // neighbouring syllables overlap.
    std::vector<Syllable> list;
    float level = 1;
    // The level is multiplied after the push, so the first syllable keeps level 1 and a fall of 1
    // leaves them all equal.
    for (int i = 0; i < count; ++i, level *= fall)
        list.push_back({start + every * static_cast<float>(i), attack, hold, release, level});
    return syllables(list);
}

// The four makers below set what their source needs and leave the other Layer fields at their
// defaults; recipes change those through with.
Layer voice(Contour level, Contour pitch, std::vector<Formant> formants) {
    Layer l;
    l.source = Source::Voice;
    l.level = std::move(level);
    l.pitch = std::move(pitch);
    l.formants = std::move(formants);
    return l;
}
// Has no pitch; the two cuts bound the noise, and the formants may be left out.
Layer noise(Contour level, float lowCut, float highCut, std::vector<Formant> formants = {}) {
    Layer l;
    l.source = Source::Noise;
    l.level = std::move(level);
    l.lowCut = lowCut;
    l.highCut = highCut;
    l.formants = std::move(formants);
    return l;
}
// The pulse rate travels in the pitch field, so a contour can speed the train up or slow it down.
Layer pulses(Contour level, Contour rate, float carrier, float length) {
    Layer l;
    l.source = Source::Pulses;
    l.level = std::move(level);
    l.pitch = std::move(rate);
    l.carrier = carrier;
    l.pulseLength = length;
    return l;
}
// Takes a number of harmonics and no formants; a recipe that wants formants assigns them through
// with.
Layer glide(Contour level, Contour pitch, int harmonics) {
    Layer l;
    l.source = Source::Glide;
    l.level = std::move(level);
    l.pitch = std::move(pitch);
    l.harmonics = harmonics;
    return l;
}
// Works on its own copy and returns it, so a layer can be built and adjusted inside the braces of
// a recipe, where no separate statement is possible.
template <class F>
Layer with(Layer l, F change) {
    change(l);
    return l;
}

// Builds the whole list in order. In the comments below, a sound's end is its start plus attack,
// hold and release, to be compared with the length given to add.
std::vector<CallRecipe> makeRecipes() {
    std::vector<CallRecipe> r;
    unsigned seed = 100;
    // The number goes up before it is stored, so the first recipe gets 101. It depends on the
    // position in the list: a recipe inserted in the middle shifts the numbers of all that follow,
    // while one added at the end leaves them as they are.
    auto add = [&](std::string name, float seconds, std::vector<Layer> layers) {
        r.push_back({std::move(name), seconds, std::move(layers), ++seed});
    };

    // Ant: a dry rustle of legs on leaves, with the fine chirps of stridulation.
    add("Ant", 1.6f,
        {noise(swell(0.02f, 0.25f, 0.9f, 0.35f, 0.8f), 2500, 9000),
         with(pulses(repeated(0.1f, 5, 0.28f, 0.02f, 0.12f, 0.06f), flat(55), 5200, 0.006f), [](Layer& l) {
             // The chirps start at 0.1, 0.38, 0.66, 0.94 and 1.22 and the last ends at 1.42,
             // inside the rustle, which lasts until 1.52.
             l.gain = 0.9f;
             l.sweep = 1.3f;
             l.scatter = 0.2f;
         })});

    // Bear: a deep, rough roar on an open "aah".
    add("Bear", 2.2f,
        {with(voice(swell(0.05f, 0.25f, 1.2f, 0.55f), {{0, 85}, {0.5f, 110}, {1.4f, 100}, {2.1f, 70}},
                    {formant({{0, 450}, {0.6f, 650}, {2.0f, 500}}, 160), formant(1050, 200, 0.7f),
                     formant(2400, 300, 0.3f)}),
              [](Layer& l) {
                  // The voice reaches full level at 0.3, holds to 1.5 and ends at 2.05. The noise
                  // layer has slightly different attack and hold times but ends at 2.05 too, so
                  // both fade out together.
                  l.breath = 0.35f;
                  l.roughnessHz = 28;
                  l.roughness = 0.55f;
                  l.jitter = 0.6f;
                  l.tilt = 1800;
              }),
         noise(swell(0.05f, 0.3f, 1.1f, 0.6f, 0.35f), 200, 2500, {formant(600, 400)})});

    // Bear2: a young bear's grumble: three short huffing grunts.
    add("Bear2", 1.8f,
        {with(voice(repeated(0.08f, 3, 0.5f, 0.04f, 0.16f, 0.18f, 0.85f), {{0, 140}, {1.8f, 120}},
                    {formant(380, 120), formant(900, 180, 0.6f), formant(2200, 300, 0.2f)}),
              [](Layer& l) {
                  // The grunts start at 0.08, 0.58 and 1.08. The noise puffs have the same spacing
                  // and fall but start 0.02 s earlier, so breath leads each grunt.
                  l.breath = 0.5f;
                  l.roughnessHz = 18;
                  l.roughness = 0.4f;
                  l.jitter = 1;
                  l.tilt = 1400;
              }),
         noise(repeated(0.06f, 3, 0.5f, 0.02f, 0.08f, 0.15f, 0.85f), 300, 3000, {formant(800, 600)})});

    // Cat: "mi-a-ow", the pitch rising and falling, the mouth opening and closing.
    add("Cat", 1.4f,
        {with(voice(swell(0.05f, 0.12f, 0.85f, 0.3f), {{0.05f, 480}, {0.45f, 760}, {0.9f, 640}, {1.3f, 430}},
                    {formant({{0.05f, 320}, {0.5f, 850}, {1.0f, 700}, {1.3f, 380}}, 120),
                     formant({{0.05f, 2400}, {0.5f, 1600}, {1.0f, 1100}, {1.3f, 800}}, 180, 0.8f),
                     formant(3200, 300, 0.35f)}),
              [](Layer& l) {
                  // The pitch peaks at 0.45 and the first formant at 0.5, while the second formant
                  // falls all the way from 2400 to 800; shifting one of these contours alone
                  // changes the vowels.
                  l.vibratoHz = 5;
                  l.vibrato = 0.3f;
                  l.jitter = 0.3f;
                  l.tilt = 4000;
                  l.breath = 0.08f;
              })});

    // Cow: "mmm-ooooh", low and long, falling at its end.
    add("Cow", 2.6f,
        {with(voice(swell(0.05f, 0.35f, 1.6f, 0.55f), {{0, 112}, {0.6f, 128}, {1.7f, 124}, {2.5f, 98}},
                    {formant({{0, 260}, {0.45f, 420}, {1.8f, 470}, {2.5f, 350}}, 90),
                     formant({{0, 700}, {0.45f, 850}, {2.5f, 760}}, 130, 0.55f), formant(2300, 250, 0.12f)}),
              [](Layer& l) {
                  // The level is full at 0.4 and the first formant has opened from 260 to 420 by
                  // 0.45, which turns the closed start into the open vowel.
                  l.vibratoHz = 4;
                  l.vibrato = 0.25f;
                  l.jitter = 0.4f;
                  l.tilt = 900;
                  l.breath = 0.06f;
              })});

    // Dog: "woof! woof!", two barks, each a pitch drop on an open vowel.
    add("Dog", 1.5f,
        {with(voice(repeated(0.06f, 2, 0.55f, 0.015f, 0.1f, 0.14f, 0.9f),
                    {{0.06f, 330}, {0.3f, 210}, {0.61f, 330}, {0.85f, 210}},
                    {formant(720, 180), formant(1300, 220, 0.7f), formant(2600, 300, 0.3f)}),
              [](Layer& l) {
                  // The barks start at 0.06 and 0.61, exactly where the pitch contour returns to
                  // 330. The climb back from 210 begins at 0.3, and the first bark is over at
                  // 0.315, so it is hardly heard. A new spacing needs new pitch points.
                  l.breath = 0.45f;
                  l.roughnessHz = 45;
                  l.roughness = 0.3f;
                  l.tilt = 2200;
              })});

    // Dog2: a small dog's quick high yaps.
    add("Dog2", 1.4f,
        {with(voice(repeated(0.05f, 4, 0.3f, 0.01f, 0.06f, 0.08f, 0.92f),
                    {{0.05f, 720},
                     {0.15f, 520},
                     {0.35f, 720},
                     {0.45f, 520},
                     {0.65f, 720},
                     {0.75f, 520},
                     {0.95f, 720},
                     {1.05f, 520}},
                    {formant(1000, 200), formant(1900, 260, 0.7f), formant(3300, 400, 0.3f)}),
              [](Layer& l) {
                  // The yaps start at 0.05, 0.35, 0.65 and 0.95, again on the high points of the
                  // pitch. Each lasts 0.15 s, and the last has level 0.92 cubed, about 0.78.
                  l.breath = 0.3f;
                  l.tilt = 3500;
              })});

    // Elephant: a brassy trumpet blast, bright and rattling, with a wobble at its top.
    add("Elephant", 2.0f,
        {with(voice(swell(0.04f, 0.08f, 1.3f, 0.5f), {{0, 380}, {0.2f, 520}, {1.2f, 560}, {1.9f, 430}},
                    {formant(1100, 300), formant(2300, 400, 0.8f), formant(3600, 600, 0.5f)}),
              [](Layer& l) {
                  // Full level comes at 0.12, after an attack of only 0.08 s, and the blast ends
                  // at 1.92; the pitch is highest, 560, at 1.2.
                  l.tilt = 7000;
                  l.roughnessHz = 70;
                  l.roughness = 0.45f;
                  l.vibratoHz = 7;
                  l.vibrato = 0.5f;
                  l.breath = 0.1f;
              })});

    // Fox: three thin, yelping screams.
    add("Fox", 1.8f,
        {with(voice(repeated(0.06f, 3, 0.55f, 0.03f, 0.18f, 0.15f, 0.9f),
                    {{0.06f, 850},
                     {0.2f, 1150},
                     {0.42f, 700},
                     {0.61f, 850},
                     {0.75f, 1150},
                     {0.97f, 700},
                     {1.16f, 850},
                     {1.3f, 1150},
                     {1.52f, 700}},
                    {formant(1400, 400), formant(2800, 500, 0.6f)}),
              [](Layer& l) {
                  // Each scream lasts 0.36 s and has three pitch points, at 0, 0.14 and 0.36 s
                  // after its start, so the 700 falls right at the end of its release: 0.06 + 0.36
                  // = 0.42.
                  l.breath = 0.35f;
                  l.tilt = 5000;
                  l.jitter = 0.5f;
              })});

    // Frog: "rib-bit", two croaks, each a fast train of resonant pulses.
    add("Frog", 1.3f,
        {with(pulses(syllables({{0.08f, 0.02f, 0.17f, 0.05f}, {0.5f, 0.02f, 0.24f, 0.08f, 0.9f}}), flat(38), 520,
                     0.022f),
              [](Layer& l) {
                  // The croaks run from 0.08 to 0.32 and from 0.5 to 0.84. The voice layer below
                  // uses the same times at lower levels, so a change to one list belongs in the
                  // other too.
                  l.pulseNoise = 0.25f;
                  l.sweep = 0.8f;
                  // Assigned here because pulses takes no formants.
                  l.formants = {formant(500, 200), formant(1500, 300, 0.6f)};
              }),
         with(voice(syllables({{0.08f, 0.02f, 0.17f, 0.05f, 0.4f}, {0.5f, 0.02f, 0.24f, 0.08f, 0.35f}}), flat(110),
                    {formant(450, 150)}),
              [](Layer& l) { l.tilt = 1000; })});

    // Giraffe: a low hum with the mouth closed, ending in a snort.
    add("Giraffe", 2.4f,
        {with(voice(swell(0.05f, 0.4f, 1.1f, 0.4f), {{0, 92}, {1.0f, 96}, {1.9f, 88}},
                    {formant(250, 80), formant(2200, 200, 0.05f)}),
              [](Layer& l) {
                  // The hum ends at 0.05 + 0.4 + 1.1 + 0.4 = 1.95, the moment the snort below
                  // starts; lengthening the hum would make them overlap.
                  l.tilt = 500;
                  l.vibratoHz = 3;
                  l.vibrato = 0.2f;
              }),
         noise(swell(1.95f, 0.02f, 0.1f, 0.25f, 0.9f), 500, 6000, {formant(1200, 900)})});

    // Horse: a whinny, high and trembling, falling into a lower neigh.
    add("Horse", 2.2f,
        {with(voice(swell(0.05f, 0.1f, 1.55f, 0.45f), {{0, 950}, {0.3f, 1050}, {1.0f, 800}, {1.6f, 480}, {2.1f, 380}},
                    {formant({{0, 900}, {2.0f, 650}}, 250), formant({{0, 1900}, {2.0f, 1400}}, 300, 0.7f),
                     formant(3000, 400, 0.35f)}),
              [](Layer& l) {
                  // The level holds from 0.15 to 1.7 while the pitch drops from its peak of 1050
                  // at 0.3; halfway between the points at 1.0 and 1.6 it reads 640.
                  l.vibratoHz = 11;
                  l.vibrato = 1.6f;
                  l.breath = 0.25f;
                  l.tilt = 4500;
                  l.jitter = 0.5f;
              })});

    // Iguana: two short puffs of hiss.
    add("Iguana", 1.3f,
        {noise(syllables({{0.05f, 0.04f, 0.25f, 0.15f}, {0.6f, 0.04f, 0.35f, 0.25f, 0.85f}}), 1200, 5500,
               {formant(2600, 1800)})});

    // Jelly fish: a soft wash of water and little rising bubbles.
    add("JellyFish", 2.0f,
        {noise(swell(0.05f, 0.6f, 0.8f, 0.5f, 0.5f), 80, 900),
         with(pulses(swell(0.1f, 0.2f, 1.3f, 0.3f), flat(9), 420, 0.045f), [](Layer& l) {
             // The bubbles start at 0.1 and end at 1.9, both within the wash, which runs from 0.05
             // to 1.95.
             l.sweep = 2.4f;
             l.scatter = 0.45f;
             l.gain = 0.8f;
         })});

    // Kangaroo: quick, dry tongue clucks and a low cough.
    add("Kangaroo", 1.5f,
        {with(pulses(repeated(0.05f, 2, 0.6f, 0.01f, 0.42f, 0.06f), flat(7), 1400, 0.03f),
              [](Layer& l) {
                  // The two bursts run from 0.05 to 0.54 and from 0.65 to 1.14.
                  l.pulseNoise = 0.4f;
                  l.sweep = 0.7f;
              }),
         with(voice(syllables({{1.1f, 0.02f, 0.1f, 0.15f, 0.6f}}), flat(120),
                    {formant(500, 200), formant(1400, 300, 0.5f)}),
              [](Layer& l) {
                  // The cough starts at 1.1, during the last 0.04 s of the second burst, and ends
                  // at 1.37.
                  l.breath = 0.6f;
                  l.tilt = 1500;
              })});

    // Leopard: "sawing", a row of harsh grunts, breath drawn in and pushed out.
    add("Leopard", 2.4f,
        {with(voice(repeated(0.05f, 6, 0.38f, 0.03f, 0.12f, 0.12f, 0.93f), {{0, 120}, {2.4f, 100}},
                    {formant({{0, 500},
                              {0.2f, 700},
                              {0.4f, 500},
                              {0.6f, 700},
                              {0.8f, 500},
                              {1.0f, 700},
                              {1.2f, 500},
                              {1.4f, 700},
                              {1.6f, 500},
                              {1.8f, 700},
                              {2.0f, 500}},
                             200),
                     formant(1500, 300, 0.5f)}),
              [](Layer& l) {
                  // The first formant swings in a cycle of 0.4 s while the grunts come every 0.38
                  // s, so each grunt starts 0.02 s earlier in the swing than the one before and
                  // they do not sound identical. The sixth starts at 1.95 with level 0.93 to the
                  // fifth power, about 0.7.
                  l.breath = 0.75f;
                  l.roughnessHz = 22;
                  l.roughness = 0.6f;
                  l.tilt = 2500;
              })});

    // Lion: the big roar: a swelling "aaooo", rough and long.
    add("Lion", 2.8f,
        {with(voice(swell(0.05f, 0.45f, 1.5f, 0.75f), {{0, 170}, {0.6f, 240}, {1.6f, 200}, {2.7f, 110}},
                    {formant({{0, 650}, {1.0f, 750}, {2.7f, 450}}, 200), formant({{0, 1150}, {2.7f, 750}}, 250, 0.7f),
                     formant(2600, 400, 0.3f)}),
              [](Layer& l) {
                  // The roar is full from 0.5 to 2.0 and ends at 2.75. The noise has a longer
                  // attack and a shorter release by the same 0.05 s, so it ends then as well.
                  l.breath = 0.3f;
                  l.roughnessHz = 35;
                  l.roughness = 0.5f;
                  l.jitter = 0.8f;
                  l.tilt = 2600;
              }),
         noise(swell(0.05f, 0.5f, 1.5f, 0.7f, 0.4f), 150, 3000, {formant(700, 500)})});

    // Monkey: "ooh-ooh-aah-aah", rising chatter.
    add("Monkey", 1.9f,
        {with(voice(repeated(0.05f, 5, 0.34f, 0.02f, 0.13f, 0.1f),
                    {{0, 480}, {0.34f, 560}, {0.68f, 680}, {1.02f, 820}, {1.36f, 900}, {1.8f, 860}},
                    {formant({{0, 380}, {0.7f, 400}, {0.75f, 900}, {1.8f, 950}}, 180),
                     formant({{0, 900}, {0.7f, 950}, {0.75f, 1500}, {1.8f, 1600}}, 250, 0.7f)}),
              [](Layer& l) {
                  // The formants jump between 0.7 and 0.75, and the third of the five syllables
                  // starts at 0.73: the first two are "ooh" and the last three "aah". The third
                  // reaches full level at 0.75, just as the jump is done. Moving the syllables
                  // means moving the jump.
                  l.breath = 0.15f;
                  l.tilt = 3500;
                  l.jitter = 0.4f;
              })});

    // Moose: a long, wavering nasal wail, rising and then falling.
    add("Moose", 2.6f,
        {with(voice(swell(0.05f, 0.3f, 1.7f, 0.5f), {{0, 200}, {1.0f, 330}, {1.7f, 360}, {2.5f, 230}},
                    {formant({{0, 400}, {1.5f, 600}, {2.5f, 450}}, 150), formant(1200, 200, 0.5f),
                     formant(2500, 250, 0.25f), formant(250, 60, 0.6f)}),
              [](Layer& l) {
                  // The wail ends at 2.55, with the pitch at its highest, 360, at 1.7. The fixed
                  // formant at 250 stays while the first one moves.
                  l.vibratoHz = 5.5f;
                  l.vibrato = 0.6f;
                  l.breath = 0.12f;
                  l.tilt = 1800;
                  l.roughnessHz = 12;
                  l.roughness = 0.2f;
              })});

    // Narwhal: an accelerating click train under a high whistle that glides up and down.
    add("Narwhal", 2.4f,
        {with(pulses(swell(0.05f, 0.1f, 1.9f, 0.3f, 0.8f), {{0, 15}, {1.2f, 60}, {2.3f, 25}}, 6500, 0.003f),
              [](Layer& l) { l.pulseNoise = 0.3f; }),
         with(glide(swell(0.3f, 0.3f, 1.3f, 0.4f, 0.6f), {{0.3f, 2400}, {1.1f, 4600}, {2.3f, 3000}}, 2), [](Layer& l) {
             // The whistle starts at 0.3, a quarter of a second after the clicks, and ends at 2.3,
             // where its last pitch point lies. The click rate meanwhile climbs from 15 to 60 at
             // 1.2 and drops to 25.
             l.vibratoHz = 6;
             l.vibrato = 0.3f;
         })});

    // Octopus: a squirt of water, then gurgling bubbles.
    add("Octopus", 1.7f,
        {noise(swell(0.04f, 0.02f, 0.12f, 0.3f), 300, 6000, {formant(1800, 2000)}),
         with(pulses(swell(0.35f, 0.05f, 0.9f, 0.35f, 0.9f), flat(22), 260, 0.03f), [](Layer& l) {
             // The bubbles start at 0.35, before the squirt has faded out at 0.48, so no gap is
             // heard between them.
             l.sweep = 3.0f;
             l.scatter = 0.5f;
         })});

    // Orca: a pulsed call: a buzzy tone that sweeps up and falls.
    add("Orca", 2.0f,
        {with(voice(swell(0.05f, 0.1f, 1.4f, 0.35f), {{0, 900}, {0.5f, 1800}, {1.2f, 2200}, {1.9f, 1100}},
                    {formant(2500, 1200), formant(5000, 1500, 0.5f)}),
              [](Layer& l) {
                  // The call ends at 1.9, the time of the last pitch point, so the fall from 2200
                  // to 1100 is heard in full.
                  l.tilt = 9000;
                  l.roughnessHz = 300;
                  l.roughness = 0.7f;
              })});

    // Penguin: the donkey-like bray, fast in-and-out honks.
    add("Penguin", 2.4f,
        {with(voice(repeated(0.05f, 6, 0.26f, 0.02f, 0.12f, 0.08f),
                    {{0, 420},
                     {0.15f, 520},
                     {0.3f, 420},
                     {0.45f, 520},
                     {0.6f, 420},
                     {0.75f, 520},
                     {0.9f, 420},
                     {1.05f, 520},
                     {1.2f, 420},
                     {1.35f, 520},
                     {1.5f, 420},
                     {1.65f, 900},
                     {2.3f, 700}},
                    {formant(650, 150), formant(1150, 200, 0.8f), formant(2600, 300, 0.3f)}),
              [](Layer& l) {
                  // The sixth honk runs from 1.35 to 1.57. Its pitch is already climbing from 420
                  // at 1.5 towards 900 at 1.65, which leads into the long honk of the next layer.
                  l.breath = 0.1f;
                  l.tilt = 2500;
                  l.roughnessHz = 55;
                  l.roughness = 0.35f;
              }),
         with(voice(swell(1.62f, 0.05f, 0.45f, 0.25f), {{1.6f, 900}, {2.3f, 700}},
                    {formant(800, 200), formant(1400, 250, 0.8f)}),
              [](Layer& l) {
                  // Starts at 1.62, just after the short honks, and carries on with the pitch of
                  // 900 to 700 that the first layer's contour also ends on.
                  l.vibratoHz = 6;
                  l.vibrato = 0.5f;
                  l.tilt = 3000;
              })});

    // Pig: "oink oink oink", short nasal snorty grunts.
    add("Pig", 1.5f,
        {with(voice(repeated(0.05f, 3, 0.42f, 0.02f, 0.1f, 0.12f, 0.9f),
                    {{0.05f, 170}, {0.2f, 230}, {0.47f, 170}, {0.62f, 230}, {0.89f, 170}, {1.04f, 230}},
                    {formant(500, 120), formant(1600, 250, 0.8f), formant(250, 60, 0.6f)}),
              [](Layer& l) {
                  // The grunts start at 0.05, 0.47 and 0.89, each on a pitch of 170 that rises to
                  // 230 within 0.15 s. The noise layer shares the starts but lasts 0.14 s instead
                  // of 0.24, so it marks the onsets.
                  l.breath = 0.4f;
                  l.roughnessHz = 55;
                  l.roughness = 0.5f;
                  l.tilt = 2500;
              }),
         noise(repeated(0.05f, 3, 0.42f, 0.01f, 0.05f, 0.08f, 0.9f), 700, 4000, {formant(1500, 800)})});

    // Queen bee: the wing buzz, and the queen's "toot-toot" piping on top.
    add("QueenBee", 2.2f,
        {with(noise(swell(0.05f, 0.2f, 1.5f, 0.4f, 0.8f), 150, 3000),
              [](Layer& l) {
                  // The buzz lasts from 0.05 to 2.15 and so runs on beneath all the toots.
                  l.roughnessHz = 230;
                  l.roughness = 0.9f;
                  l.formants = {formant(460, 200), formant(920, 300, 0.5f)};
              }),
         with(voice(repeated(0.9f, 3, 0.38f, 0.03f, 0.22f, 0.08f), {{0.9f, 430}, {2.0f, 470}},
                    {formant(450, 100), formant(900, 200, 0.4f)}),
              [](Layer& l) {
                  // The toots start at 0.9, 1.28 and 1.66 on one slow pitch line from 430 to 470,
                  // so they begin at 430, about 444 and about 458.
                  l.tilt = 1200;
                  l.gain = 0.9f;
              })});

    // Rabbit: munching a carrot, crunch after crunch, and a thump of a hind foot.
    add("Rabbit", 1.8f,
        {with(pulses(repeated(0.05f, 5, 0.24f, 0.01f, 0.05f, 0.06f, 0.92f), flat(140), 2600, 0.004f),
              [](Layer& l) {
                  // The crunches and the noise below use the same level contour, starting at 0.05
                  // and ending at 1.13; keep the two calls equal. The thump follows on its own at
                  // 1.4.
                  l.pulseNoise = 0.8f;
                  l.scatter = 0.6f;
              }),
         noise(repeated(0.05f, 5, 0.24f, 0.01f, 0.05f, 0.06f, 0.92f), 1200, 7000),
         with(glide(syllables({{1.4f, 0.005f, 0.02f, 0.18f}}), {{1.4f, 90}, {1.6f, 55}}, 2),
              [](Layer& l) { l.gain = 1.4f; })});

    // Rhino: two heavy snorts through the nose over a low rumble.
    add("Rhino", 2.0f,
        {noise(syllables({{0.05f, 0.02f, 0.15f, 0.25f}, {0.75f, 0.02f, 0.2f, 0.3f, 0.9f}}), 250, 2500,
               {formant(600, 300), formant(1500, 500, 0.6f)}),
         with(voice(swell(0.05f, 0.3f, 1.2f, 0.4f, 0.7f), {{0, 62}, {1.9f, 55}},
                    {formant(200, 100), formant(500, 150, 0.4f)}),
              [](Layer& l) {
                  // The snorts run from 0.05 to 0.47 and from 0.75 to 1.27; the rumble lasts to
                  // 1.95, so it fills the pause and the end.
                  l.roughnessHz = 14;
                  l.roughness = 0.5f;
                  l.tilt = 600;
              })});

    // Snake: one long, sharp hiss that swells and fades.
    add("Snake", 2.4f, {with(noise(swell(0.05f, 0.5f, 1.3f, 0.5f), 4000, 12000, {formant(7000, 4000)}), [](Layer& l) {
            // The hiss swells until 0.55, holds to 1.85 and fades by 2.35.
            l.roughnessHz = 3;
            l.roughness = 0.15f;
        })});

    // Turtle: a splash into the water, then a slow breath out.
    add("Turtle", 2.0f,
        {noise(swell(0.04f, 0.008f, 0.05f, 0.45f), 150, 8000, {formant(900, 1500), formant(3500, 3000, 0.6f)}),
         with(pulses(swell(0.1f, 0.05f, 0.4f, 0.3f, 0.6f), flat(30), 700, 0.025f),
              [](Layer& l) {
                  // The splash has faded by 0.55 and these bubbles by 0.85, so both are over when
                  // the breath starts at 0.9.
                  l.sweep = 2.0f;
                  l.scatter = 0.6f;
              }),
         noise(swell(0.9f, 0.3f, 0.4f, 0.5f, 0.55f), 200, 1500, {formant(500, 400)})});

    // Urial: "baa-aa", a trembling bleat on a bright vowel.
    add("Urial", 1.6f,
        {with(voice(swell(0.05f, 0.06f, 1.05f, 0.35f), {{0, 310}, {0.3f, 340}, {1.4f, 290}},
                    {formant(850, 150), formant(1750, 220, 0.8f), formant(2800, 300, 0.4f)}),
              [](Layer& l) {
                  // The vibrato and the roughness share the value 8; change them together to keep
                  // one tremble.
                  l.vibratoHz = 8;
                  l.vibrato = 0.8f;
                  l.roughnessHz = 8;
                  l.roughness = 0.5f;
                  l.breath = 0.15f;
                  l.tilt = 3500;
              })});

    // Vulture: hissing bursts and a croaky grunt.
    add("Vulture", 1.8f,
        {noise(syllables({{0.05f, 0.03f, 0.2f, 0.1f}, {0.5f, 0.03f, 0.25f, 0.12f}}), 1500, 8000),
         with(voice(swell(1.0f, 0.03f, 0.35f, 0.3f), {{1.0f, 95}, {1.6f, 80}},
                    {formant(400, 150), formant(1000, 200, 0.6f)}),
              [](Layer& l) {
                  // The second hiss ends at 0.9, so the grunt at 1.0 stands alone. It ends at
                  // 1.68.
                  l.roughnessHz = 25;
                  l.roughness = 0.7f;
                  l.breath = 0.4f;
                  l.tilt = 1500;
              })});

    // Whale: a slow song: a deep moan gliding up and down again.
    add("Whale", 3.0f,
        {with(glide(swell(0.05f, 0.5f, 1.8f, 0.6f), {{0, 70}, {1.0f, 180}, {1.8f, 240}, {2.9f, 90}}, 4), [](Layer& l) {
            // The moan is at full level from 0.55 to 2.35, which covers the peak of the pitch, 240
            // at 1.8; the drop towards 90 falls mostly into the release.
            l.vibratoHz = 2.5f;
            l.vibrato = 0.4f;
            l.formants = {formant(350, 300), formant(150, 200, 0.8f)};
        })});

    // X-ray fish: the knocking grunts fish make by drumming, with a few bubbles.
    add("XrayFish", 1.4f,
        {with(pulses(repeated(0.05f, 3, 0.4f, 0.01f, 0.18f, 0.05f), flat(24), 160, 0.03f),
              [](Layer& l) { l.pulseNoise = 0.15f; }),
         with(pulses(swell(0.2f, 0.05f, 0.9f, 0.2f, 0.4f), flat(6), 900, 0.03f), [](Layer& l) {
             // The bubbles last from 0.2 to 1.35, at level 0.4, while the knocks start at 0.05,
             // 0.45 and 0.85 and end at 1.09.
             l.sweep = 2.2f;
             l.scatter = 0.5f;
         })});

    // Yak: low, rough grunts, like a pig's but deep and slow.
    add("Yak", 1.9f,
        {with(voice(repeated(0.05f, 3, 0.6f, 0.05f, 0.2f, 0.2f, 0.9f), {{0, 78}, {1.9f, 70}},
                    {formant(320, 100), formant(800, 150, 0.5f), formant(2000, 250, 0.15f)}),
              [](Layer& l) {
                  // The grunts start at 0.05, 0.65 and 1.25 with levels 1, 0.9 and 0.81, and 0.15
                  // s of silence lies between them.
                  l.breath = 0.3f;
                  l.roughnessHz = 20;
                  l.roughness = 0.6f;
                  l.tilt = 900;
                  l.jitter = 0.8f;
              })});

    // Zebra: "kwa-ha-ha", a barking bray of alternating high and low.
    add("Zebra", 2.2f,
        {with(voice(repeated(0.05f, 7, 0.28f, 0.015f, 0.1f, 0.09f, 0.93f),
                    {{0, 650},
                     {0.15f, 300},
                     {0.33f, 650},
                     {0.47f, 300},
                     {0.61f, 650},
                     {0.75f, 300},
                     {0.89f, 650},
                     {1.03f, 300},
                     {1.17f, 650},
                     {1.31f, 300},
                     {1.45f, 650},
                     {1.59f, 300},
                     {1.73f, 650},
                     {1.87f, 300}},
                    {formant(900, 200), formant(1500, 250, 0.7f), formant(2800, 350, 0.3f)}),
              [](Layer& l) {
                  // From the second syllable on, the pitch is 650 at the start and 300 after 0.14
                  // s: starts at 0.33, 0.61 and so on to 1.73. The count of 7 and the spacing of
                  // 0.28 must therefore match the list of points.
                  l.breath = 0.3f;
                  l.tilt = 3000;
                  l.roughnessHz = 40;
                  l.roughness = 0.3f;
              })});

    // The card is found: a short, bright three-note chime going up (C6, E6, G6).
    add("card_found", 1.0f, {with(Layer{}, [](Layer& l) {
            // No maker exists for this source, so a default Layer is filled in here. It has a list
            // of notes 0.08 s apart in place of a pitch contour, and a constant level that leaves
            // the fading to decay.
            l.source = Source::Bell;
            l.level = flat(1);
            l.notes = {{0.01f, 1046.5f}, {0.09f, 1318.5f}, {0.17f, 1568.0f}};
            l.decay = 0.28f;
        })});

    return r;
}

}  // namespace

const std::vector<CallRecipe>& callRecipes() {
    // Built on the first call and kept until the program ends, so references and pointers into the
    // list stay valid; C++ makes this initialisation happen once even if several threads call at
    // the same time.
    static const std::vector<CallRecipe> recipes = makeRecipes();
    return recipes;
}

// Compares the exact name, upper and lower case included, so "JellyFish" is found and "Jellyfish"
// is not. The result points into the shared list and must not be deleted.
const CallRecipe* findRecipe(const std::string& name) {
    for (const CallRecipe& r : callRecipes())
        if (r.name == name) return &r;
    // An unknown name is an ordinary outcome, which the caller has to test for before using the
    // pointer.
    return nullptr;
}

}  // namespace faunix::sounds
