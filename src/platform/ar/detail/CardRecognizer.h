#pragma once
// CardRecognizer: finds printed cards in camera frames and follows them from frame to frame.
//
// A frame of any size is turned grey and scaled down to the working size (never up). Then:
//   tracking   every card followed since the last frame: pyramidal optical flow on its points,
//              each starting where the card's last motion carries it, and a homography refit
//              (RANSAC); every few frames, and whenever points run short, a refinement renders the
//              card under its homography onto the frame and flows from the rendering to the frame,
//              which stops drift and reseeds the points.
//   recovery   a card seen in the last few frames but not followed into this one (blur, a sudden
//              turn) is refined where its motion carries it and where it was last, at the working
//              size and, failing that, at half of it, where the blur is half as wide.
//   detection  ORB on the frame (cards being followed masked out; the grey levels stretched when
//              the light is dim or hazy), one Hamming index over every row of every card: a frame
//              feature votes for the card of its best row when that row is clearly closer than the
//              best row of any other card (repeated texture inside one card is then no ambiguity).
//              The matching of a whole frame's features is spread over a few frames, a share each, so
//              no frame carries all of it. Then RANSAC runs on the few best-voted cards only; a card
//              is accepted when enough inliers agree, its refinement holds, and the frame warped
//              back into the card's picture matches the card's thumbnail (normalised
//              cross-correlation), all in the frame the features came from; a card accepted there
//              is followed by optical flow into the current frame and must hold there too.
//              A detection begins as soon as the last one ended when the frame-to-frame check
//              sees something new outside the cards followed (the picture at a quarter of the
//              size, against the last one moved by the camera's motion: a followed card's, which
//              lies on the table, else the best shift; the light's level fitted over what did not
//              change, specks left out; the detection then looks at the part that changed only,
//              with more features, in one frame), or the camera moved a quarter of the picture;
//              else every Nth frame.
//              While the camera moves fast, or most of the picture changes at once, the check
//              tells of nothing new: that is the camera, and the periodic search covers it.
//   hysteresis a card is found after K consecutive good frames and lost after M frames without one;
//              a card a spread detection accepts has held in two frames, its features' frame and
//              the current one, and counts both. Only found and lost wait for the hysteresis: a
//              card is seen, with this frame's corners, exactly in the frames it was seen in.
// Corners are the card picture's top left, top right, bottom right and bottom left in the pixels
// of the frame as given (pixel centres at whole numbers, in the working size and in the frame).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/ar/RecognizerSettings.h"
#include "platform/ar/TargetDatabase.h"

namespace engine {

class CardRecognizer {
public:
    struct Target {
        std::string name;
        bool found = false;                    // after hysteresis
        bool seen = false;                     // seen in the last frame processed
        std::array<cv::Point2f, 4> corners{};  // where it was seen last, in frame pixels: this frame's when seen
    };

    explicit CardRecognizer(RecognizerSettings settings = {});
    ~CardRecognizer();
    CardRecognizer(const CardRecognizer&) = delete;
    CardRecognizer& operator=(const CardRecognizer&) = delete;

    // The cards to look for; builds the matcher index. Forgets what was being followed.
    void setTargets(std::vector<std::shared_ptr<const TargetModel>> models);
    // A grey (CV_8UC1), RGB (CV_8UC3) or RGBA (CV_8UC4) frame; an empty frame counts as one in
    // which nothing is seen.
    void process(const cv::Mat& frame);
    // Forgets every card followed (all lost) and the previous frame.
    void reset();

    const std::vector<Target>& targets() const { return states; }
    const TargetModel& model(std::size_t index) const;
    std::size_t indexRows() const;
    bool detectedLastFrame() const { return ranDetection; }
    const RecognizerSettings& settings() const { return config; }

private:
    struct Impl;
    RecognizerSettings config;
    std::unique_ptr<Impl> impl;
    std::vector<Target> states;
    bool ranDetection = false;
};

// Hamming matching of 256-bit descriptors against an index of rows grouped by card: for each
// query the best row, and the best distance among the rows of every other card.
struct HammingMatch {
    int target = -1;  // card of the best row (-1: none)
    int row = -1;     // row within that card
    int distance = 256;
    int otherDistance = 256;  // best distance among the other cards' rows
};
// Every query against every row: the exact answer.
void matchHamming(std::span<const std::uint64_t> queries, std::span<const std::uint64_t> rows,
                  std::span<const int> cardStarts, std::vector<HammingMatch>& out);

// The quick pass is built for several instruction sets: the x86-64 baseline, AVX2 and AVX-512 with
// its popcount. Every one gives the same answer.
enum class QuickPassKernel { plain, avx2, avx512 };
// Those this processor runs, the plain one first and the fastest last.
std::vector<QuickPassKernel> supportedQuickPassKernels();

// The rows of every card, for the recogniser's matching. match() compares a query whole only with
// the rows whose first 64 bits (ORB's most telling tests come first) are within `quickBits` of the
// query's; its answer is the exact answer over those rows. Rows a true match or a close rival is
// found in are hardly ever further off than that, and the quick pass over the first words is a
// fraction of the work of comparing every row whole.
class HammingIndex {
public:
    void clear();
    void add(const std::array<std::uint8_t, 32>& descriptor);
    void endCard();  // the rows added since the last card are a card's
    std::size_t cards() const { return cardStarts.size() - 1; }
    int cardStart(std::size_t card) const { return cardStarts.at(card); }
    std::span<const std::uint64_t> allRows() const { return rows; }
    std::span<const int> starts() const { return cardStarts; }
    // out: one match a query.
    void match(std::span<const std::uint64_t> queries, int quickBits, std::span<HammingMatch> out);
    // The kernel match() uses: the fastest this processor runs, unless another it runs is chosen.
    void useKernel(QuickPassKernel k);

private:
    std::vector<std::uint64_t> rows;        // four words a row
    std::vector<std::uint64_t> firstWords;  // each row's first word, side by side for the quick pass
    std::vector<int> cardStarts{0};
    std::vector<std::uint32_t> best, listed;
    QuickPassKernel kernel = supportedQuickPassKernels().back();
};

}  // namespace engine
