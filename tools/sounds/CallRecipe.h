#pragma once
// CallRecipe: the small description an animal's call is synthesised from (CallSynthesiser.h).
//
// A call is a few layers mixed together, each one sound source shaped in time by its level contour
// (its attack, body and release, or a row of syllables) and in frequency by its filters:
//   voice   a glottal or reed pulse train along a pitch contour (vibrato, jitter, breath noise,
//           roughness), through formant filters: moos, bleats, meows, roars, barks, trumpets
//   noise   white noise through band or formant filters: hiss, buzz, rustle, splash, breath
//   pulses  a train of short decaying tone bursts at a rate that follows the pitch contour:
//           croaks, chirps, clicks, clucks, bubbles
//   glide   a slowly gliding tone with a few harmonics: whale and narwhal song
//   bell    struck notes with inharmonic partials: the card's chime
// Contours are breakpoints (seconds from the call's start, value), linear in between and held
// flat past their ends.

#include <string>
#include <vector>

namespace faunix::sounds {

struct Point {
    float t;
    float v;
};
using Contour = std::vector<Point>;

// The value of a contour at time t (0 for an empty contour).
float valueAt(const Contour& contour, float t);

// A level contour of syllables: each starts at `start`, rises in `attack`, holds `hold`, falls in
// `release` (seconds), at the syllable's `level`.
struct Syllable {
    float start, attack, hold, release, level = 1;
};
Contour syllables(const std::vector<Syllable>& list);

// A band-pass resonance whose centre follows a contour (Hz), its gain relative to the others.
struct Formant {
    Contour hz;
    float bandwidth;
    float gain = 1;
};

enum class Source { Voice, Noise, Pulses, Glide, Bell };

struct Layer {
    Source source = Source::Voice;
    Contour level;                  // amplitude over time, 0..1
    Contour pitch;                  // Hz: voice and glide pitch, pulses per second, ignored by noise
    std::vector<Formant> formants;  // empty: the source unfiltered
    float gain = 1;                 // of the layer in the mix

    // voice
    float tilt = 3000;      // Hz: the source's high end rolls off above this
    float breath = 0;       // share of noise in the source (0..1)
    float vibratoHz = 0;    // vibrato rate
    float vibrato = 0;      // vibrato depth, semitones
    float jitter = 0;       // slow random pitch wander, semitones
    float roughnessHz = 0;  // amplitude modulation rate (a growl's rattle, a buzz's wingbeat)
    float roughness = 0;    // its depth (0..1)
    // noise
    float lowCut = 0;   // Hz, 0: none
    float highCut = 0;  // Hz, 0: none
    // pulses
    float carrier = 1000;       // Hz: the tone of each pulse
    float sweep = 1;            // carrier ratio from a pulse's start to its end (a chirp's glide)
    float pulseLength = 0.01f;  // seconds
    float pulseNoise = 0;       // share of noise in each pulse
    float scatter = 0;          // random shift of each pulse, share of the period
    // glide
    int harmonics = 1;  // tones at 1, 2, ... times the pitch, each half as loud
    // bell
    std::vector<Point> notes;  // struck at t, fundamental v (Hz)
    float decay = 0.3f;        // seconds for a note to fall by 1/e
};

struct CallRecipe {
    std::string name;  // the clip's name: the app loads "sounds/" + name
    float seconds;
    std::vector<Layer> layers;
    unsigned seed = 1;  // the noise of the call
};

// The app's sounds: one call per catalogue model ("Ant" ... "Bear2") and the card's "card_found" chime.
const std::vector<CallRecipe>& callRecipes();
const CallRecipe* findRecipe(const std::string& name);

}  // namespace faunix::sounds
