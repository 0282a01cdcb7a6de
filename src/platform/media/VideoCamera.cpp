#include "platform/media/VideoCamera.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {
// Pictures decoded ahead of the one the app shows: enough to cover a slow decode, little memory.
constexpr std::size_t decodeAhead = 2;

// FFmpeg first: with OpenCV's own Motion JPEG reader libjpeg finds some pictures of our card
// videos cut short ("Corrupt JPEG data: premature end of data segment" on the terminal about once
// a second), where FFmpeg decodes the same files cleanly. OpenCV's reader is the fallback.
bool openCapture(cv::VideoCapture& capture, const std::filesystem::path& file) {
    return capture.open(file.string(), cv::CAP_FFMPEG) || capture.open(file.string(), cv::CAP_OPENCV_MJPEG);
}

bool usable(const cv::Mat& bgr) {
    return !bgr.empty() && bgr.type() == CV_8UC3 && CameraPicture::withinLimits(bgr.cols, bgr.rows);
}
}  // namespace

// The worker reads the file from its start to its end, then opens it again for the next pass,
// and so on. Each picture is numbered by its pass and its place in the pass (1 the first);
// pictures the app no longer needs (before the one it asked for last) are only grabbed, not
// decoded.
struct VideoCamera::Decoder {
    struct Decoded {
        int pass = 0;
        long number = 0;
        CameraPicture picture;
    };

    std::filesystem::path file;
    cv::VideoCapture capture;  // the worker's alone once it runs
    std::thread thread;

    std::mutex lock;
    std::condition_variable changed;
    // Guarded by lock:
    std::vector<Decoded> ready;        // in the order of the file
    std::vector<CameraPicture> spare;  // buffers to decode into again
    std::map<int, long> passLength;    // pass -> its number of pictures, once its end was read
    bool exhausted = false;            // the file could not be read again: no further pass
    bool stopping = false;
    int wantedPass = 0;
    long wantedNumber = 1;

    void run() {
        int pass = 0;
        long next = 1;
        cv::Mat bgr;
        for (;;) {
            bool skip = false;
            {
                std::unique_lock guard(lock);
                changed.wait(guard, [&] { return stopping || ready.size() < decodeAhead; });
                if (stopping) return;
                skip = pass == wantedPass && next < wantedNumber;
            }
            bool ok = false;
            try {
                ok = skip ? capture.grab() : capture.read(bgr) && usable(bgr);
            } catch (const cv::Exception&) {
                ok = false;
            }
            if (ok && skip) {
                ++next;
                continue;
            }
            if (!ok) {
                // From the start again, opened anew: not every reader seeks.
                bool reopened = false;
                try {
                    reopened = next > 1 && openCapture(capture, file);
                } catch (const cv::Exception&) {
                    reopened = false;
                }
                std::lock_guard guard(lock);
                passLength[pass] = next - 1;
                exhausted = !reopened;
                changed.notify_all();
                if (exhausted) return;
                ++pass;
                next = 1;
                continue;
            }
            CameraPicture picture;
            {
                std::lock_guard guard(lock);
                if (!spare.empty()) {
                    picture = std::move(spare.back());
                    spare.pop_back();
                }
            }
            picture.width = bgr.cols;
            picture.height = bgr.rows;
            picture.rgb.resize(static_cast<std::size_t>(bgr.cols) * static_cast<std::size_t>(bgr.rows) * 3);
            cv::Mat rgb(bgr.rows, bgr.cols, CV_8UC3, picture.rgb.data());
            cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
            std::lock_guard guard(lock);
            ready.push_back({pass, next, std::move(picture)});
            changed.notify_all();
            ++next;
        }
    }

    // Waits until picture `number` of `pass` is decoded (true, moved into `into`) or the pass
    // ended before it (false). Pictures before it are dropped.
    bool take(int pass, long number, CameraPicture& into) {
        std::unique_lock guard(lock);
        passLength.erase(passLength.begin(), passLength.lower_bound(pass));  // passes played out
        wantedPass = pass;
        wantedNumber = number;
        changed.notify_all();
        for (;;) {
            while (!ready.empty() &&
                   (ready.front().pass < pass || (ready.front().pass == pass && ready.front().number < number))) {
                spare.push_back(std::move(ready.front().picture));
                ready.erase(ready.begin());
                changed.notify_all();
            }
            if (!ready.empty() && ready.front().pass == pass) {
                std::swap(into, ready.front().picture);
                spare.push_back(std::move(ready.front().picture));
                ready.erase(ready.begin());
                changed.notify_all();
                return true;
            }
            const auto length = passLength.find(pass);
            if (length != passLength.end() && number > length->second) return false;
            if (exhausted && (passLength.empty() || passLength.rbegin()->first < pass)) return false;
            changed.wait(guard);
        }
    }

    // Whether a pass after `pass` has pictures (waits until the worker knows).
    bool passAfterHasPictures(int pass) {
        std::unique_lock guard(lock);
        for (;;) {
            if (!ready.empty() && ready.back().pass > pass) return true;
            const auto length = passLength.find(pass + 1);
            if (length != passLength.end()) return length->second > 0;
            if (exhausted) return false;
            changed.wait(guard);
        }
    }

    void finish() {
        {
            std::lock_guard guard(lock);
            stopping = true;
            changed.notify_all();
        }
        if (thread.joinable()) thread.join();
    }
};

VideoCamera::VideoCamera(Engine& owner) : engine(owner) {}

VideoCamera::~VideoCamera() {
    if (decoder) decoder->finish();
}

bool VideoCamera::play(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail("cannot read " + file.string());
    auto opened = std::make_unique<Decoder>();
    try {
        if (!openCapture(opened->capture, file)) return fail(file.string() + " is not a video that can be read");
    } catch (const cv::Exception& e) {
        return fail(file.string() + ": " + e.what());
    }
    const double width = opened->capture.get(cv::CAP_PROP_FRAME_WIDTH),
                 height = opened->capture.get(cv::CAP_PROP_FRAME_HEIGHT);
    // (A size the container does not state reads as 0; each picture is checked again as it is decoded.)
    if (width > CameraPicture::maxSide || height > CameraPicture::maxSide ||
        width * height > static_cast<double>(CameraPicture::maxPixels))
        return fail(file.string() + ": frames larger than a camera picture may be (" +
                    std::to_string(CameraPicture::maxSide) + " pixels a side, " +
                    std::to_string(CameraPicture::maxPixels) + " pixels)");
    const double rate = opened->capture.get(cv::CAP_PROP_FPS);
    if (decoder) decoder->finish();
    opened->file = file;
    Decoder* worker = opened.get();
    opened->thread = std::thread([worker] { worker->run(); });
    decoder = std::move(opened);
    playingFile = file;
    fps = std::isfinite(rate) && rate > 0 && rate <= 240 ? rate : 30;
    playedTime = 0;
    pass = 0;
    delivered = 0;
    engine.log().info("VideoCamera: playing " + file.filename().string());
    return true;
}

void VideoCamera::stop() {
    if (!decoder) return;
    decoder->finish();
    decoder.reset();
    engine.service<CameraFrame>().clear();
}

void VideoCamera::beginFrame() {
    if (!decoder || paused) return;
    const long due = static_cast<long>(std::floor(playedTime * fps + 1e-6)) + 1;
    playedTime += engine.time().deltaTime;
    if (delivered >= due) return;
    bool ok = decoder->take(pass, due, buffer);
    if (ok) {
        delivered = due;
    } else if (looping && delivered > 0 && decoder->passAfterHasPictures(pass)) {
        // From the start again: the first picture now, the video's clock from there.
        ++pass;
        playedTime = engine.time().deltaTime;
        ok = decoder->take(pass, 1, buffer);
        delivered = 1;
    }
    if (!ok) {
        engine.log().info("VideoCamera: " + playingFile.filename().string() + " ended");
        stop();
        return;
    }
    engine.service<CameraFrame>().submit(buffer, engine.time().time);
}

}  // namespace engine
