#pragma once
// Camera test videos of our cards: a textured table with cards lying on it, filmed by a camera
// that pans, tilts (up to 50 degrees) and comes closer, with blur, sensor noise and changes of
// light. Every frame's true card corners are stored beside the video, so a recogniser can be
// scored against them. Everything is drawn from a seed: the same spec gives the same video.
//
// Video: Motion JPEG in AVI (OpenCV's own writer). Truth file (text), VIDEO.truth:
//   faunix-truth 1 WIDTH HEIGHT FRAMES FPS
//   then one line per card and frame: FRAME TARGET x0 y0 x1 y1 x2 y2 x3 y3 FULL VISIBLE
//   (corners: the picture's top left, top right, bottom right, bottom left in frame pixels; FULL
//   is 1 when all four are inside the frame, VISIBLE when some of the card is).

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/ar/TargetDatabase.h"

namespace faunix::cards {

struct VideoSpec {
    struct TableKey {
        int frame = 0;
        double x = 0, y = 0, z = 0.3;           // the table's centre from the camera, metres (y down)
        double tiltX = 0, tiltY = 0, roll = 0;  // degrees
    };
    struct CardKey {
        int frame = 0;
        double u = 0, v = 0, roll = 0;
    };
    struct Card {
        std::string target;
        std::filesystem::path picture;  // the card picture as shipped
        double printedWidth = 0.06;     // metres
        double u = 0, v = 0, roll = 0;  // on the table: metres from its centre (v down), degrees
        std::vector<CardKey> moves;     // when given: where the card is, by frame (linearly between)
        bool held = false;              // a hand holds it by its lower edge
    };
    struct LightKey {
        int frame = 0;
        double gain = 1, gamma = 1;           // out = 255 * gain * (in / 255)^gamma
        double red = 1, green = 1, blue = 1;  // colour cast: each channel's share
    };
    enum class Table { wood, confetti, print };
    std::string name;
    int width = 640;
    int height = 480;
    int frames = 60;
    double fps = 30;
    std::uint64_t seed = 1;
    std::vector<TableKey> table;  // by frame, linearly interpolated
    std::vector<Card> cards;
    double blur = 1.0;    // scale of the motion and focus blur
    double noise = 3.0;   // grey levels of sensor noise
    double light = 0.25;  // swing of the light, a fraction of the brightness
    Table tableLook = Table::wood;
    // Streaks along the camera's motion as a shutter open for this share of a frame (0: none);
    // the pixels the picture moves in that time are the streak's length.
    double shutter = 0;
    std::vector<LightKey> lightRamp;  // when given, by frame (linearly between) instead of the swing
};

struct CardTruth {
    std::string target;
    std::array<cv::Point2f, 4> corners{};
    bool full = false;
    bool visible = false;
};
using VideoTruth = std::vector<std::vector<CardTruth>>;  // by frame

// The videos the tests and the bench use, with the pictures from STREAMING_ASSETS.
// "pan": three cards of both decks under a camera that pans across the table, tilting.
// "short": a 60-frame pan over two cards at 640x480 for the test suite.
// "table": five cards lying side by side under a still camera (5 s at 960x540; for trying
//          `faunix play` with five animals at once).
// "feeding": the feeding game's monkey, rabbit and cow cards with their foods, the banana brought
//            to the monkey by hand (5 s at 960x540).
// "play": a still camera over the table while a hand moves three cards into view and out again,
//         one after the other and two at a time (10 s at 960x540; `faunix play` loops it when no
//         camera is found).
// The hard cases, 640x480 each:
// "motion": two cards under a camera that swings fast to and fro, streaked by the motion.
// "entry": a camera tilted 55 degrees over a confetti-strewn table; three cards slide into view
//          one after the other, each while the ones before are followed.
// "light": two cards under a slow pan in dim warm light of a steep gamma that brightens, turns
//          cool and dims again, with strong sensor noise.
// "empty": no card at all; a slow pan over a table covered in printed text.
std::optional<VideoSpec> standardVideo(const std::string& name, const std::filesystem::path& streamingAssets);

// The standard video NAME in FOLDER (NAME-vN-CHECKSUM.avi: N the generator's version, CHECKSUM of
// the card pictures it shows), written first when it is not there yet (several processes may ask
// at once); nullopt and *error when it cannot be.
std::optional<std::filesystem::path> ensureVideo(const std::string& name, const std::filesystem::path& folder,
                                                 const std::filesystem::path& streamingAssets,
                                                 std::string* error = nullptr);
// Every frame of a video, RGB.
std::vector<cv::Mat> readFrames(const std::filesystem::path& video);
// The recognition data of both shipped decks (55 cards), from STREAMING_ASSETS/Vuforia.
std::vector<std::shared_ptr<const engine::TargetModel>> shippedModels(const std::filesystem::path& streamingAssets);

// Writes the video and its truth file (VIDEO.truth) whole; false and *error when it cannot.
bool writeVideo(const VideoSpec& spec, const std::filesystem::path& video, std::string* error = nullptr);
std::optional<VideoTruth> readTruth(const std::filesystem::path& truthFile, std::string* error = nullptr);

// Scores what a recogniser reported, frame by frame, against the truth.
//   recall     over the frames where a card has been in full view for this and the two frames
//              before: the share in which it was reported within 10 px (mean corner distance)
//   precision  over the reports: the share that name a card in view (wholly or partly); a report of
//              a card that left view up to `lag` frames before counts neither way
//   corner error  mean corner distance of the reports counted in recall
struct Sighting {
    std::string target;
    std::array<cv::Point2f, 4> corners{};
};
struct TrackingScore {
    int lag = 3;
    int positives = 0, hits = 0;
    int reports = 0, correct = 0, wrongCard = 0;
    double cornerErrorSum = 0, worstCornerError = 0;
    std::vector<double> cornerErrors;  // of the reports counted in recall, in order

    void add(const VideoTruth& truth, int frame, const std::vector<Sighting>& reported);
    double recall() const { return positives ? static_cast<double>(hits) / positives : 1; }
    double precision() const { return reports ? static_cast<double>(correct) / reports : 1; }
    double cornerError() const { return hits ? cornerErrorSum / hits : 0; }
    double cornerErrorP95() const;
};
// For each card that comes into full view: the frames from the first in full view to the first
// reported within 10 px (0: found at once); -1 for a card never found while in view.
std::vector<int> framesToFind(const VideoTruth& truth, const std::vector<std::vector<Sighting>>& reportedByFrame);
double cornerDistance(const std::array<cv::Point2f, 4>& a, const std::array<cv::Point2f, 4>& b);

// Draws the frames of a spec (RGB) with their truth.
class VideoRenderer {
public:
    explicit VideoRenderer(VideoSpec spec);  // throws std::runtime_error when a picture cannot be read
    const VideoSpec& spec() const { return video; }
    cv::Mat frame(int index, std::vector<CardTruth>& truth);

private:
    VideoSpec video;
    cv::Mat tableTexture;           // RGB, texturePixelsPerMetre
    std::vector<cv::Mat> pictures;  // RGB, slightly softened
};

}  // namespace faunix::cards
