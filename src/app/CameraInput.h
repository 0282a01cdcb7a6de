#pragma once
// The app's camera: a video file played as the device camera, its frames recognised against the
// card datasets that ship in the package folder (<StreamingAssets>/Vuforia/*.xml and their .dat),
// loaded the first time the camera starts. The camera belongs to the run, not to a scene: as on a
// phone, it runs while a view with cards is open (some image target is active) or the view shows
// its picture (the main camera's showCameraFeed): the video stands still in the other scenes.

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace faunix {

// False and *error when a dataset cannot be loaded or the video cannot be opened. A looping video
// starts again at its end (the desktop's bundled card video).
bool startCamera(engine::Engine& engine, const std::filesystem::path& video, std::string* error = nullptr,
                 bool looping = false);
// A camera device ("/dev/video0" or an index) instead of a video, its frames recognised the same way.
bool startLiveCamera(engine::Engine& engine, const std::string& device, std::string* error = nullptr);
void stopCamera(engine::Engine& engine);
// The video the camera plays starts again at its end from now on; false when no video plays.
bool loopCamera(engine::Engine& engine);

}  // namespace faunix
