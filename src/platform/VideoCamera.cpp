/*
 * Plays a video file as if it were the camera, handing its pictures to the CameraFrame service.
 * play() opens the file and resets the clock; beginFrame() then works out from the elapsed time
 * which video frame is due, skips those it is late for, and submits the newest as RGB. The end of
 * the video either reopens the file or calls stop(), which also clears the camera picture.
 */
#include "platform/VideoCamera.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr int maxSide = 8192;

// Our own videos are Motion JPEG, which OpenCV reads itself; anything else goes to FFmpeg.
bool openCapture(cv::VideoCapture& capture, const std::filesystem::path& file) {
    return capture.open(file.string(), cv::CAP_OPENCV_MJPEG) || capture.open(file.string(), cv::CAP_FFMPEG);
}
}  // namespace

struct VideoCamera::Playback {
    cv::VideoCapture capture;
    cv::Mat bgr;
};

VideoCamera::VideoCamera(Engine& engine) : engine(engine) {}

VideoCamera::~VideoCamera() = default;

bool VideoCamera::play(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail("cannot read " + file.string());
    // Opened apart from the current playback, so a failure leaves a video that is already playing
    // untouched.
    auto opened = std::make_unique<Playback>();
    try {
        if (!openCapture(opened->capture, file)) return fail(file.string() + " is not a video that can be read");
    } catch (const cv::Exception& e) {
        return fail(file.string() + ": " + e.what());
    }
    const double width = opened->capture.get(cv::CAP_PROP_FRAME_WIDTH), height = opened->capture.get(cv::CAP_PROP_FRAME_HEIGHT);
    if (width > maxSide || height > maxSide) return fail(file.string() + ": frames larger than 8192 pixels a side");
    const double rate = opened->capture.get(cv::CAP_PROP_FPS);
    playback = std::move(opened);
    playingFile = file;
    // A rate that is NaN, infinite, zero, negative or above 240 falls back to 30, which keeps the
    // frame arithmetic in beginFrame() finite.
    fps = std::isfinite(rate) && rate > 0 && rate <= 240 ? rate : 30;
    playedTime = 0;
    delivered = 0;
    engine.log().info("VideoCamera: playing " + file.filename().string());
    return true;
}

void VideoCamera::stop() {
    // With nothing playing, the camera picture is left as it is.
    if (!playback) return;
    playback.reset();
    engine.service<CameraFrame>().clear();
}

void VideoCamera::beginFrame() {
    if (!playback || paused) return;
    // Counts the frames that should be out by now, before this frame's time is added, so the first
    // is due at time 0. At 30 fps and 0.1 s, 3 + 1 = 4 are due; the small term catches sums that
    // land just under a whole number.
    const long due = static_cast<long>(std::floor(playedTime * fps + 1e-6)) + 1;
    playedTime += engine.time().deltaTime;
    if (delivered >= due) return;
    bool ok = true;
    // Late frames are grabbed but not retrieved: with 1 delivered and 4 due, two are skipped and
    // the fourth is read below.
    while (ok && delivered + 1 < due) {
        ok = playback->capture.grab();
        ++delivered;
    }
    cv::Mat& bgr = playback->bgr;
    if (ok) ok = playback->capture.read(bgr) && !bgr.empty() && bgr.type() == CV_8UC3 && bgr.cols <= maxSide && bgr.rows <= maxSide;
    // With no more than one frame counted, a failure ends playback instead of reopening the file.
    if (!ok && looping && delivered > 1) {
        // From the start again (opened anew: not every reader seeks): the first frame now, the
        // video's clock from there.
        playedTime = engine.time().deltaTime;
        delivered = 0;
        try {
            ok = openCapture(playback->capture, playingFile) && playback->capture.read(bgr) && !bgr.empty() &&
                 bgr.type() == CV_8UC3 && bgr.cols <= maxSide && bgr.rows <= maxSide;
        } catch (const cv::Exception&) {
            ok = false;
        }
    }
    if (!ok) {
        engine.log().info("VideoCamera: " + playingFile.filename().string() + " ended");
        // Destroys the Playback that bgr refers into, so bgr must not be used after this.
        stop();
        return;
    }
    ++delivered;
    buffer.width = bgr.cols;
    buffer.height = bgr.rows;
    buffer.rgb.resize(static_cast<std::size_t>(bgr.cols) * bgr.rows * 3);
    // Wraps the buffer's memory, so the conversion writes straight into it; the resize has to come
    // first.
    cv::Mat rgb(bgr.rows, bgr.cols, CV_8UC3, buffer.rgb.data());
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    engine.service<CameraFrame>().submit(buffer, engine.time().time);
}

}  // namespace engine
