#pragma once
// CallSheet: one picture with a labelled spectrogram per call, so a person sees the calls
// at a glance.
//
// Tiles run left to right, `columns` to a row. Each shows the first 3 s of its call (grey lines at
// 1 s and 2 s; a call ends where its picture goes dark) from 60 Hz at the bottom to 16 kHz at the
// top on the mel scale (grey lines at 500 Hz, 2 kHz and 8 kHz), power from -100 dB (black) through
// purple and orange to -10 dB (pale yellow). Above it: the label in DejaVu Sans.

#include <string>
#include <vector>

#include "platform/core/Texture.h"
#include "platform/ui/Fonts.h"

namespace faunix::sounds {

struct SheetEntry {
    std::string label;
    std::vector<float> samples;
    int rate;
};

inline constexpr int tileWidth = 330;   // 3 s
inline constexpr int tileHeight = 160;  // 60 Hz .. 16 kHz
inline constexpr int labelHeight = 28;
inline constexpr int tileMargin = 10;

// The tile's top-left corner (pixels from the picture's top-left) for entry `index`.
struct TilePlace {
    int x, y;
};
TilePlace tilePlace(int index, int columns);
// The picture row (from the tile's top) of a frequency.
int rowOfHz(float hz);

engine::Texture drawSheet(const std::vector<SheetEntry>& entries, const engine::Fonts& fonts, int columns = 6);

}  // namespace faunix::sounds
