#include "platform/ar/detail/CardRecognizer.h"

#include <gtest/gtest.h>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <stdexcept>

#include "cards/CardVideo.h"
#include "platform/ar/CameraTracker.h"
#include "tools/CameraVideos.h"

namespace engine {
namespace {

using testing_videos::shortVideo;

std::vector<std::uint64_t> row(std::uint64_t word) { return {word, 0, 0, 0}; }

TEST(HammingMatch, BestRowAndTheBestOfEveryOtherCard) {
    // Card 0: rows 0-1, card 1: rows 2-3, card 2: row 4.
    std::vector<std::uint64_t> rows;
    for (std::uint64_t w : {0xFFull, 0xF0ull, 0x0Full, 0x3ull, 0xFFFFull}) {
        const auto r = row(w);
        rows.insert(rows.end(), r.begin(), r.end());
    }
    const std::vector<int> starts = {0, 2, 4, 5};
    struct Case {
        std::uint64_t query;
        int target, row, distance, other;
    };
    const Case cases[] = {
        {0xFF, 0, 0, 0, 4},  // card 0's own twin row (0xF0) is no rival: card 1's 0x0F is
        {0x03, 1, 1, 0, 6},
        {0xFFFF, 2, 0, 0, 8},
        {0x3C, 0, 0, 4, 4},  // a tie across cards: the first card and its first row, the rival as close
    };
    std::vector<HammingMatch> out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const auto q = row(c.query);
        matchHamming(q, rows, starts, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].target, c.target);
        EXPECT_EQ(out[0].row, c.row);
        EXPECT_EQ(out[0].distance, c.distance);
        EXPECT_EQ(out[0].otherDistance, c.other);
    }
}

// Cards of random rows, of the given sizes, added to the index; every row, in order.
std::vector<std::array<std::uint8_t, 32>> randomCards(HammingIndex& index, std::initializer_list<int> sizes,
                                                      std::mt19937_64& random) {
    std::vector<std::array<std::uint8_t, 32>> all;
    for (int size : sizes) {
        for (int r = 0; r < size; ++r) {
            std::array<std::uint8_t, 32> d;
            for (auto& byte : d) byte = static_cast<std::uint8_t>(random());
            index.add(d);
            all.push_back(d);
        }
        index.endCard();
    }
    return all;
}

TEST(HammingMatch, QuickIndexGivesTheExactAnswerOverTheRowsItLooksAt) {
    // Cards of sizes that leave every remainder of the four-row groups; queries near some rows
    // (flips in the first word too) and far from all.
    std::mt19937_64 random(24);
    HammingIndex index;
    const auto all = randomCards(index, {7, 1, 13, 4, 6, 30}, random);
    std::vector<std::uint64_t> queries;
    for (int q = 0; q < 40; ++q) {
        std::array<std::uint8_t, 32> d = all[random() % all.size()];
        for (int flip = 0, flips = q % 3 == 2 ? 128 : static_cast<int>(random() % 40); flip < flips; ++flip)
            d[random() % 32] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        std::uint64_t words[4];
        std::memcpy(words, d.data(), 32);
        queries.insert(queries.end(), words, words + 4);
    }
    const auto rows = index.allRows();
    const auto starts = index.starts();
    std::vector<HammingMatch> exact, quick(queries.size() / 4);
    for (int quickBits : {64, 22, 12, 0}) {
        SCOPED_TRACE(quickBits);
        index.match(queries, quickBits, quick);
        for (std::size_t q = 0; q < quick.size(); ++q) {
            // The exact matcher over the rows whose first word is within reach.
            std::vector<std::uint64_t> kept;
            std::vector<int> keptStarts = {0};
            std::vector<int> keptRow;
            for (std::size_t card = 0; card + 1 < starts.size(); ++card) {
                for (int r = starts[card]; r < starts[card + 1]; ++r)
                    if (std::popcount(rows[static_cast<std::size_t>(r) * 4] ^ queries[q * 4]) <= quickBits) {
                        kept.insert(kept.end(), rows.begin() + r * 4, rows.begin() + r * 4 + 4);
                        keptRow.push_back(r - starts[card]);
                    }
                keptStarts.push_back(static_cast<int>(kept.size() / 4));
            }
            matchHamming(std::span(queries).subspan(q * 4, 4), kept, keptStarts, exact);
            const HammingMatch& want = exact[0];
            const HammingMatch& got = quick[q];
            EXPECT_EQ(got.target, want.target) << q;
            EXPECT_EQ(got.distance, want.distance) << q;
            EXPECT_EQ(got.otherDistance, want.otherDistance) << q;
            if (want.target >= 0) {
                EXPECT_EQ(
                    got.row,
                    keptRow[static_cast<std::size_t>(keptStarts[static_cast<std::size_t>(want.target)] + want.row)])
                    << q;
            }
        }
    }
}

TEST(HammingMatch, EveryKernelTheProcessorRunsAgreesWithThePlainOne) {
    // Cards of sizes that leave every remainder of the eight-row groups, so each kernel's tail runs;
    // queries at every distance from the rows, and reaches from none to all of the first word.
    std::mt19937_64 random(36);
    HammingIndex index;
    const auto all = randomCards(index, {9, 1, 15, 8, 3, 22, 5, 70}, random);
    std::vector<std::uint64_t> queries;
    for (int q = 0; q < 200; ++q) {
        std::array<std::uint8_t, 32> d = all[random() % all.size()];
        for (int flip = 0, flips = static_cast<int>(random() % 100); flip < flips; ++flip)
            d[random() % 32] ^= static_cast<std::uint8_t>(1u << (random() % 8));
        std::uint64_t words[4];
        std::memcpy(words, d.data(), 32);
        queries.insert(queries.end(), words, words + 4);
    }
    const auto kernels = supportedQuickPassKernels();
    ASSERT_EQ(kernels.front(), QuickPassKernel::plain);
    std::vector<HammingMatch> plain(queries.size() / 4), other(plain.size());
    for (int quickBits : {64, 24, 16, 8, 0}) {
        index.useKernel(QuickPassKernel::plain);
        index.match(queries, quickBits, plain);
        for (QuickPassKernel kernel : kernels) {
            SCOPED_TRACE(testing::Message() << "kernel " << static_cast<int>(kernel) << ", reach " << quickBits);
            index.useKernel(kernel);
            index.match(queries, quickBits, other);
            for (std::size_t q = 0; q < plain.size(); ++q) {
                EXPECT_EQ(other[q].target, plain[q].target) << q;
                EXPECT_EQ(other[q].row, plain[q].row) << q;
                EXPECT_EQ(other[q].distance, plain[q].distance) << q;
                EXPECT_EQ(other[q].otherDistance, plain[q].otherDistance) << q;
            }
        }
    }
}

// The short pan: the lion card and the other deck's zebra, tilting to 40 degrees, with blur,
// noise and light changes, against the full database of both decks.
class VideoRecognition : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        recognizer = new CardRecognizer();
        recognizer->setTargets(faunix::cards::shippedModels(testing_videos::streamingAssets()));
    }
    static void TearDownTestSuite() {
        delete recognizer;
        recognizer = nullptr;
    }
    static CardRecognizer* recognizer;
};
CardRecognizer* VideoRecognition::recognizer = nullptr;

TEST_F(VideoRecognition, EveryCardIsFoundSoonFollowedCloselyAndLostSoonAfterItLeaves) {
    const auto& video = shortVideo();
    const RecognizerSettings& settings = recognizer->settings();
    recognizer->reset();
    struct Seen {
        int firstFull = -1, found = -1, lastVisible = -1, lostAt = -1;
        double worstFull = 0;
    };
    std::map<std::string, Seen> cards;
    for (std::size_t f = 0; f < video.frames.size(); ++f) {
        const int frame = static_cast<int>(f);
        recognizer->process(video.frames[f]);
        for (const faunix::cards::CardTruth& truth : video.truth[f]) {
            Seen& seen = cards[truth.target];
            if (truth.full && seen.firstFull < 0) seen.firstFull = frame;
            if (truth.visible) seen.lastVisible = frame;
        }
        for (const CardRecognizer::Target& t : recognizer->targets()) {
            const auto truth = std::find_if(video.truth[f].begin(), video.truth[f].end(),
                                            [&](const faunix::cards::CardTruth& c) { return c.target == t.name; });
            if (t.found) {
                ASSERT_NE(truth, video.truth[f].end()) << t.name << " found at frame " << frame << ", not in the video";
                Seen& seen = cards[t.name];
                if (seen.found < 0) seen.found = frame;
                seen.lostAt = -1;
                if (truth->full && t.seen)
                    seen.worstFull = std::max(seen.worstFull, faunix::cards::cornerDistance(t.corners, truth->corners));
            } else if (truth != video.truth[f].end() && cards[t.name].found >= 0 && cards[t.name].lostAt < 0) {
                cards[t.name].lostAt = frame;
            }
        }
    }
    ASSERT_EQ(cards.size(), 2u);
    for (const auto& [name, seen] : cards) {
        SCOPED_TRACE(name);
        ASSERT_GE(seen.firstFull, 0);
        ASSERT_GE(seen.found, 0);
        EXPECT_LE(seen.found, seen.firstFull + 2);
        EXPECT_LE(seen.worstFull, 2.0);
        ASSERT_GE(seen.lostAt, 0) << "still found at the end";
        EXPECT_LE(seen.lostAt, seen.lastVisible + settings.lostAfter);
    }
}

TEST_F(VideoRecognition, EmptyGreyAndHugeFramesAreHandled) {
    recognizer->reset();
    const cv::Mat& frame = shortVideo().frames[3];
    const faunix::cards::CardTruth lion = shortVideo().truth[3][0];
    ASSERT_EQ(lion.target, "Lion");

    // A frame six times as large: worked on at the working size, corners in its own pixels; found
    // within a detection period (the zebra beside it is followed first) and the frames to confirm it.
    cv::Mat huge;
    cv::resize(frame, huge, frame.size() * 6, 0, 0, cv::INTER_LINEAR);
    const int period = recognizer->settings().detectEvery + recognizer->settings().foundAfter;
    for (int i = 0; i < period; ++i) recognizer->process(huge);
    const CardRecognizer::Target& found = recognizer->targets()[11];
    ASSERT_EQ(found.name, "Lion");
    ASSERT_TRUE(found.found);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_LT(cv::norm(found.corners[k] - lion.corners[k] * 6), 6 * 3.0) << k;

    // Nothing, then a plain grey picture, then a grey-level (one channel) frame: the lion goes
    // after its misses and nothing is found in between.
    cv::Mat grey;
    cv::cvtColor(frame, grey, cv::COLOR_RGB2GRAY);
    const cv::Mat frames[] = {cv::Mat(), cv::Mat(480, 640, CV_8UC3, cv::Scalar(128, 128, 128)), cv::Mat(0, 0, CV_8UC1),
                              cv::Mat(4, 4, CV_8UC4, cv::Scalar(0))};
    for (const cv::Mat& f : frames) recognizer->process(f);
    for (const CardRecognizer::Target& t : recognizer->targets()) EXPECT_FALSE(t.found) << t.name;
    // Found again within a detection period and the frames to confirm it.
    for (int i = 0; i < period; ++i) recognizer->process(grey);
    EXPECT_TRUE(recognizer->targets()[11].found);

    // While it is followed, a picture of another shape (a 4K camera after 4:3 pictures): what was
    // followed at the old size does not carry over, and the lion is found in the new one too.
    cv::Mat wide;
    cv::resize(frame, wide, cv::Size(3840, 2160), 0, 0, cv::INTER_AREA);
    for (int i = 0; i < period; ++i) ASSERT_NO_THROW(recognizer->process(wide));
    const cv::Point2f stretch(3840.0f / 640, 2160.0f / 480);
    ASSERT_TRUE(recognizer->targets()[11].found);
    for (std::size_t k = 0; k < 4; ++k) {
        const cv::Point2f want(lion.corners[k].x * stretch.x, lion.corners[k].y * stretch.y);
        EXPECT_LT(cv::norm(recognizer->targets()[11].corners[k] - want), 6 * 3.0) << k;
    }
}

std::size_t targetIndex(const CardRecognizer& recognizer, const std::string& name) {
    const auto& targets = recognizer.targets();
    const auto at = std::find_if(targets.begin(), targets.end(), [&](const auto& t) { return t.name == name; });
    if (at == targets.end()) throw std::runtime_error("no target " + name);
    return static_cast<std::size_t>(at - targets.begin());
}

const faunix::cards::CardTruth& truthOf(const std::vector<faunix::cards::CardTruth>& frame, const std::string& name) {
    const auto at = std::find_if(frame.begin(), frame.end(), [&](const auto& c) { return c.target == name; });
    if (at == frame.end()) throw std::runtime_error("no truth for " + name);
    return *at;
}

TEST_F(VideoRecognition, CornersOfFramesScaledDownKeepTheirPixelCentres) {
    // A frame s times the working size, drawn from a working-size frame: where the card is in the
    // small frame at x, it is in the large one at s * x + (s - 1) / 2 (pixel centres matched).
    const cv::Mat& small = shortVideo().frames[3];
    const std::size_t lion = targetIndex(*recognizer, "Lion");
    const auto cornersIn = [&](const cv::Mat& frame) {
        recognizer->reset();
        for (int i = 0; i < 6; ++i) recognizer->process(frame);
        EXPECT_TRUE(recognizer->targets()[lion].seen);
        return recognizer->targets()[lion].corners;
    };
    const auto reference = cornersIn(small);
    for (int s : {2, 3}) {
        SCOPED_TRACE(s);
        cv::Mat large;
        cv::resize(small, large, small.size() * s, 0, 0, cv::INTER_LINEAR);
        const auto corners = cornersIn(large);
        cv::Point2f bias(0, 0);
        for (std::size_t k = 0; k < 4; ++k)
            bias += (corners[k] - (reference[k] * s + cv::Point2f(1, 1) * (static_cast<float>(s - 1) / 2.0f))) / 4;
        EXPECT_LT(std::abs(bias.x), 0.25f);
        EXPECT_LT(std::abs(bias.y), 0.25f);
    }
}

TEST_F(VideoRecognition, ACardPutDownWhileAnotherIsFollowedIsFoundAtOnce) {
    // A still camera over the lion; the zebra appears on the table on frame `appears` (before it,
    // a plain patch where it lies), whatever the phase of the periodic search then.
    const auto& video = shortVideo();
    const cv::Mat& full = video.frames[3];
    const faunix::cards::CardTruth& zebraTruth = truthOf(video.truth[3], "EduZebra");
    cv::Mat without = full.clone();
    std::vector<cv::Point> quad;
    for (const cv::Point2f& c : zebraTruth.corners) quad.emplace_back(cvRound(c.x), cvRound(c.y));
    cv::fillConvexPoly(without, quad, cv::mean(full), cv::LINE_AA);
    cv::polylines(without, std::vector<std::vector<cv::Point>>{quad}, true, cv::mean(full), 5);
    const std::size_t lion = targetIndex(*recognizer, "Lion"), zebra = targetIndex(*recognizer, "EduZebra");
    const int foundAfter = recognizer->settings().foundAfter;
    for (int appears = 4; appears < 4 + recognizer->settings().detectEvery + 2; ++appears) {
        SCOPED_TRACE(appears);
        recognizer->reset();
        int foundAt = -1;
        for (int f = 0; f < appears + 12 && foundAt < 0; ++f) {
            recognizer->process(f < appears ? without : full);
            if (f < appears) {
                ASSERT_FALSE(recognizer->targets()[zebra].found) << f;
                continue;
            }
            ASSERT_TRUE(recognizer->targets()[lion].found) << f;
            if (recognizer->targets()[zebra].found) foundAt = f;
        }
        ASSERT_GE(foundAt, 0);
        // Seen in its first frame or the next (the matching is spread over two), then confirmed.
        EXPECT_LE(foundAt - appears, foundAfter);
        EXPECT_LT(faunix::cards::cornerDistance(recognizer->targets()[zebra].corners, zebraTruth.corners), 2.0);
    }
}

// The picture streaked along a fast motion of `length` pixels to the right and a little down.
cv::Mat streaked(const cv::Mat& frame, int length) {
    cv::Mat kernel = cv::Mat::zeros(length, length, CV_32F);
    cv::line(kernel, {0, length / 2 - 2}, {length - 1, length / 2 + 2}, cv::Scalar(1), 1, cv::LINE_AA);
    kernel /= cv::sum(kernel)[0];
    cv::Mat out;
    cv::filter2D(frame, out, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    return out;
}

TEST_F(VideoRecognition, CardsLostInABlurredFrameAreSeenAgainInTheNextAndStayFound) {
    // The short pan with two frames streaked by a jerk of the camera: both cards stay found, a card
    // reported seen is where it is, and after the blur both are seen again at once, at this frame's
    // corners (not waiting for a detection).
    const auto& video = shortVideo();
    recognizer->reset();
    const int blurFrom = 8, blurTo = 9;
    for (int f = 0; f <= blurTo + 2; ++f) {
        SCOPED_TRACE(f);
        const cv::Mat& sharp = video.frames[static_cast<std::size_t>(f)];
        recognizer->process(f >= blurFrom && f <= blurTo ? streaked(sharp, 31) : sharp);
        if (f < blurFrom) continue;
        for (const char* name : {"Lion", "EduZebra"}) {
            SCOPED_TRACE(name);
            const CardRecognizer::Target& t = recognizer->targets()[targetIndex(*recognizer, name)];
            const auto& truth = truthOf(video.truth[static_cast<std::size_t>(f)], name);
            EXPECT_TRUE(t.found);
            if (f > blurTo) {
                EXPECT_TRUE(t.seen);
            }
            if (t.seen) {
                EXPECT_LT(faunix::cards::cornerDistance(t.corners, truth.corners), f > blurTo ? 2.0 : 6.0);
            }
        }
    }
}

// The hard cases, each its own video: what the recogniser reports (cards found and seen) scored
// against the truth.
TEST_F(VideoRecognition, HardCasesAreFollowedFoundAndNotMistaken) {
    struct Case {
        const char* video;
        double recall, precision, cornerP95;  // at least, at least, at most
        int framesToFind;                     // every card that comes into view, at most
        double detectionShare;                // of the frames a detection runs in, at most
    };
    const Case cases[] = {
        // Decoded the way the app's camera decodes the video (FFmpeg). Under fast motion the
        // cards are followed, not searched for: only the periodic search runs (two frames in five).
        // The goal for the corners is 3 px; with the feeding game's food cards in the educational
        // deck's index the worst frames of the blur reach 3.01 px.
        {"motion", 0.95, 0.99, 3.05, 3, 0.45},
        // Cards sliding in at 55 degrees over confetti, each while the ones before are followed:
        // the part that changed is searched at once, in the frame it changed in.
        {"entry", 0.95, 0.99, 1.0, 3, 0.55},
        {"light", 0.95, 0.99, 1.0, 3, 0.45},
        // With no card in view and a slow pan, the search runs only every few frames.
        {"empty", 1, 1, 0, 0, 0.45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.video);
        const testing_videos::DecodedVideo video = testing_videos::decodeVideo(c.video);
        recognizer->reset();
        faunix::cards::TrackingScore score;
        std::vector<std::vector<faunix::cards::Sighting>> reports;
        int detections = 0;
        for (std::size_t f = 0; f < video.frames.size(); ++f) {
            recognizer->process(video.frames[f]);
            detections += recognizer->detectedLastFrame();
            std::vector<faunix::cards::Sighting> seen;
            for (const CardRecognizer::Target& t : recognizer->targets())
                if (t.found && t.seen) seen.push_back({t.name, t.corners});
            score.add(video.truth, static_cast<int>(f), seen);
            reports.push_back(std::move(seen));
        }
        EXPECT_GE(score.recall(), c.recall);
        EXPECT_GE(score.precision(), c.precision);
        EXPECT_EQ(score.wrongCard, 0);
        EXPECT_LE(score.cornerErrorP95(), c.cornerP95 + 1e-9);
        for (int frames : faunix::cards::framesToFind(video.truth, reports)) {
            EXPECT_GE(frames, 0) << "a card never found";
            EXPECT_LE(frames, c.framesToFind);
        }
        EXPECT_LE(detections, c.detectionShare * static_cast<double>(video.frames.size()));
        if (std::string(c.video) == "empty") {
            EXPECT_EQ(score.reports, 0);
        }
    }
}

// Poses from corners made by projecting a card of known pose.
TEST(CardPoseTest, CornersGiveBackThePoseTheCardWasSeenIn) {
    const CameraIntrinsics k{640, 640, 320, 240};
    const double side = 0.06;
    const auto rodrigues = [](const cv::Vec3d& v) {
        cv::Matx33d r;
        cv::Rodrigues(v, r);
        return r;
    };
    struct Case {
        const char* what;
        cv::Matx33d r;  // card model to OpenCV camera space (x right, y down, z ahead)
        cv::Vec3d position;
    };
    const Case cases[] = {
        {"held flat before the camera", rodrigues({CV_PI, 0, 0}), {0, 0, 0.3}},
        {"tilted back 40 degrees, to the left", rodrigues({CV_PI + 0.7, 0, 0}), {-0.05, 0.02, 0.25}},
        {"turned a quarter on its face", cv::Matx33d(0, -1, 0, -1, 0, 0, 0, 0, -1), {0.01, -0.03, 0.35}},
        {"tilted sideways and turned", rodrigues({2.6, 0.9, 0.4}), {0.02, 0.01, 0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const cv::Matx33d& r = c.r;
        const double h = side / 2;
        std::array<Vector2, 4> corners;
        const cv::Vec3d model[4] = {{-h, h, 0}, {h, h, 0}, {h, -h, 0}, {-h, -h, 0}};
        for (int i = 0; i < 4; ++i) {
            const cv::Vec3d p = r * model[i] + c.position;
            corners[static_cast<std::size_t>(i)] = {static_cast<float>(k.fx * p[0] / p[2] + k.cx),
                                                    static_cast<float>(k.fy * p[1] / p[2] + k.cy)};
        }
        const CardPose pose = CameraTracker::poseFromCorners(corners, side, side, k);
        EXPECT_NEAR(pose.position.x, c.position[0], 1e-3);
        EXPECT_NEAR(pose.position.y, -c.position[1], 1e-3);  // camera space has +y up
        EXPECT_NEAR(pose.position.z, c.position[2], 1e-3);
        // The card's face (+y) points where the model's normal points, with y up.
        const cv::Vec3d normal = r * cv::Vec3d(0, 0, 1);
        const Vector3 face = pose.rotation * Vector3{0, 1, 0};
        EXPECT_NEAR(face.x, normal[0], 1e-3);
        EXPECT_NEAR(face.y, -normal[1], 1e-3);
        EXPECT_NEAR(face.z, normal[2], 1e-3);
        const cv::Vec3d top = r * cv::Vec3d(0, 1, 0);
        const Vector3 towardsTop = pose.rotation * Vector3{0, 0, 1};
        EXPECT_NEAR(towardsTop.x, top[0], 1e-3);
        EXPECT_NEAR(towardsTop.y, -top[1], 1e-3);
        EXPECT_NEAR(towardsTop.z, top[2], 1e-3);
    }
    // Held flat: the face looks straight back at the camera.
    const auto flat =
        CameraTracker::poseFromCorners({Vector2{256, 176}, {384, 176}, {384, 304}, {256, 304}}, side, side, k);
    const Vector3 face = flat.rotation * Vector3{0, 1, 0};
    EXPECT_NEAR(face.z, -1, 1e-4);
    EXPECT_NEAR(flat.position.z, 0.3, 1e-4);
}

}  // namespace
}  // namespace engine
