/*
 * Turns camera pictures into found and lost reports and into positions for the scene's image
 * targets. afterUpdate() drives it: it collects what the worker finished, brings the recogniser's
 * target list up to date, repeats old reports where needed, then processes a new picture at once
 * or hands it to the worker. reportedFound runs parallel to the recogniser's targets and remembers
 * what was last told. While the worker is working, the recogniser belongs to it, so code that
 * changes or reads its targets first waits or backs off.
 */
#include "platform/ar/CameraTracker.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/ar/ImageTargetTracker.h"
#include "platform/ar/detail/CardRecognizer.h"
#include "platform/core/CameraFrame.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/world/Camera.h"

namespace engine {

// One picture at a time: the main thread hands over a copy and leaves the recogniser alone until
// the worker has finished with it.
struct CameraTracker::Worker {
    // Guards the flags, which form three states: idle (neither set), working (busy alone) and
    // finished (both). start() leads from idle to working, run() to finished, and takeFindings()
    // back to idle.
    std::mutex lock;
    std::condition_variable wake;  // a picture to recognise, or stop
    std::condition_variable done;  // the picture is recognised
    bool stopping = false;
    bool busy = false;      // the recogniser is the worker's
    bool finished = false;  // its findings wait to be reported
    cv::Mat picture;        // RGB, the worker's own copy
    CardRecognizer* cards = nullptr;
    std::thread thread{[this] { run(); }};  // last: starts once everything above is there

    ~Worker() {
        {
            // Set under the lock, so the worker cannot miss the wake-up between testing its
            // condition and going to sleep.
            std::lock_guard guard(lock);
            stopping = true;
        }
        wake.notify_all();
        // A picture being processed is completed first, so this can block for as long as one
        // recognition takes.
        thread.join();
    }

    void run() {
        std::unique_lock guard(lock);
        for (;;) {
            // Testing finished as well keeps the same picture from being processed again while its
            // findings wait to be taken.
            wake.wait(guard, [&] { return stopping || (busy && !finished); });
            if (stopping) return;
            // Recognition runs unlocked so that the main thread can ask working() without
            // blocking. The picture and recogniser need no lock here, because the main thread
            // keeps off them in this state.
            guard.unlock();
            cards->process(picture);
            guard.lock();
            finished = true;
            done.notify_all();
        }
    }

    bool working() {
        std::lock_guard guard(lock);
        return busy && !finished;
    }
    void waitUntilFinished() {
        std::unique_lock guard(lock);
        done.wait(guard, [&] { return !busy || finished; });
    }
    // True once after a picture was recognised: its findings are the main thread's to report.
    bool takeFindings() {
        // Taking the lock also makes the worker's results visible to the main thread before it
        // reads them.
        std::lock_guard guard(lock);
        if (!busy || !finished) return false;
        busy = finished = false;
        return true;
    }
    // Call only when idle: the picture is written without the lock, relying on the worker not
    // reading it until busy is set.
    void start(const CameraPicture& source, CardRecognizer& recognizer) {
        picture.create(source.height, source.width, CV_8UC3);  // the storage is kept from picture to picture
        // Copies height x width x 3 bytes, 921600 for 640 x 480, so the source must hold at least
        // that many.
        std::memcpy(picture.data, source.rgb.data(), picture.total() * picture.elemSize());
        {
            std::lock_guard guard(lock);
            cards = &recognizer;
            busy = true;
            finished = false;
        }
        wake.notify_one();
    }
};

CameraTracker::CameraTracker(Engine& owner) : engine(owner), cards(std::make_unique<CardRecognizer>()) {}

// Defined here, where Worker and CardRecognizer are complete types, as their unique_ptr members
// require.
CameraTracker::~CameraTracker() = default;

// Both files are read and compared before any member changes, which is what keeps a failed load
// without effect. The recogniser itself is not touched, so this may be called while the worker is
// busy.
bool CameraTracker::loadDataset(const std::filesystem::path& xmlFile, std::string* error) {
    std::string problem;
    const auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    std::optional<Dataset> dataset = Dataset::loadXmlFile(xmlFile, &problem);
    if (!dataset) return fail(problem);
    std::filesystem::path datFile = xmlFile;
    datFile.replace_extension(".dat");
    auto models = targetdb::readFile(datFile, &problem);
    if (!models) return fail(problem);
    std::vector<std::string> names;
    for (const TargetModel& m : *models) names.push_back(m.name);
    // Compares count, names and order, so the same targets listed in another order are refused
    // too.
    if (names != dataset->targetNames)
        return fail(datFile.string() + ": its targets are not those of " + xmlFile.filename().string());

    LoadedDataset data{dataset->name, {}};
    // Shared ownership, because updateIndex() passes these pointers on to the recogniser while the
    // dataset's entry here may be replaced at any later load.
    for (TargetModel& m : *models) data.models.push_back(std::make_shared<const TargetModel>(std::move(m)));
    // A replaced dataset moves to the end of the list, and the order of the list decides the order
    // of the recogniser's targets.
    std::erase_if(loaded, [&](const LoadedDataset& d) { return d.name == data.name; });
    loaded.push_back(std::move(data));
    engine.service<ImageTargetTracker>().loadDataset(std::move(*dataset));
    indexStale = true;  // rebuilt at the next frame, also when the same dataset came again
    return true;
}

bool CameraTracker::hasDataset(std::string_view name) const {
    return std::any_of(loaded.begin(), loaded.end(), [&](const LoadedDataset& d) { return d.name == name; });
}

void CameraTracker::setRecognizerSettings(const RecognizerSettings& settings) {
    if (worker) {
        // The worker holds a plain pointer to the recogniser, which would dangle if it were
        // replaced in the middle of a picture.
        worker->waitUntilFinished();
        worker->takeFindings();  // of the recogniser that goes
    }
    cards = std::make_unique<CardRecognizer>(settings);
    reportedFound.clear();
    // The new recogniser has been given no targets; this makes updateIndex() hand them over.
    indexStale = true;
}

CameraIntrinsics CameraTracker::intrinsicsFor(int width, int height) const {
    // Intrinsics that were set are returned unscaled whatever the size asked for, so they must
    // belong to pictures of that size. The fallback for 640 x 480 is a focal length of 640 and
    // centre (320, 240), about 53 degrees across.
    if (cameraIntrinsics.fx > 0 && cameraIntrinsics.fy > 0) return cameraIntrinsics;
    return {static_cast<double>(width), static_cast<double>(width), width / 2.0, height / 2.0};
}

float CameraTracker::fieldOfViewFor(const CameraIntrinsics& intrinsics, int width, int height, float viewAspect) {
    if (width <= 0 || height <= 0 || viewAspect <= 0) return 60;
    const double fy = intrinsics.fy > 0 ? intrinsics.fy : width;
    // A picture wider than the view shows its whole height; a narrower one is cut at top and bottom.
    double visibleHeight = height;
    // For a 640 x 480 picture in a 16:9 view, 640 / 1.778 leaves 360 rows visible; with fy = 640
    // that gives 2 * atan(180 / 640), about 31.4 degrees. In a square view all 480 rows show,
    // about 41.1 degrees.
    if (static_cast<double>(width) / height < viewAspect) visibleHeight = width / static_cast<double>(viewAspect);
    return static_cast<float>(2 * std::atan(visibleHeight / 2 / fy) * 180 / CV_PI);
}

void CameraTracker::setRecognitionOnWorker(bool on) {
    // Switching on twice must do nothing, or the saved thread count would be overwritten with 1.
    if (on == (worker != nullptr)) return;
    if (on) {
        // The worker alone recognises: OpenCV's pool of threads would share each picture out
        // over every core and then spin waiting for work, costing more than the wait it saves
        // in a loop that never waits for the recogniser.
        openCvThreads = cv::getNumThreads();
        cv::setNumThreads(1);
        worker = std::make_unique<Worker>();
        return;
    }
    // The last picture's findings are reported before the worker goes, so switching off loses
    // none.
    finishRecognition();
    if (worker->takeFindings()) reportFindings(workerWidth, workerHeight);
    worker.reset();
    cv::setNumThreads(openCvThreads);  // what it was before the worker
}

// Only waits: the findings stay with the worker until afterUpdate() or a switch-off reports them.
void CameraTracker::finishRecognition() {
    if (worker) worker->waitUntilFinished();
}

std::optional<CardSighting> CameraTracker::sighting(std::string_view target) const {
    // The worker may be writing the targets at this moment. Once it has finished they can be read,
    // even before they are reported.
    if (worker && worker->working()) return std::nullopt;
    for (const CardRecognizer::Target& t : cards->targets()) {
        if (t.name != target) continue;
        CardSighting seen{t.name, t.found, t.seen, {}};
        for (std::size_t k = 0; k < 4; ++k) seen.corners[k] = {t.corners[k].x, t.corners[k].y};
        return seen;
    }
    return std::nullopt;
}

CardPose CameraTracker::poseFromCorners(const std::array<Vector2, 4>& corners, double printedWidth,
                                        double printedHeight, const CameraIntrinsics& k) {
    const double w = printedWidth / 2, h = printedHeight / 2;
    // The card lies flat at z = 0, centred on the origin with y up. The order must match the image
    // corners, and it is also the fixed order that SOLVEPNP_IPPE_SQUARE demands.
    const std::vector<cv::Point3d> model = {{-w, h, 0}, {w, h, 0}, {w, -h, 0}, {-w, -h, 0}};
    std::vector<cv::Point2d> image;
    image.reserve(corners.size());
    for (const Vector2& c : corners) image.emplace_back(c.x, c.y);
    const cv::Matx33d camera(k.fx, 0, k.cx, 0, k.fy, k.cy, 0, 0, 1);
    cv::Vec3d rvec, tvec;
    const int method = std::abs(printedWidth - printedHeight) < 1e-9 ? cv::SOLVEPNP_IPPE_SQUARE : cv::SOLVEPNP_IPPE;
    // A failed solve gives a default CardPose.
    if (!cv::solvePnP(model, image, camera, cv::noArray(), rvec, tvec, false, method)) return {};
    // IPPE can answer with the mirrored pose for a card seen exactly face on (its two solutions
    // meet there); the corners then come back far off, and the iterative solver settles it.
    std::vector<cv::Point2d> back;
    cv::projectPoints(model, rvec, tvec, camera, cv::noArray(), back);
    double worst = 0;
    for (std::size_t i = 0; i < back.size(); ++i) worst = std::max(worst, cv::norm(back[i] - image[i]));
    // A corner more than one pixel off rejects the first answer. The iterative solver then starts
    // afresh, without using that answer as its guess.
    if (worst > 1 && !cv::solvePnP(model, image, camera, cv::noArray(), rvec, tvec, false, cv::SOLVEPNP_ITERATIVE))
        return {};
    cv::Matx33d r;
    cv::Rodrigues(rvec, r);
    // Camera space flips y (OpenCV's points down); the card's own axes swap y and z.
    const cv::Matx33d flip(1, 0, 0, 0, -1, 0, 0, 0, 1), swap(1, 0, 0, 0, 0, 1, 0, 1, 0);
    // Flip and swap each mirror, so together they leave a proper rotation that a quaternion can
    // hold. Face on, r is diag(1, -1, -1): the card's +y becomes (0, 0, -1), back at the camera,
    // and its +z becomes (0, 1, 0), up.
    const cv::Matx33d m = flip * r * swap;
    const Vector3 forward{static_cast<float>(m(0, 2)), static_cast<float>(m(1, 2)), static_cast<float>(m(2, 2))};
    const Vector3 up{static_cast<float>(m(0, 1)), static_cast<float>(m(1, 1)), static_cast<float>(m(2, 1))};
    // The position needs the same y flip: (0.1, 0.05, 0.4) becomes (0.1, -0.05, 0.4).
    return {{static_cast<float>(tvec[0]), static_cast<float>(-tvec[1]), static_cast<float>(tvec[2])},
            Quaternion::lookRotation(forward, up)};
}

// Rebuilds the recogniser's target list only when the wanted datasets differ from those indexed.
// It changes the recogniser, so the worker must not be working.
void CameraTracker::updateIndex() {
    ImageTargetTracker& tracker = engine.service<ImageTargetTracker>();
    bool anyActive = false;
    for (const LoadedDataset& d : loaded) anyActive = anyActive || tracker.isDatasetActive(d.name);
    std::size_t want = 0;
    bool same = true;
    for (const LoadedDataset& d : loaded) {
        if (anyActive && !tracker.isDatasetActive(d.name)) continue;
        // Compares name by name in order. A list that merely got shorter passes this test and is
        // caught by the count: with A and B indexed and only A wanted, 1 is not 2.
        same = same && want < indexed.size() && indexed[want] == d.name;
        ++want;
    }
    if (!indexStale && same && want == indexed.size()) return;
    indexStale = false;

    // The cards looked for change: whatever was found is lost.
    for (std::size_t i = 0; i < reportedFound.size() && i < cards->targets().size(); ++i)
        if (reportedFound[i]) tracker.report(cards->targets()[i].name, false);
    // Cleared only after the lost reports above, whose indices refer to the old target list.
    indexed.clear();
    std::vector<std::shared_ptr<const TargetModel>> models;
    for (const LoadedDataset& d : loaded) {
        if (anyActive && !tracker.isDatasetActive(d.name)) continue;
        indexed.push_back(d.name);
        models.insert(models.end(), d.models.begin(), d.models.end());
    }
    cards->setTargets(std::move(models));
    // One entry per target again; reportFindings() indexes this list without checking its length.
    reportedFound.assign(cards->targets().size(), false);
}

CardPose CameraTracker::scenePose(const std::array<Vector2, 4>& corners, double printedWidth, double printedHeight,
                                  int width, int height) const {
    const CardPose pose = poseFromCorners(corners, printedWidth, printedHeight, intrinsicsFor(width, height));
    // Scaled before the camera is applied, so only the distance from the camera grows: at 10 units
    // per metre a card 0.4 m away lies 4 units off, wherever the camera stands.
    Vector3 position = pose.position * sceneScale;
    Quaternion rotation = pose.rotation;
    if (Camera* camera = Camera::main(engine)) {
        const Transform& eye = camera->gameObject().transform();
        position = eye.position() + eye.rotation() * position;
        rotation = eye.rotation() * rotation;
    }
    return {position, rotation};
}

// Width and height must be those of the picture the corners came from, not of a newer one. Every
// ImageTarget bearing the card's name gets the same pose.
void CameraTracker::placeTargets(std::size_t index, int width, int height) {
    const CardRecognizer::Target& seen = cards->targets()[index];
    const TargetModel& model = cards->model(index);
    std::array<Vector2, 4> corners;
    for (std::size_t k = 0; k < 4; ++k) corners[k] = {seen.corners[k].x, seen.corners[k].y};
    const CardPose pose = scenePose(corners, model.printedWidthMetres(), model.printedHeightMetres(), width, height);
    engine.service<ImageTargetTracker>().forEachTarget(seen.name, [&](ImageTarget& target) {
        Transform& t = target.gameObject().transform();
        t.setPosition(pose.position);
        t.setRotation(pose.rotation);
    });
}

void CameraTracker::matchCameraToPicture(int width, int height) {
    Camera* camera = Camera::main(engine);
    // An orthographic camera has no use for a field of view. Placement does not depend on this
    // either, since scenePose() takes only the camera's position and rotation.
    if (!camera || !camera->showCameraFeed || camera->orthographic) return;
    camera->fieldOfView = fieldOfViewFor(intrinsicsFor(width, height), width, height, camera->aspect());
}

void CameraTracker::afterUpdate() {
    const CameraFrame* frame = engine.findService<CameraFrame>();
    // Also while the picture stands still: the view may have changed its shape.
    if (frame && frame->hasPicture()) matchCameraToPicture(frame->picture().width, frame->picture().height);
    if (worker) {
        // Returning before the sequence is noted means that the newest picture, not a skipped one,
        // is taken up once the worker is free.
        if (worker->working()) return;  // the recogniser is the worker's until it finishes
        // Must come before updateIndex(), which may replace the targets these findings belong to.
        if (worker->takeFindings()) reportFindings(workerWidth, workerHeight);
    }
    if (loaded.empty()) return;
    // Goes before the retelling, so that reportedFound matches the current targets there.
    updateIndex();
    retellWhenBound();
    if (!frame || frame->sequence() == seenSequence) return;
    seenSequence = frame->sequence();
    const CameraPicture& picture = frame->picture();
    if (picture.empty()) {
        // Falls through to reportFindings() below, which then reports the cards that are no longer
        // found as lost.
        cards->reset();
    } else if (worker) {
        workerWidth = picture.width;
        workerHeight = picture.height;
        worker->start(picture, *cards);
        return;
    } else {
        // Wraps the picture without copying, which works because process() runs to its end here.
        // The cast only satisfies the cv::Mat constructor, which takes a non-const pointer.
        const cv::Mat rgb(picture.height, picture.width, CV_8UC3, const_cast<std::uint8_t*>(picture.rgb.data()));
        cards->process(rgb);
    }
    reportFindings(picture.width, picture.height);
}

void CameraTracker::retellWhenBound() {
    ImageTargetTracker& tracker = engine.service<ImageTargetTracker>();
    if (tracker.bindings() == toldBindings) return;
    // Compared before the stored count is overwritten below. Restarts are looked at only once the
    // bindings count has changed.
    const bool restarted = tracker.restarts() != toldRestarts;
    toldBindings = tracker.bindings();
    toldRestarts = tracker.restarts();
    const auto& targets = cards->targets();
    for (std::size_t i = 0; i < targets.size() && i < reportedFound.size(); ++i) {
        if (reportedFound[i]) {
            tracker.report(targets[i].name, true);
            // Placed at once from the last corners, without waiting for a new picture. The width
            // is 0 until a first picture has been reported, and no pose can be worked out before
            // that.
            if (targets[i].seen && reportedWidth > 0) placeTargets(i, reportedWidth, reportedHeight);
        } else if (restarted) {
            // Cards not found are repeated only after a restart; newly registered targets alone
            // bring no lost reports.
            tracker.report(targets[i].name, false);
        }
    }
}

// Needs an idle worker and a reportedFound as long as the target list, both of which afterUpdate()
// sees to before it calls this.
void CameraTracker::reportFindings(int width, int height) {
    ImageTargetTracker& tracker = engine.service<ImageTargetTracker>();
    reportedWidth = width;
    reportedHeight = height;
    const auto& targets = cards->targets();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Only changes are told, so a card that stays found over many pictures is reported once.
        if (targets[i].found != reportedFound[i]) {
            reportedFound[i] = targets[i].found;
            tracker.report(targets[i].name, targets[i].found);
        }
        // Placing is repeated for each picture. A card still found but not seen in this one keeps
        // the place it had.
        if (targets[i].found && targets[i].seen) placeTargets(i, width, height);
    }
}

}  // namespace engine
