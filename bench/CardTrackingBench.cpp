// Card recognition on the camera pan video (640x480, 300 frames, both decks' 52 cards in the
// database, one core): our recogniser against the planar-tracking pipeline most OpenCV users start
// from (ORB 1000 on every frame, one brute-force Hamming kNN per card, ratio 0.8, RANSAC 2.5 px,
// found at 15 inliers). Both report per frame time (median, p95), recall, precision and corner
// error against the video's truth; and the start-up (reading both datasets and building the index).
// The usual pipeline takes the better part of a second a frame, so the side-by-side run gives it
// every 10th frame of the pan (it looks at each frame on its own) and compares its median with
// ours over every frame, and with our times on those same frames, our recogniser having followed
// the whole video.
#include <benchmark/benchmark.h>

#include <opencv2/calib3d.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "cards/CardVideo.h"
#include "platform/ar/TargetDatabase.h"
#include "platform/ar/detail/CardRecognizer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path streamingAssets() { return faunix::App::defaultAssetsFolder() / "StreamingAssets"; }

std::vector<std::shared_ptr<const engine::TargetModel>> loadBothDecks() {
    return faunix::cards::shippedModels(streamingAssets());
}

struct Video {
    std::vector<cv::Mat> frames;  // RGB
    faunix::cards::VideoTruth truth;
};

Video loadVideo(const std::string& name) {
    std::string error;
    const auto file =
        faunix::cards::ensureVideo(name, fs::path(FAUNIX_BINARY_DIR) / "camera-videos", streamingAssets(), &error);
    if (!file) throw std::runtime_error(error);
    auto truth = faunix::cards::readTruth(file->string() + ".truth", &error);
    if (!truth) throw std::runtime_error(error);
    Video v{faunix::cards::readFrames(*file), std::move(*truth)};
    if (v.frames.size() != v.truth.size()) throw std::runtime_error(name + " video: frames and truth disagree");
    return v;
}

const Video& panVideo() {
    static const Video video = loadVideo("pan");
    return video;
}

constexpr std::size_t peerEvery = 10;

struct Figures {
    std::vector<double> ms;       // per frame processed
    std::vector<double> sampled;  // the frames the peer sees too
    faunix::cards::TrackingScore score;
    std::vector<std::vector<faunix::cards::Sighting>> reports;  // by frame
    int detections = 0;                                         // frames a detection ran in
};

double median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
}
double p95(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

void report(benchmark::State& state, const std::string& prefix, const Figures& figures) {
    state.counters[prefix + "median_ms"] = median(figures.ms);
    state.counters[prefix + "p95_ms"] = p95(figures.ms);
    state.counters[prefix + "max_ms"] =
        figures.ms.empty() ? 0 : *std::max_element(figures.ms.begin(), figures.ms.end());
    state.counters[prefix + "recall"] = figures.score.recall();
    state.counters[prefix + "precision"] = figures.score.precision();
    state.counters[prefix + "corner_px"] = figures.score.cornerError();
    state.counters[prefix + "corner_p95_px"] = figures.score.cornerErrorP95();
    state.counters[prefix + "worst_corner_px"] = figures.score.worstCornerError;
    state.counters[prefix + "wrong_card"] = figures.score.wrongCard;
}

// Our recogniser over every frame of a video; a card counts as reported in the frames it is
// found and seen in.
Figures runRecognizer(engine::CardRecognizer& recognizer, const Video& video) {
    Figures out;
    recognizer.reset();
    for (std::size_t f = 0; f < video.frames.size(); ++f) {
        const auto start = Clock::now();
        recognizer.process(video.frames[f]);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        out.ms.push_back(ms);
        out.detections += recognizer.detectedLastFrame();
        if (f % peerEvery == 0) out.sampled.push_back(ms);
        std::vector<faunix::cards::Sighting> found;
        for (const auto& t : recognizer.targets())
            if (t.found && t.seen) found.push_back({t.name, t.corners});
        out.score.add(video.truth, static_cast<int>(f), found);
        out.reports.push_back(std::move(found));
    }
    return out;
}

// The peer: every frame on its own, every card matched on its own.
class PlanarPeer {
public:
    explicit PlanarPeer(const std::vector<std::shared_ptr<const engine::TargetModel>>& models)
        : orb(cv::ORB::create(1000)), matcher(cv::NORM_HAMMING) {
        for (const auto& m : models) {
            const cv::Mat picture(m->height, m->width, CV_8UC1, const_cast<std::uint8_t*>(m->picture.data()));
            std::vector<cv::KeyPoint> pictureKeypoints;
            Reference r{m->name, {}, {}, static_cast<float>(m->width), static_cast<float>(m->height)};
            orb->detectAndCompute(picture, cv::noArray(), pictureKeypoints, r.descriptors);
            for (const cv::KeyPoint& k : pictureKeypoints) r.points.push_back(k.pt);
            references.push_back(std::move(r));
        }
    }

    std::vector<faunix::cards::Sighting> process(const cv::Mat& frame) {
        cv::cvtColor(frame, grey, cv::COLOR_RGB2GRAY);
        orb->detectAndCompute(grey, cv::noArray(), keypoints, descriptors);
        std::vector<faunix::cards::Sighting> found;
        for (const Reference& r : references) {
            if (descriptors.empty() || r.descriptors.empty()) continue;
            // knnMatch appends to what the vector holds: without the clear every card would be
            // matched with the matches of the cards before it too.
            knn.clear();
            matcher.knnMatch(r.descriptors, descriptors, knn, 2);
            std::vector<cv::Point2f> from, to;
            for (const auto& pair : knn)
                if (pair.size() == 2 && pair[0].distance < 0.8f * pair[1].distance) {
                    from.push_back(r.points[static_cast<std::size_t>(pair[0].queryIdx)]);
                    to.push_back(keypoints[static_cast<std::size_t>(pair[0].trainIdx)].pt);
                }
            if (from.size() < 15) continue;
            std::vector<std::uint8_t> inliers;
            const cv::Mat h = cv::findHomography(from, to, cv::RANSAC, 2.5, inliers);
            if (h.empty() || cv::countNonZero(inliers) < 15) continue;
            std::vector<cv::Point2f> corners;
            cv::perspectiveTransform(std::vector<cv::Point2f>{{0, 0}, {r.width, 0}, {r.width, r.height}, {0, r.height}},
                                     corners, h);
            faunix::cards::Sighting s{r.name, {}};
            std::copy(corners.begin(), corners.end(), s.corners.begin());
            found.push_back(s);
        }
        return found;
    }

private:
    struct Reference {
        std::string name;
        std::vector<cv::Point2f> points;
        cv::Mat descriptors;
        float width, height;
    };
    cv::Ptr<cv::ORB> orb;
    cv::BFMatcher matcher;
    std::vector<Reference> references;
    cv::Mat grey, descriptors;
    std::vector<cv::KeyPoint> keypoints;
    std::vector<std::vector<cv::DMatch>> knn;
};

// The peer on every `every`th frame of the pan.
Figures runPeer(PlanarPeer& peer, const Video& video, std::size_t every) {
    Figures out;
    for (std::size_t f = 0; f < video.frames.size(); f += every) {
        const auto start = Clock::now();
        const auto found = peer.process(video.frames[f]);
        out.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        out.score.add(video.truth, static_cast<int>(f), found);
    }
    out.sampled = out.ms;
    return out;
}

void cardRecognizerPan(benchmark::State& state) {
    cv::setNumThreads(1);
    const Video& video = panVideo();
    engine::CardRecognizer recognizer;
    recognizer.setTargets(loadBothDecks());
    Figures figures;
    for (auto _ : state) figures = runRecognizer(recognizer, video);
    report(state, "", figures);
    state.counters["index_rows"] = static_cast<double>(recognizer.indexRows());
}
BENCHMARK(cardRecognizerPan)->Unit(benchmark::kMillisecond)->Iterations(1);

// Both on the same core, one after the other; the peer on every 10th frame, our times on those
// frames beside its, and how many times faster we are there at the median and at p95.
void sideBySidePan(benchmark::State& state) {
    cv::setNumThreads(1);
    const Video& video = panVideo();
    const auto models = loadBothDecks();
    engine::CardRecognizer recognizer;
    recognizer.setTargets(models);
    PlanarPeer peer(models);
    Figures ours, theirs;
    for (auto _ : state) {
        ours = runRecognizer(recognizer, video);
        theirs = runPeer(peer, video, peerEvery);
    }
    report(state, "ours_", ours);
    state.counters["ours_sampled_median_ms"] = median(ours.sampled);
    state.counters["ours_sampled_p95_ms"] = p95(ours.sampled);
    report(state, "peer_", theirs);
    state.counters["peer_frames"] = static_cast<double>(theirs.ms.size());
    // The peer's median over its frames against ours over every frame (every 10th of ours falls in
    // step with the periodic detection); the ratios on the sampled frames beside it.
    state.counters["speedup_median"] = median(theirs.ms) / median(ours.ms);
    state.counters["speedup_median_sampled"] = median(theirs.sampled) / median(ours.sampled);
    state.counters["speedup_p95"] = p95(theirs.sampled) / p95(ours.sampled);
    state.counters["ours_detection_frames"] = ours.detections;
}
BENCHMARK(sideBySidePan)->Unit(benchmark::kMillisecond)->Iterations(1);

// The hard cases, each its own video (cards/CardVideo.h): fast motion with streaks, cards entering
// at 55 degrees over confetti, a ramp of the light, a card-free table of print. Ours on every
// frame, the peer on every 5th, both on one core; for the cards that come into view, the frames
// until ours finds them (mean and worst of those found, and how many never are).
void hardCase(benchmark::State& state, const std::string& name) {
    cv::setNumThreads(1);
    const Video video = loadVideo(name);
    const auto models = loadBothDecks();
    engine::CardRecognizer recognizer;
    recognizer.setTargets(models);
    PlanarPeer peer(models);
    constexpr std::size_t every = 5;
    Figures ours, theirs;
    for (auto _ : state) {
        ours = runRecognizer(recognizer, video);
        theirs = runPeer(peer, video, every);
    }
    ours.sampled.clear();
    for (std::size_t f = 0; f < ours.ms.size(); f += every) ours.sampled.push_back(ours.ms[f]);
    report(state, "ours_", ours);
    report(state, "peer_", theirs);
    // The peer does the same work on every frame, so its median over every 5th frame is its median
    // per frame; ours depends on the frame (following, or a detection every few frames), and every
    // 5th frame falls in step with the periodic detection: the ratio is taken over all our frames,
    // the one on the sampled frames beside it.
    state.counters["speedup_median"] = median(theirs.ms) / median(ours.ms);
    state.counters["speedup_median_sampled"] = median(theirs.sampled) / median(ours.sampled);
    state.counters["ours_detection_frames"] = ours.detections;
    const std::vector<int> finds = faunix::cards::framesToFind(video.truth, ours.reports);
    double sum = 0, worst = 0;
    int never = 0;
    for (int f : finds) {
        if (f < 0) {
            ++never;
            continue;
        }
        sum += f;
        worst = std::max(worst, static_cast<double>(f));
    }
    if (!finds.empty()) {
        state.counters["ours_find_frames_mean"] = finds.size() > static_cast<std::size_t>(never)
            ? sum / static_cast<double>(finds.size() - static_cast<std::size_t>(never))
            : 0;
        state.counters["ours_find_frames_max"] = worst;
        state.counters["ours_never_found"] = never;
    }
}
BENCHMARK_CAPTURE(hardCase, motion, std::string("motion"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(hardCase, entry, std::string("entry"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(hardCase, light, std::string("light"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(hardCase, empty, std::string("empty"))->Unit(benchmark::kMillisecond)->Iterations(1);

// Start-up: both datasets read and checked, and the index built.
void cardDatabaseStartup(benchmark::State& state) {
    cv::setNumThreads(1);
    for (auto _ : state) {
        engine::CardRecognizer recognizer;
        recognizer.setTargets(loadBothDecks());
        benchmark::DoNotOptimize(recognizer.indexRows());
    }
}
BENCHMARK(cardDatabaseStartup)->Unit(benchmark::kMillisecond);

}  // namespace
