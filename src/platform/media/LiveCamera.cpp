/*
 * Reads a capture device on a thread of its own and passes on the newest picture at most once per
 * engine frame. open proves the device with one read before it starts the thread; the thread then
 * overwrites a single shared picture, which beginFrame swaps out under the lock and submits.
 * Pictures read between two frames replace each other, so nothing queues up. After a bad read the
 * thread ends, and beginFrame closes the device through stop.
 */
#include "platform/media/LiveCamera.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// The worker sizes its buffer at 3 bytes per pixel, so only 8-bit pictures of three channels are
// accepted.
bool usable(const cv::Mat& bgr) {
    return !bgr.empty() && bgr.type() == CV_8UC3 && CameraPicture::withinLimits(bgr.cols, bgr.rows);
}
}  // namespace

struct LiveCamera::Worker {
    cv::VideoCapture capture;
    std::thread thread;
    // Atomic because the loop tests it without the lock. It is tested between reads, so stop() has
    // to wait out a read in progress.
    std::atomic<bool> stopping{false};
    std::mutex lock;
    CameraPicture latest;  // RGB, guarded by lock
    bool fresh = false;    // guarded by lock
    bool failed = false;   // guarded by lock

    void run() {
        cv::Mat bgr;
        cv::Mat rgb;
        while (!stopping) {
            // The read blocks at the device's pace and is done before the lock is taken, so
            // beginFrame waits for a conversion at most, never for the device.
            const bool ok = capture.read(bgr) && usable(bgr);
            std::lock_guard guard(lock);
            if (!ok) {
                failed = true;
                return;
            }
            latest.width = bgr.cols;
            latest.height = bgr.rows;
            latest.rgb.resize(static_cast<std::size_t>(bgr.cols) * static_cast<std::size_t>(bgr.rows) * 3);
            // Wraps the storage of latest.rgb, so cvtColor writes straight into it, size and type
            // already matching. The wrapper is made anew for each picture because the resize or
            // the swap in beginFrame may have changed the storage.
            rgb = cv::Mat(bgr.rows, bgr.cols, CV_8UC3, latest.rgb.data());
            cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
            fresh = true;
        }
    }
};

LiveCamera::LiveCamera(Engine& owner) : engine(owner) {}

LiveCamera::~LiveCamera() { stop(); }

std::vector<std::string> LiveCamera::devices() {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string file = entry.path().filename().string();
        // The size test rules out a bare "video", for which the digit check would pass on an empty
        // range.
        if (file.starts_with("video") && file.size() > 5 &&
            std::all_of(file.begin() + 5, file.end(), [](char c) { return c >= '0' && c <= '9'; }))
            found.push_back(entry.path().string());
    }
    // /dev/video2 before /dev/video10.
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return found;
}

bool LiveCamera::open(const std::string& device, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    // The previous device is closed first, so a failed open leaves no camera running.
    stop();
    auto opened = std::make_unique<Worker>();
    int index = -1;
    const auto [end, parsed] = std::from_chars(device.data(), device.data() + device.size(), index);
    // The whole text must be a number: "0" opens index 0, while "/dev/video0" is opened by its
    // path.
    const bool isIndex = parsed == std::errc() && end == device.data() + device.size() && index >= 0;
    try {
        const bool ok =
            isIndex ? opened->capture.open(index, cv::CAP_V4L2) : opened->capture.open(device, cv::CAP_V4L2);
        if (!ok || !opened->capture.isOpened()) return fail("no camera at " + device);
        cv::Mat first;
        if (!opened->capture.read(first) || !usable(first))
            return fail("the camera at " + device + " gives no picture");
    } catch (const cv::Exception& e) {
        return fail(device + ": " + e.what());
    }
    // The Worker keeps its heap address when the unique_ptr moves into the member, so the thread's
    // pointer stays valid.
    Worker* raw = opened.get();
    opened->thread = std::thread([raw] { raw->run(); });
    worker = std::move(opened);
    name = device;
    delivered = 0;
    engine.log().info("LiveCamera: " + device);
    return true;
}

void LiveCamera::stop() {
    if (!worker) return;
    worker->stopping = true;
    // The thread uses the Worker's members, so it must have ended before the Worker is destroyed.
    if (worker->thread.joinable()) worker->thread.join();
    worker.reset();
    engine.service<CameraFrame>().clear();
}

void LiveCamera::beginFrame() {
    if (!worker) return;
    bool failed = false, fresh = false;
    {
        std::lock_guard guard(worker->lock);
        failed = worker->failed;
        // A failure outranks a picture still waiting, which is then dropped.
        fresh = !failed && worker->fresh;
        if (fresh) {
            std::swap(buffer, worker->latest);  // the worker fills the other buffer next
            worker->fresh = false;
        }
    }
    // Handled after the lock is released, because stop() destroys the Worker together with its
    // mutex.
    if (failed) {
        engine.log().warning("LiveCamera: " + name + " stopped");
        stop();
        return;
    }
    if (!fresh) return;
    ++delivered;
    engine.service<CameraFrame>().submit(buffer, engine.time().time);
}

}  // namespace engine
