// Card recognition on the camera pan video (640x480, 300 frames, both decks' 52 cards in the
// database, one core): our recogniser against the planar-tracking pipeline most OpenCV users start
// from (ORB 1000 on every frame, one brute-force Hamming kNN per card, ratio 0.8, RANSAC 2.5 px,
// found at 15 inliers). Both report per frame time (median, p95), recall, precision and corner
// error against the video's truth, side by side; and the start-up (reading both datasets and
// building the index).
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
#include "platform/CardRecognizer.h"
#include "platform/TargetDatabase.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path streamingAssets() { return faunix::App::defaultAssetsFolder() / "StreamingAssets"; }

std::vector<std::shared_ptr<const engine::TargetModel>> loadBothDecks() {
    return faunix::cards::shippedModels(streamingAssets());
}

struct PanVideo {
    std::vector<cv::Mat> frames;  // RGB
    faunix::cards::VideoTruth truth;
};

const PanVideo& panVideo() {
    static const PanVideo video = [] {
        std::string error;
        const auto file = faunix::cards::ensureVideo("pan", fs::path(FAUNIX_BINARY_DIR) / "camera-videos", streamingAssets(), &error);
        if (!file) throw std::runtime_error(error);
        auto truth = faunix::cards::readTruth(file->string() + ".truth", &error);
        if (!truth) throw std::runtime_error(error);
        PanVideo v{faunix::cards::readFrames(*file), std::move(*truth)};
        if (v.frames.size() != v.truth.size()) throw std::runtime_error("pan video: frames and truth disagree");
        return v;
    }();
    return video;
}

void report(benchmark::State& state, std::vector<double> ms, const faunix::cards::TrackingScore& score) {
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["max_ms"] = ms.back();
    state.counters["recall"] = score.recall();
    state.counters["precision"] = score.precision();
    state.counters["corner_px"] = score.cornerError();
    state.counters["worst_corner_px"] = score.worstCornerError;
    state.counters["wrong_card"] = score.wrongCard;
}

void cardRecognizerPan(benchmark::State& state) {
    cv::setNumThreads(1);
    const PanVideo& video = panVideo();
    engine::CardRecognizer recognizer;
    recognizer.setTargets(loadBothDecks());
    std::vector<double> ms;
    faunix::cards::TrackingScore score;
    for (auto _ : state) {
        recognizer.reset();
        ms.clear();
        score = {};
        for (std::size_t f = 0; f < video.frames.size(); ++f) {
            const auto start = Clock::now();
            recognizer.process(video.frames[f]);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            std::vector<faunix::cards::Sighting> found;
            for (const auto& t : recognizer.targets())
                if (t.found) found.push_back({t.name, t.corners});
            score.add(video.truth, static_cast<int>(f), found);
        }
    }
    report(state, ms, score);
    state.counters["index_rows"] = static_cast<double>(recognizer.indexRows());
}
BENCHMARK(cardRecognizerPan)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peer: every frame on its own, every card matched on its own.
void planarPeerPan(benchmark::State& state) {
    cv::setNumThreads(1);
    const PanVideo& video = panVideo();
    const auto models = loadBothDecks();
    cv::Ptr<cv::ORB> orb = cv::ORB::create(1000);
    struct Reference {
        std::string name;
        std::vector<cv::Point2f> points;
        cv::Mat descriptors;
        float width, height;
    };
    std::vector<Reference> references;
    for (const auto& m : models) {
        const cv::Mat picture(m->height, m->width, CV_8UC1, const_cast<std::uint8_t*>(m->picture.data()));
        std::vector<cv::KeyPoint> keypoints;
        Reference r{m->name, {}, {}, static_cast<float>(m->width), static_cast<float>(m->height)};
        orb->detectAndCompute(picture, cv::noArray(), keypoints, r.descriptors);
        for (const cv::KeyPoint& k : keypoints) r.points.push_back(k.pt);
        references.push_back(std::move(r));
    }
    cv::BFMatcher matcher(cv::NORM_HAMMING);
    std::vector<double> ms;
    faunix::cards::TrackingScore score;
    for (auto _ : state) {
        ms.clear();
        score = {};
        cv::Mat grey, descriptors;
        std::vector<cv::KeyPoint> keypoints;
        std::vector<std::vector<cv::DMatch>> knn;
        for (std::size_t f = 0; f < video.frames.size(); ++f) {
            const auto start = Clock::now();
            cv::cvtColor(video.frames[f], grey, cv::COLOR_RGB2GRAY);
            orb->detectAndCompute(grey, cv::noArray(), keypoints, descriptors);
            std::vector<faunix::cards::Sighting> found;
            for (const Reference& r : references) {
                if (descriptors.empty() || r.descriptors.empty()) continue;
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
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            score.add(video.truth, static_cast<int>(f), found);
        }
    }
    report(state, ms, score);
}
BENCHMARK(planarPeerPan)->Unit(benchmark::kMillisecond)->Iterations(1);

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
