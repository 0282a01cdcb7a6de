#pragma once
// The runner's view of the drawn frame: pixels and snapshots of the screen as the last frame drew
// it. Only a run with drawing on (--render) has one; without it `snapshot` does nothing and a
// pixel cannot be read (a scenario error), so the transcript never depends on drawing.

#include <filesystem>
#include <string>
#include <utility>

#include "platform/core/Engine.h"

namespace faunix {

// Starts the headless drawing back end; false and `error` when there is no OpenGL context.
bool startDrawing(engine::Engine& engine, std::string& error);
bool drawing(engine::Engine& engine);

// "R G B" of the screen pixel at (x, y), origin bottom left; throws std::runtime_error without
// drawing or outside the screen.
std::string pixelText(engine::Engine& engine, int x, int y);
// The pixel of the drawn screen at the place of pixel (x, y) of a fromWidth x fromHeight screen
// (the one whose centre holds that pixel's centre); throws std::runtime_error without drawing.
std::pair<int, int> scaledPixel(engine::Engine& engine, int x, int y, int fromWidth, int fromHeight);
// Whether every channel is within `tolerance`; `actual` receives pixelText's value.
bool pixelMatches(engine::Engine& engine, int x, int y, int r, int g, int b, int tolerance, std::string& actual);
// Writes the screen as a PNG to `file` (written whole); does nothing without drawing. Throws
// std::runtime_error when it cannot be written.
void snapshot(engine::Engine& engine, const std::filesystem::path& file);

}  // namespace faunix
