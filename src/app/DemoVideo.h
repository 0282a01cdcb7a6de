#pragma once
// The demo run as a video anyone can watch: `faunix demo --render --video FILE.mp4` writes what
// the screen showed, frame by frame (30 a second, interface included, at most 1280 pixels wide),
// and the whole sound mix into an MP4 (H.264 and AAC), encoded on the writer's worker thread.

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace faunix {

// Call once drawing has started; false and *error when the file cannot be opened.
bool startDemoVideo(engine::Engine& engine, const std::filesystem::path& file, std::string* error);
// Ends the video and waits until it is written; false and *error when writing failed.
bool finishDemoVideo(engine::Engine& engine, std::string* error);

}  // namespace faunix
