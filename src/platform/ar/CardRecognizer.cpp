#include "platform/ar/detail/CardRecognizer.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace engine {

// ---- matching ----------------------------------------------------------------------------------

namespace {

constexpr std::uint32_t noRow = 0xFFFFFFFFu;

[[gnu::always_inline]] inline std::uint32_t distance4(const std::uint64_t* a, const std::uint64_t* b) {
    return static_cast<std::uint32_t>(std::popcount(a[0] ^ b[0]) + std::popcount(a[1] ^ b[1]) +
                                      std::popcount(a[2] ^ b[2]) + std::popcount(a[3] ^ b[3]));
}

// The best row of one card for each query, packed as distance << 24 | row (the lowest row of a
// tie). Built twice: for processors with a popcount instruction, and for the plain x86-64 baseline.
[[gnu::always_inline]] inline void bestRowsKernel(const std::uint64_t* queries, std::size_t queryCount,
                                                  const std::uint64_t* rows, std::size_t rowCount,
                                                  std::uint32_t* best) {
    for (std::size_t q = 0; q < queryCount; ++q) {
        const std::uint64_t a[4] = {queries[q * 4], queries[q * 4 + 1], queries[q * 4 + 2], queries[q * 4 + 3]};
        std::uint32_t found = noRow;
        for (std::size_t r = 0; r < rowCount; ++r) {
            const std::uint32_t packed = distance4(a, rows + r * 4) << 24 | static_cast<std::uint32_t>(r);
            found = packed < found ? packed : found;
        }
        best[q] = found;
    }
}

// The same over the rows whose first word is within `quick` bits of the query's: a cheap pass over
// the first words lists those rows, and only they are compared whole.
[[gnu::always_inline]] inline std::uint32_t bestOfListed(const std::uint64_t* a, const std::uint64_t* rows,
                                                         const std::uint32_t* listed, std::size_t count) {
    std::uint32_t found = noRow;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t r = listed[i];
        const std::uint32_t packed = distance4(a, rows + static_cast<std::size_t>(r) * 4) << 24 | r;
        found = packed < found ? packed : found;
    }
    return found;
}

[[gnu::always_inline]] inline void quickRowsKernel(const std::uint64_t* queries, std::size_t queryCount,
                                                   const std::uint64_t* rows, const std::uint64_t* firstWords,
                                                   std::size_t rowCount, std::uint32_t quick, std::uint32_t* best,
                                                   std::uint32_t* listed) {
    for (std::size_t q = 0; q < queryCount; ++q) {
        const std::uint64_t* a = queries + q * 4;
        std::size_t n = 0;
        for (std::size_t r = 0; r < rowCount; ++r) {
            listed[n] = static_cast<std::uint32_t>(r);
            n += static_cast<std::uint32_t>(std::popcount(a[0] ^ firstWords[r])) <= quick;
        }
        best[q] = bestOfListed(a, rows, listed, n);
    }
}

using BestRows = void (*)(const std::uint64_t*, std::size_t, const std::uint64_t*, std::size_t, std::uint32_t*);
using QuickRows = void (*)(const std::uint64_t*, std::size_t, const std::uint64_t*, const std::uint64_t*, std::size_t,
                           std::uint32_t, std::uint32_t*, std::uint32_t*);

void bestRowsPlain(const std::uint64_t* queries, std::size_t queryCount, const std::uint64_t* rows,
                   std::size_t rowCount, std::uint32_t* best) {
    bestRowsKernel(queries, queryCount, rows, rowCount, best);
}

void quickRowsPlain(const std::uint64_t* queries, std::size_t queryCount, const std::uint64_t* rows,
                    const std::uint64_t* firstWords, std::size_t rowCount, std::uint32_t quick, std::uint32_t* best,
                    std::uint32_t* listed) {
    quickRowsKernel(queries, queryCount, rows, firstWords, rowCount, quick, best, listed);
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("popcnt,avx2"))) void bestRowsPopcount(const std::uint64_t* queries, std::size_t queryCount,
                                                             const std::uint64_t* rows, std::size_t rowCount,
                                                             std::uint32_t* best) {
    bestRowsKernel(queries, queryCount, rows, rowCount, best);
}

// The cheap pass four first words at a time: nibble-table popcounts (vpshufb), summed per word
// (vpsadbw), and the rows within reach appended without a branch.
__attribute__((target("popcnt,avx2"))) void quickRowsAvx2(const std::uint64_t* queries, std::size_t queryCount,
                                                          const std::uint64_t* rows, const std::uint64_t* firstWords,
                                                          std::size_t rowCount, std::uint32_t quick,
                                                          std::uint32_t* best, std::uint32_t* listed) {
    struct Lanes {
        alignas(16) std::uint32_t of[16][4]{};
        constexpr Lanes() {
            for (unsigned mask = 0; mask < 16; ++mask)
                for (unsigned lane = 0, n = 0; lane < 4; ++lane)
                    if (mask >> lane & 1) of[mask][n++] = lane;
        }
    };
    static constexpr Lanes lanes;
    const __m256i nibbles = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3, 1,
                                             2, 2, 3, 2, 3, 3, 4);
    const __m256i low = _mm256_set1_epi8(0x0F);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i limit = _mm256_set1_epi64x(static_cast<long long>(quick));
    const std::size_t whole = rowCount & ~std::size_t{3};
    for (std::size_t q = 0; q < queryCount; ++q) {
        const std::uint64_t* a = queries + q * 4;
        const __m256i first = _mm256_set1_epi64x(static_cast<long long>(a[0]));
        std::size_t n = 0;
        for (std::size_t r = 0; r < whole; r += 4) {
            const __m256i x =
                _mm256_xor_si256(first, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(firstWords + r)));
            const __m256i bits =
                _mm256_add_epi8(_mm256_shuffle_epi8(nibbles, _mm256_and_si256(x, low)),
                                _mm256_shuffle_epi8(nibbles, _mm256_and_si256(_mm256_srli_epi16(x, 4), low)));
            const __m256i far = _mm256_cmpgt_epi64(_mm256_sad_epu8(bits, zero), limit);
            // A lane's index is the first row of the group plus its place; the entry for a mask
            // lists the near lanes first.
            const auto near = static_cast<unsigned>(~_mm256_movemask_pd(_mm256_castsi256_pd(far)) & 0xF);
            const __m128i at = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(r)),
                                             _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.of[near])));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(listed + n), at);
            n += static_cast<std::size_t>(std::popcount(near));
        }
        for (std::size_t r = whole; r < rowCount; ++r) {
            listed[n] = static_cast<std::uint32_t>(r);
            n += static_cast<std::uint32_t>(std::popcount(a[0] ^ firstWords[r])) <= quick;
        }
        best[q] = bestOfListed(a, rows, listed, n);
    }
}

// The cheap pass eight first words at a time with the processor's own popcount of 64-bit lanes;
// the rows within reach packed in a register (a compressing store to memory is slow on some
// processors) and stored whole.
__attribute__((target("popcnt,avx2,avx512f,avx512vl,avx512vpopcntdq"))) void quickRowsAvx512(
    const std::uint64_t* queries, std::size_t queryCount, const std::uint64_t* rows, const std::uint64_t* firstWords,
    std::size_t rowCount, std::uint32_t quick, std::uint32_t* best, std::uint32_t* listed) {
    const __m512i limit = _mm512_set1_epi64(static_cast<long long>(quick));
    const __m256i step = _mm256_set1_epi32(8);
    const std::size_t whole = rowCount & ~std::size_t{7};
    for (std::size_t q = 0; q < queryCount; ++q) {
        const std::uint64_t* a = queries + q * 4;
        const __m512i first = _mm512_set1_epi64(static_cast<long long>(a[0]));
        __m256i at = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        std::size_t n = 0;
        for (std::size_t r = 0; r < whole; r += 8) {
            const __m512i bits = _mm512_popcnt_epi64(_mm512_xor_si512(first, _mm512_loadu_si512(firstWords + r)));
            const __mmask8 near = _mm512_cmple_epu64_mask(bits, limit);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(listed + n), _mm256_maskz_compress_epi32(near, at));
            n += static_cast<std::size_t>(std::popcount(static_cast<unsigned>(near)));
            at = _mm256_add_epi32(at, step);
        }
        for (std::size_t r = whole; r < rowCount; ++r) {
            listed[n] = static_cast<std::uint32_t>(r);
            n += static_cast<std::uint32_t>(std::popcount(a[0] ^ firstWords[r])) <= quick;
        }
        best[q] = bestOfListed(a, rows, listed, n);
    }
}

bool hasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("avx2");
}
bool hasAvx512Popcount() {
    __builtin_cpu_init();
    return hasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512vpopcntdq");
}
const BestRows bestRows = hasAvx2() ? bestRowsPopcount : bestRowsPlain;
QuickRows quickRows(QuickPassKernel kernel) {
    switch (kernel) {
        case QuickPassKernel::avx512: return quickRowsAvx512;
        case QuickPassKernel::avx2: return quickRowsAvx2;
        case QuickPassKernel::plain: break;
    }
    return quickRowsPlain;
}
std::vector<QuickPassKernel> runnableKernels() {
    std::vector<QuickPassKernel> out{QuickPassKernel::plain};
    if (hasAvx2()) out.push_back(QuickPassKernel::avx2);
    if (hasAvx512Popcount()) out.push_back(QuickPassKernel::avx512);
    return out;
}
#else
const BestRows bestRows = bestRowsPlain;
QuickRows quickRows(QuickPassKernel) { return quickRowsPlain; }
std::vector<QuickPassKernel> runnableKernels() { return {QuickPassKernel::plain}; }
#endif

// Folds one card's best rows into the matches so far.
void fold(std::span<const std::uint32_t> best, int card, std::span<HammingMatch> out) {
    for (std::size_t q = 0; q < best.size(); ++q) {
        if (best[q] == noRow) continue;
        HammingMatch& m = out[q];
        const int d = static_cast<int>(best[q] >> 24);
        if (d < m.distance) {
            m.otherDistance = m.distance;
            m.distance = d;
            m.target = card;
            m.row = static_cast<int>(best[q] & 0xFFFFFF);
        } else if (d < m.otherDistance) {
            m.otherDistance = d;
        }
    }
}

}  // namespace

std::vector<QuickPassKernel> supportedQuickPassKernels() {
    static const std::vector<QuickPassKernel> kernels = runnableKernels();
    return kernels;
}

void matchHamming(std::span<const std::uint64_t> queries, std::span<const std::uint64_t> rows,
                  std::span<const int> cardStarts, std::vector<HammingMatch>& out) {
    const std::size_t queryCount = queries.size() / 4;
    out.assign(queryCount, HammingMatch{});
    if (cardStarts.size() < 2) return;
    std::vector<std::uint32_t> best(queryCount);
    for (std::size_t card = 0; card + 1 < cardStarts.size(); ++card) {
        const auto start = static_cast<std::size_t>(cardStarts[card]);
        const auto count = static_cast<std::size_t>(cardStarts[card + 1]) - start;
        if (count == 0 || start * 4 + count * 4 > rows.size()) continue;
        bestRows(queries.data(), queryCount, rows.data() + start * 4, count, best.data());
        fold(best, static_cast<int>(card), out);
    }
}

void HammingIndex::clear() {
    rows.clear();
    firstWords.clear();
    cardStarts.assign(1, 0);
}

void HammingIndex::add(const std::array<std::uint8_t, 32>& descriptor) {
    std::uint64_t words[4];
    std::memcpy(words, descriptor.data(), 32);
    rows.insert(rows.end(), words, words + 4);
    firstWords.push_back(words[0]);
}

void HammingIndex::useKernel(QuickPassKernel k) {
    const auto runnable = supportedQuickPassKernels();
    if (std::find(runnable.begin(), runnable.end(), k) != runnable.end()) kernel = k;
}

void HammingIndex::endCard() { cardStarts.push_back(static_cast<int>(firstWords.size())); }

void HammingIndex::match(std::span<const std::uint64_t> queries, int quickBits, std::span<HammingMatch> out) {
    const std::size_t queryCount = std::min(queries.size() / 4, out.size());
    std::fill(out.begin(), out.end(), HammingMatch{});
    best.resize(queryCount);
    const QuickRows quick = quickRows(kernel);
    for (std::size_t card = 0; card + 1 < cardStarts.size(); ++card) {
        const auto start = static_cast<std::size_t>(cardStarts[card]);
        const auto count = static_cast<std::size_t>(cardStarts[card + 1]) - start;
        if (count == 0) continue;
        if (listed.size() < count + 8) listed.resize(count + 8);
        quick(queries.data(), queryCount, rows.data() + start * 4, firstWords.data() + start, count,
              static_cast<std::uint32_t>(std::clamp(quickBits, 0, 64)), best.data(), listed.data());
        fold(best, static_cast<int>(card), out);
    }
}

// ---- the recogniser ----------------------------------------------------------------------------

namespace {

constexpr int thumbSize = 32;
constexpr int flowLevels = 4;  // pyramid levels of the frame-to-frame flow
constexpr int thumbWarp = 64;

// Zero mean, unit length: the dot product of two is their normalised cross-correlation.
cv::Mat normalisedThumb(const cv::Mat& grey) {
    cv::Mat small, f;
    cv::resize(grey, small, cv::Size(thumbSize, thumbSize), 0, 0, cv::INTER_AREA);
    small.convertTo(f, CV_32F);
    f -= cv::mean(f)[0];
    const double n = cv::norm(f);
    if (n > 1e-6) f /= n;
    return f;
}

std::array<cv::Point2f, 4> project(const cv::Matx33d& h, float width, float height) {
    std::array<cv::Point2f, 4> out;
    const cv::Point2f model[4] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    for (int i = 0; i < 4; ++i) {
        const cv::Vec3d p = h * cv::Vec3d(model[i].x, model[i].y, 1);
        out[static_cast<std::size_t>(i)] =
            cv::Point2f(static_cast<float>(p[0] / p[2]), static_cast<float>(p[1] / p[2]));
    }
    return out;
}

// A homography that could be a card seen by a camera: in front (no fold), convex, not tiny, not
// absurdly stretched.
bool plausible(const cv::Matx33d& h, float width, float height, cv::Size frame) {
    if (!std::isfinite(h(0, 0)) || std::abs(cv::determinant(h)) < 1e-12) return false;
    const float model[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    for (const auto& m : model)
        if (h(2, 0) * m[0] + h(2, 1) * m[1] + h(2, 2) <= 0) return false;
    const std::array<cv::Point2f, 4> c = project(h, width, height);
    double sign = 0;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f a = c[static_cast<std::size_t>(i)], b = c[static_cast<std::size_t>((i + 1) % 4)],
                          d = c[static_cast<std::size_t>((i + 2) % 4)];
        const double cross = (b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x);
        if (sign == 0) sign = cross;
        if (cross * sign <= 0) return false;
    }
    const double area = std::abs(cv::contourArea(std::vector<cv::Point2f>(c.begin(), c.end())));
    if (area < 24 * 24 || area > 4.0 * frame.area()) return false;
    double shortest = 1e30, longest = 0;
    for (int i = 0; i < 4; ++i) {
        const double side = cv::norm(c[static_cast<std::size_t>(i)] - c[static_cast<std::size_t>((i + 1) % 4)]);
        shortest = std::min(shortest, side);
        longest = std::max(longest, side);
    }
    return shortest > 8 && longest < 12 * shortest;
}

}  // namespace

struct CardRecognizer::Impl {
    struct Card {
        std::shared_ptr<const TargetModel> model;
        cv::Mat picture;                      // wraps model->picture
        cv::Mat thumb;                        // normalised
        std::vector<cv::Point2f> trackModel;  // points worth following, picture coordinates
        std::vector<cv::Point2f> checkModel;  // more of them, to check a card a detection found
        // Following.
        bool following = false;
        cv::Matx33d h;  // picture -> working frame
        // Where it was seen last and the time before, for the motion from one to the next.
        cv::Matx33d seenH, previousH;
        long seenFrame = -1000, previousSeenFrame = -1000;
        std::vector<cv::Point2f> modelPoints, framePoints;
        int sinceRefine = 0;
        // Hysteresis.
        int hits = 0, misses = 0;
        bool goodNow = false;
    };

    // A detection under way: the features of the frame it started on, matched a share a frame.
    struct Detection {
        bool active = false;
        long frame = 0;           // the frame its features come from
        std::size_t matched = 0;  // queries matched so far
        int shares = 1;           // frames its matching is spread over
        cv::Rect area;            // the part of the frame it looks at; empty: all of it
        bool accepted = false;    // a card was accepted
        cv::Mat work;             // that frame, when the detection spans frames
        cv::Mat descriptors;
        std::vector<cv::KeyPoint> keypoints;
        std::vector<std::uint64_t> queries;
        std::vector<HammingMatch> matches;
    };

    std::vector<Card> cards;
    HammingIndex index;
    std::vector<cv::Point2f> rowPoints;

    cv::Ptr<cv::ORB> orb;
    cv::Mat grey, work, mask, stretched, half;
    std::vector<cv::Mat> previousPyramid, pyramid;
    Detection detection;
    long frameNumber = 0;
    long lastDetection = -1000;
    // The frame-to-frame check: the picture at an eighth of the working size, the cards followed
    // left out, against the one before moved by the camera's motion.
    cv::Mat coarse, previousCoarse, coarseMask, difference, moved, unchanged, blobLabels, blobStats, blobCentres;
    cv::Point2d movedSinceDetection;
    bool changedAll = true;  // since the last detection: the whole picture may show something new
    cv::Rect changedArea;    // or this part of it
    // A part that changed where the last detections found no card: looked at again a few times,
    // with more features, while the picture settles.
    cv::Rect unexplained;
    int unexplainedTries = 0;
    bool pyramidBuilt = false;
    cv::Size frameSize, workSize;

    explicit Impl(const RecognizerSettings& s)
        : orb(cv::ORB::create(s.frameFeatures, 1.2f, s.frameLevels, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31,
                              s.fastThreshold)) {}

    void follow(const RecognizerSettings& config);
    bool recover(Card& card, const RecognizerSettings& config);
    void checkForChange(const RecognizerSettings& config);
    static cv::Matx33d predictedMotion(const Card& card, long frame);
    void forgetMotion();
    void buildPyramid();
    void startDetection(const RecognizerSettings& config, cv::Rect area);
    void continueDetection(const RecognizerSettings& config);
    void finishDetection(const RecognizerSettings& config);
    bool refit(Card& card, const std::vector<cv::Point2f>& model, const std::vector<cv::Point2f>& seen,
               double ransacPixels) const;
    bool carry(Card& card, const RecognizerSettings& config) const;
};

CardRecognizer::CardRecognizer(RecognizerSettings settings)
    : config(settings), impl(std::make_unique<Impl>(settings)) {}

CardRecognizer::~CardRecognizer() = default;

const TargetModel& CardRecognizer::model(std::size_t index) const { return *impl->cards.at(index).model; }

std::size_t CardRecognizer::indexRows() const { return impl->rowPoints.size(); }

void CardRecognizer::setTargets(std::vector<std::shared_ptr<const TargetModel>> models) {
    Impl& m = *impl;
    m.cards.clear();
    m.index.clear();
    m.rowPoints.clear();
    states.clear();
    for (std::shared_ptr<const TargetModel>& model : models) {
        Impl::Card card;
        card.picture = cv::Mat(model->height, model->width, CV_8UC1, const_cast<std::uint8_t*>(model->picture.data()));
        card.thumb = normalisedThumb(card.picture);
        const double spacing = std::max(4.0, std::min(model->width, model->height) / 16.0);
        cv::goodFeaturesToTrack(card.picture, card.trackModel, config.trackPoints, 0.01, spacing);
        // A card seen small or steeply tilted keeps few of them in view: the check gets more.
        cv::goodFeaturesToTrack(card.picture, card.checkModel, config.checkPoints, 0.01, spacing);
        for (const TargetModel::Feature& f : model->features) {
            m.index.add(f.descriptor);
            m.rowPoints.emplace_back(f.x, f.y);
        }
        m.index.endCard();
        states.push_back({model->name, false, false, {}});
        card.model = std::move(model);
        m.cards.push_back(std::move(card));
    }
    reset();
}

void CardRecognizer::reset() {
    for (Impl::Card& card : impl->cards) {
        card.following = false;
        card.hits = card.misses = 0;
    }
    for (Target& t : states) t.found = t.seen = false;
    impl->previousPyramid.clear();
    impl->previousCoarse.release();
    impl->forgetMotion();
    impl->detection.active = false;
    impl->lastDetection = -1000;
    impl->changedAll = true;
    impl->unexplained = {};
    impl->unexplainedTries = 0;
}

namespace {

cv::Point2f apply(const cv::Matx33d& h, cv::Point2f p) {
    const cv::Vec3d q = h * cv::Vec3d(p.x, p.y, 1);
    return {static_cast<float>(q[0] / q[2]), static_cast<float>(q[1] / q[2])};
}

// The grey levels stretched over the full range when the frame spans fewer than `below` of them
// (dim or hazy light): the corner test then finds about as many corners as in a well-lit frame.
// The map keeps the order of the levels, so descriptors (comparisons of levels) do not change.
const cv::Mat& contrastStretched(const cv::Mat& work, int below, cv::Mat& out) {
    std::array<int, 256> histogram{};
    int total = 0;
    for (int y = 0; y < work.rows; y += 2) {
        const std::uint8_t* row = work.ptr(y);
        for (int x = 0; x < work.cols; x += 2, ++total) ++histogram[row[x]];
    }
    const int tail = total / 100;
    int lo = 0, hi = 255;
    for (int sum = 0; lo < 255 && (sum += histogram[static_cast<std::size_t>(lo)]) <= tail;) ++lo;
    for (int sum = 0; hi > 0 && (sum += histogram[static_cast<std::size_t>(hi)]) <= tail;) --hi;
    if (hi - lo >= below || hi - lo < 16) return work;
    const double gain = 255.0 / (hi - lo);
    work.convertTo(out, CV_8U, gain, -gain * lo);
    return out;
}

// RANSAC's samples for a fit that is only kept when at least `share` of the points agree: enough
// that such a fit is missed once in thousands, rather than a fixed count that a frame whose points
// did not hold (blur, a turn the motion did not foresee) spends in full before failing anyway.
constexpr int ransacTries(double share) {
    // 1 - (1 - share^4)^n >= 0.9998 at 0.5 (n = 132) and 0.6 (n = 61).
    return share >= 0.6 ? 64 : 136;
}

// Renders the card under `h` onto the frame and flows from the rendering to the frame: the
// homography found that way, with the points that held. False when the card does not hold.
bool refine(const cv::Mat& frame, const cv::Mat& picture, const std::vector<cv::Point2f>& trackModel, cv::Matx33d& h,
            std::vector<cv::Point2f>& modelPoints, std::vector<cv::Point2f>& framePoints) {
    const auto corners = project(h, static_cast<float>(picture.cols), static_cast<float>(picture.rows));
    const cv::Rect box = cv::boundingRect(std::vector<cv::Point2f>(corners.begin(), corners.end()));
    const cv::Rect roi = (box + cv::Size(32, 32) - cv::Point(16, 16)) & cv::Rect(0, 0, frame.cols, frame.rows);
    if (roi.width < 16 || roi.height < 16) return false;
    const cv::Mat seen = frame(roi);
    cv::Mat rendering = seen.clone();
    const cv::Matx33d shift(1, 0, -roi.x, 0, 1, -roi.y, 0, 0, 1);
    const cv::Matx33d local = shift * h;
    cv::warpPerspective(picture, rendering, cv::Mat(local), roi.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);

    // Match the rendering's brightness and contrast to the frame's over the card.
    cv::Mat cardMask = cv::Mat::zeros(roi.size(), CV_8UC1);
    std::array<cv::Point, 4> quad;
    for (std::size_t k = 0; k < quad.size(); ++k)
        quad[k] = {cvRound(corners[k].x - static_cast<float>(roi.x)),
                   cvRound(corners[k].y - static_cast<float>(roi.y))};
    cv::fillConvexPoly(cardMask, quad.data(), static_cast<int>(quad.size()), cv::Scalar(255));
    cv::Scalar renderedMean, renderedDev, seenMean, seenDev;
    cv::meanStdDev(rendering, renderedMean, renderedDev, cardMask);
    cv::meanStdDev(seen, seenMean, seenDev, cardMask);
    if (renderedDev[0] > 1 && seenDev[0] > 1) {
        const double gain = seenDev[0] / renderedDev[0];
        cv::Mat adjusted;
        rendering.convertTo(adjusted, CV_8U, gain, seenMean[0] - gain * renderedMean[0]);
        adjusted.copyTo(rendering, cardMask);
    }

    std::vector<cv::Point2f> from, model;
    std::vector<cv::Point2f> projected;
    cv::perspectiveTransform(trackModel, projected, cv::Mat(local));
    for (std::size_t i = 0; i < projected.size(); ++i) {
        const cv::Point2f p = projected[i];
        if (p.x >= 2 && p.y >= 2 && p.x < static_cast<float>(roi.width - 2) &&
            p.y < static_cast<float>(roi.height - 2)) {
            from.push_back(p);
            model.push_back(trackModel[i]);
        }
    }
    if (from.size() < 10) return false;
    std::vector<cv::Point2f> to = from;
    std::vector<std::uint8_t> status;
    std::vector<float> error;
    cv::calcOpticalFlowPyrLK(rendering, seen, from, to, status, error, cv::Size(21, 21), 2,
                             cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.03),
                             cv::OPTFLOW_USE_INITIAL_FLOW);
    std::vector<cv::Point2f> modelKept, frameKept;
    for (std::size_t i = 0; i < to.size(); ++i)
        if (status[i] && cv::norm(to[i] - from[i]) < 24) {
            modelKept.push_back(model[i]);
            frameKept.push_back(to[i] + cv::Point2f(static_cast<float>(roi.x), static_cast<float>(roi.y)));
        }
    if (modelKept.size() < 10 || modelKept.size() * 2 < from.size()) return false;
    std::vector<std::uint8_t> inliers;
    const cv::Mat fitted = cv::findHomography(modelKept, frameKept, cv::RANSAC, 2.0, inliers, ransacTries(0.5), 0.995);
    if (fitted.empty()) return false;
    const int held = cv::countNonZero(inliers);
    if (held < 10 || static_cast<std::size_t>(held) * 2 < from.size()) return false;
    const cv::Matx33d refined(fitted);
    if (!plausible(refined, static_cast<float>(picture.cols), static_cast<float>(picture.rows), frame.size()))
        return false;
    h = refined;
    modelPoints.clear();
    framePoints.clear();
    for (std::size_t i = 0; i < inliers.size(); ++i)
        if (inliers[i]) {
            modelPoints.push_back(modelKept[i]);
            framePoints.push_back(frameKept[i]);
        }
    return true;
}

// The normalised cross-correlation of the frame warped back into the card with the card's thumbnail.
double correlation(const cv::Mat& frame, const cv::Matx33d& h, const cv::Mat& picture, const cv::Mat& thumb) {
    const double sx = static_cast<double>(picture.cols) / thumbWarp, sy = static_cast<double>(picture.rows) / thumbWarp;
    const cv::Matx33d toFrame = h * cv::Matx33d(sx, 0, 0, 0, sy, 0, 0, 0, 1);
    cv::Mat warped;
    cv::warpPerspective(frame, warped, cv::Mat(toFrame), cv::Size(thumbWarp, thumbWarp),
                        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    const cv::Mat seen = normalisedThumb(warped);
    return seen.dot(thumb);
}

}  // namespace

// The card's motion from the frame it was last seen in to `frame`, when it was seen in the frame
// before that too (the same motion again each frame); else none.
cv::Matx33d CardRecognizer::Impl::predictedMotion(const Card& card, long frame) {
    const long steps = frame - card.seenFrame;
    if (card.seenFrame - card.previousSeenFrame != 1 || steps < 1 || steps > 4) return cv::Matx33d::eye();
    cv::Matx33d step = card.seenH * card.previousH.inv();
    if (std::abs(step(2, 2)) < 1e-12) return cv::Matx33d::eye();
    step *= 1.0 / step(2, 2);
    cv::Matx33d motion = step;
    for (long k = 1; k < steps; ++k) motion = step * motion;
    return motion;
}

void CardRecognizer::Impl::forgetMotion() {
    for (Card& card : cards) card.seenFrame = card.previousSeenFrame = -1000;
}

// Four levels above the frame: the flow reaches well over 100 working pixels, so a card whose motion
// turned against its prediction is still followed from the predicted start, without a second
// flow from where it was (the top level, a 40 x 30 picture, costs next to nothing).
void CardRecognizer::Impl::buildPyramid() {
    if (pyramidBuilt) return;
    cv::buildOpticalFlowPyramid(work, pyramid, cv::Size(21, 21), flowLevels);
    pyramidBuilt = true;
}

// A card seen lately but not followed into this frame (blur, a fast turn): looked for where its
// motion carries it and where it was, first at the working size, then at half of it, where the
// blur is half as wide, and from there at the working size again.
bool CardRecognizer::Impl::recover(Card& card, const RecognizerSettings& config) {
    const float w = static_cast<float>(card.model->width), ht = static_cast<float>(card.model->height);
    const cv::Matx33d motion = predictedMotion(card, frameNumber);
    const cv::Matx33d guesses[2] = {motion * card.seenH, card.seenH};
    const int tries = motion == cv::Matx33d::eye() ? 1 : 2;
    const cv::Matx33d down(0.5, 0, -0.25, 0, 0.5, -0.25, 0, 0, 1);
    const cv::Matx33d up = down.inv();
    std::vector<cv::Point2f> modelPoints, framePoints, fineModel, fineFrame;
    for (int t = 0; t < tries; ++t) {
        cv::Matx33d h = guesses[t];
        bool held = refine(work, card.picture, card.trackModel, h, modelPoints, framePoints);
        if (!held) {
            if (half.empty()) cv::pyrDown(work, half);
            cv::Matx33d halfGuess = down * guesses[t];
            if (!refine(half, card.picture, card.trackModel, halfGuess, modelPoints, framePoints)) continue;
            h = up * halfGuess;
            for (cv::Point2f& p : framePoints) p = apply(up, p);
            if (refine(work, card.picture, card.trackModel, h, fineModel, fineFrame)) {
                modelPoints.swap(fineModel);
                framePoints.swap(fineFrame);
            }
            held = plausible(h, w, ht, work.size());
        }
        if (!held || correlation(work, h, card.picture, card.thumb) < config.minNcc) continue;
        card.h = h;
        card.modelPoints = modelPoints;
        card.framePoints = framePoints;
        card.sinceRefine = 0;
        return true;
    }
    return false;
}

// The frame-to-frame check: the part of the picture outside the cards followed that changed since
// the last frame (the camera's motion taken out, and the light's overall level) is added to what
// the next detection looks at; all of it when the camera has moved a good way since the last one.
void CardRecognizer::Impl::checkForChange(const RecognizerSettings& config) {
    // Softened well below the cell size: fine texture (print, grain) would alias, and a shift of
    // a fraction of a cell would change it all.
    constexpr int cell = 4;
    cv::resize(work, coarse, cv::Size(std::max(8, work.cols / cell), std::max(8, work.rows / cell)), 0, 0,
               cv::INTER_AREA);
    coarse.convertTo(coarse, CV_32F);
    cv::GaussianBlur(coarse, coarse, cv::Size(0, 0), 1.5);
    coarseMask.create(coarse.size(), CV_8UC1);
    coarseMask.setTo(255);
    for (const Card& card : cards) {
        if (!card.following) continue;
        const auto c = project(card.h, static_cast<float>(card.model->width), static_cast<float>(card.model->height));
        std::array<cv::Point, 4> quad;
        for (std::size_t k = 0; k < quad.size(); ++k) quad[k] = {cvRound(c[k].x / cell), cvRound(c[k].y / cell)};
        cv::fillConvexPoly(coarseMask, quad.data(), static_cast<int>(quad.size()), cv::Scalar(0));
    }
    cv::erode(coarseMask, coarseMask, cv::Mat());
    if (previousCoarse.empty() || previousCoarse.size() != coarse.size()) {
        coarse.copyTo(previousCoarse);
        changedAll = true;
        return;
    }
    // The camera's motion: a card followed from the last frame into this one lies on the table and
    // moved with it (tilts and turns too); else the shift that best brings the last picture onto
    // this one.
    const Card* guide = nullptr;
    for (const Card& card : cards)
        if (card.following && card.seenFrame == frameNumber - 1 &&
            (!guide || card.framePoints.size() > guide->framePoints.size()))
            guide = &card;
    cv::Point2d shift;
    if (guide) {
        // In the coarse picture's pixels, centres matched: x_coarse = (x + 0.5) / cell - 0.5.
        const double c = 1.0 / cell, o = 0.5 / cell - 0.5;
        const cv::Matx33d toCoarse(c, 0, o, 0, c, o, 0, 0, 1);
        cv::Matx33d motion = toCoarse * guide->h * guide->seenH.inv() * toCoarse.inv();
        motion *= 1.0 / motion(2, 2);
        const cv::Vec3d centre = motion * cv::Vec3d(coarse.cols / 2.0, coarse.rows / 2.0, 1);
        shift = cv::Point2d(centre[0] / centre[2] - coarse.cols / 2.0, centre[1] / centre[2] - coarse.rows / 2.0);
        cv::warpPerspective(previousCoarse, difference, cv::Mat(motion), coarse.size(), cv::INTER_LINEAR,
                            cv::BORDER_REPLICATE);
    } else {
        shift = cv::phaseCorrelate(previousCoarse, coarse);
        const cv::Matx23d move(1, 0, shift.x, 0, 1, shift.y);
        cv::warpAffine(previousCoarse, difference, move, coarse.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    }
    // The light's level and contrast taken out: the last picture brought to this one's, fitted
    // over the whole picture and then again over the part that did not change (a card put down
    // changes the whole picture's mean and spread, not the light).
    difference.copyTo(moved);
    cv::Mat& fitMask = coarseMask;
    for (int pass = 0; pass < 2; ++pass) {
        cv::Scalar beforeMean, beforeDev, nowMean, nowDev;
        cv::meanStdDev(moved, beforeMean, beforeDev, pass == 0 ? fitMask : unchanged);
        cv::meanStdDev(coarse, nowMean, nowDev, pass == 0 ? fitMask : unchanged);
        if (beforeDev[0] > 1) {
            const double gain = nowDev[0] / beforeDev[0];
            moved.convertTo(difference, CV_32F, gain, nowMean[0] - gain * beforeMean[0]);
        } else {
            moved.copyTo(difference);
        }
        cv::absdiff(difference, coarse, difference);
        if (pass == 1) break;
        unchanged = difference <= config.changeLevels;
        unchanged &= coarseMask;
        if (static_cast<std::size_t>(cv::countNonZero(unchanged)) * 4 < unchanged.total()) break;
    }
    // The strips the camera's motion brought in are new to the check, not to the picture.
    const int bx = static_cast<int>(std::ceil(std::abs(shift.x))) + 1,
              by = static_cast<int>(std::ceil(std::abs(shift.y))) + 1;
    // A camera moving fast changes every part of the picture (blur, streaks, the view turning):
    // nothing there tells of a card put down, and the periodic search looks at it all anyway.
    const bool steady = std::hypot(shift.x, shift.y) * cell <= config.steadyPixels;
    if (steady && coarse.cols > 2 * bx && coarse.rows > 2 * by) {
        const cv::Rect inner(bx, by, coarse.cols - 2 * bx, coarse.rows - 2 * by);
        cv::Mat seen = difference(inner) > config.changeLevels;
        seen &= coarseMask(inner);
        // Specks (a cell or two: noise, a glint) are left out of the part that changed.
        const int blobs = cv::connectedComponentsWithStats(seen, blobLabels, blobStats, blobCentres, 8, CV_32S);
        cv::Rect changed;
        for (int b = 1; b < blobs; ++b) {
            if (blobStats.at<int>(b, cv::CC_STAT_AREA) < config.changeCells) continue;
            const cv::Rect blob(blobStats.at<int>(b, cv::CC_STAT_LEFT), blobStats.at<int>(b, cv::CC_STAT_TOP),
                                blobStats.at<int>(b, cv::CC_STAT_WIDTH), blobStats.at<int>(b, cv::CC_STAT_HEIGHT));
            changed = changed.area() > 0 ? (changed | blob) : blob;
        }
        if (changed.area() > 0) {
            const cv::Rect box = changed + inner.tl();
            const cv::Rect area(box.x * cell, box.y * cell, box.width * cell, box.height * cell);
            // Smaller than a card can be seen at is no card (a shadow, noise on the print); most of
            // the picture changing at once is the camera (the view tilting, the light), not a card.
            if (area.width >= 24 && area.height >= 24 &&
                static_cast<double>(area.area()) <= config.changeShare * work.size().area())
                changedArea = changedArea.area() > 0 ? (changedArea | area) : area;
        }
    }
    std::swap(previousCoarse, coarse);
    movedSinceDetection += shift * cell;
    if (std::hypot(movedSinceDetection.x, movedSinceDetection.y) > config.movedPixels) changedAll = true;
}

// Fits the card's homography to points followed into the frame: false when too few agree or the
// fit could be no card; else the card keeps the points that agree.
bool CardRecognizer::Impl::refit(Card& card, const std::vector<cv::Point2f>& model,
                                 const std::vector<cv::Point2f>& seen, double ransacPixels) const {
    if (model.size() < 8) return false;
    std::vector<std::uint8_t> inliers;
    const cv::Mat fitted = cv::findHomography(model, seen, cv::RANSAC, ransacPixels, inliers, ransacTries(0.6), 0.995);
    if (fitted.empty()) return false;
    const int count = cv::countNonZero(inliers);
    const cv::Matx33d h(fitted);
    if (count < 8 || count * 10 < static_cast<int>(model.size()) * 6 ||
        !plausible(h, static_cast<float>(card.model->width), static_cast<float>(card.model->height), work.size()))
        return false;
    card.h = h;
    card.modelPoints.clear();
    card.framePoints.clear();
    for (std::size_t k = 0; k < inliers.size(); ++k)
        if (inliers[k]) {
            card.modelPoints.push_back(model[k]);
            card.framePoints.push_back(seen[k]);
        }
    return true;
}

// The cards seen in the previous frame, followed into this one.
void CardRecognizer::Impl::follow(const RecognizerSettings& config) {
    if (previousPyramid.empty()) return;
    const cv::Size size = work.size();
    std::vector<cv::Point2f> startModel, startFrame, to, modelKept, frameKept;
    std::vector<std::uint8_t> status;
    std::vector<float> error;
    bool refinedThisFrame = false;
    for (Card& card : cards) {
        if (!card.following) continue;
        // The points start where the card's last motion carries them, so fast motion stays within
        // the flow's reach; when that fails (the motion turned), where they were.
        const cv::Matx33d motion = predictedMotion(card, frameNumber);
        const cv::Matx33d starts[2] = {motion, cv::Matx33d::eye()};
        const int tries = motion == cv::Matx33d::eye() ? 1 : 2;
        startModel = card.modelPoints;
        startFrame = card.framePoints;
        const cv::Matx33d startH = card.h;
        bool held = false;
        for (int t = 0; t < tries && !held; ++t) {
            card.h = startH;
            card.modelPoints = startModel;
            card.framePoints = startFrame;
            to.clear();
            for (const cv::Point2f& p : startFrame) to.push_back(apply(starts[t], p));
            cv::calcOpticalFlowPyrLK(previousPyramid, pyramid, startFrame, to, status, error, cv::Size(21, 21),
                                     flowLevels,
                                     cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.03),
                                     cv::OPTFLOW_USE_INITIAL_FLOW);
            modelKept.clear();
            frameKept.clear();
            for (std::size_t k = 0; k < to.size(); ++k) {
                const cv::Point2f p = to[k];
                if (status[k] && p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(size.width) &&
                    p.y < static_cast<float>(size.height)) {
                    modelKept.push_back(startModel[k]);
                    frameKept.push_back(p);
                }
            }
            held = refit(card, modelKept, frameKept, config.ransacPixels);
            // The refinements of several cards take turns, one a frame where they can: a card
            // due while another was refined in this frame waits a frame, unless it is short of
            // points or has waited already.
            const bool due = card.sinceRefine + 1 >= config.refineEvery;
            const bool urgent = card.sinceRefine >= config.refineEvery ||
                static_cast<int>(card.framePoints.size()) * 2 < config.trackPoints;
            if (held && (urgent || (due && !refinedThisFrame))) {
                held = refine(work, card.picture, card.trackModel, card.h, card.modelPoints, card.framePoints) &&
                    correlation(work, card.h, card.picture, card.thumb) >= config.minNcc;
                refinedThisFrame = true;
                if (held) card.sinceRefine = -1;
            }
        }
        if (held) ++card.sinceRefine;
        card.following = held;
        card.goodNow = held;
    }
}

// ORB on this frame's `area` (with a margin for the features' reach), the cards being followed
// masked out; the matching starts at once.
void CardRecognizer::Impl::startDetection(const RecognizerSettings& config, cv::Rect area) {
    const cv::Mat* masked = nullptr;
    if (std::any_of(cards.begin(), cards.end(), [](const Card& c) { return c.following; })) {
        mask.create(work.size(), CV_8UC1);
        mask.setTo(255);
        for (const Card& card : cards) {
            if (!card.following) continue;
            const auto c =
                project(card.h, static_cast<float>(card.model->width), static_cast<float>(card.model->height));
            std::array<cv::Point, 4> quad;
            for (std::size_t k = 0; k < quad.size(); ++k) quad[k] = {cvRound(c[k].x), cvRound(c[k].y)};
            cv::fillConvexPoly(mask, quad.data(), static_cast<int>(quad.size()), cv::Scalar(0));
        }
        masked = &mask;
    }
    Detection& d = detection;
    d.active = true;
    d.frame = frameNumber;
    d.matched = 0;
    d.keypoints.clear();
    d.area = area;
    d.accepted = false;
    // A part of the frame gets twice the features: they are the part's alone.
    orb->setMaxFeatures(area.area() > 0 ? config.partFeatures : config.frameFeatures);
    const cv::Rect whole(0, 0, work.cols, work.rows);
    const cv::Rect part = area.area() > 0 ? (area + cv::Size(64, 64) - cv::Point(32, 32)) & whole : whole;
    if (part.width >= 64 && part.height >= 64) {
        const cv::Mat seen = work(part);
        if (masked) {
            const cv::Mat maskPart = mask(part);
            orb->detectAndCompute(contrastStretched(seen, config.stretchBelow, stretched), maskPart, d.keypoints,
                                  d.descriptors);
        } else {
            orb->detectAndCompute(contrastStretched(seen, config.stretchBelow, stretched), cv::noArray(), d.keypoints,
                                  d.descriptors);
        }
        for (cv::KeyPoint& k : d.keypoints) k.pt += cv::Point2f(static_cast<float>(part.x), static_cast<float>(part.y));
    }
    if (d.keypoints.empty() || d.descriptors.cols != 32 || d.descriptors.rows != static_cast<int>(d.keypoints.size()))
        d.keypoints.clear();
    d.queries.resize(d.keypoints.size() * 4);
    for (std::size_t r = 0; r < d.keypoints.size(); ++r)
        std::memcpy(&d.queries[r * 4], d.descriptors.ptr(static_cast<int>(r)), 32);
    d.matches.resize(d.keypoints.size());
    // A part that changed is searched in its own frame, at once: what changed there is likely to
    // be moving (a card slid in), and the part's features are few enough for one frame.
    d.shares = area.area() > 0 ? config.partFrames : config.detectFrames;
    if (d.shares > 1) work.copyTo(d.work);
}

// The next share of the detection's features matched; the last share ends it.
void CardRecognizer::Impl::continueDetection(const RecognizerSettings& config) {
    Detection& d = detection;
    const std::size_t count = d.keypoints.size();
    const auto shares = static_cast<std::size_t>(std::max(1, d.shares));
    const std::size_t end = std::min(count, d.matched + (count + shares - 1) / shares);
    if (end > d.matched)
        index.match(std::span(d.queries).subspan(d.matched * 4, (end - d.matched) * 4), config.quickBits,
                    std::span(d.matches).subspan(d.matched, end - d.matched));
    d.matched = end;
    if (d.matched < count) return;
    d.active = false;
    finishDetection(config);
}

// A card found in the detection's frame, followed from there into this one.
bool CardRecognizer::Impl::carry(Card& card, const RecognizerSettings& config) const {
    std::vector<cv::Point2f> to;
    std::vector<std::uint8_t> status;
    std::vector<float> error;
    // Five levels: a card coming into view may move a good way from one frame to the next.
    cv::calcOpticalFlowPyrLK(detection.work, work, card.framePoints, to, status, error, cv::Size(21, 21), 5,
                             cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.03));
    std::vector<cv::Point2f> modelKept, frameKept;
    for (std::size_t k = 0; k < to.size(); ++k)
        if (status[k] && to[k].x >= 0 && to[k].y >= 0 && to[k].x < static_cast<float>(work.cols) &&
            to[k].y < static_cast<float>(work.rows)) {
            modelKept.push_back(card.modelPoints[k]);
            frameKept.push_back(to[k]);
        }
    return refit(card, modelKept, frameKept, config.ransacPixels) &&
        refine(work, card.picture, card.checkModel, card.h, card.modelPoints, card.framePoints) &&
        correlation(work, card.h, card.picture, card.thumb) >= config.minNcc;
}

// Votes, then RANSAC and the checks on the best-voted cards, in the detection's frame; a card that
// holds there and, when that frame has passed, in this one too, is followed from now on.
void CardRecognizer::Impl::finishDetection(const RecognizerSettings& config) {
    const Detection& d = detection;
    const cv::Mat& seen = d.frame == frameNumber ? work : d.work;
    std::vector<std::vector<int>> votes(cards.size());
    for (std::size_t q = 0; q < d.matches.size(); ++q) {
        const HammingMatch& match = d.matches[q];
        if (match.target < 0 || match.distance > config.maxDistance ||
            static_cast<float>(match.distance) >= config.ratio * static_cast<float>(match.otherDistance))
            continue;
        if (cards[static_cast<std::size_t>(match.target)].following) continue;
        votes[static_cast<std::size_t>(match.target)].push_back(static_cast<int>(q));
    }
    std::vector<int> order(cards.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return votes[static_cast<std::size_t>(a)].size() > votes[static_cast<std::size_t>(b)].size();
    });
    for (int tried = 0; tried < config.maxCandidates && tried < static_cast<int>(order.size()); ++tried) {
        const auto i = static_cast<std::size_t>(order[static_cast<std::size_t>(tried)]);
        if (static_cast<int>(votes[i].size()) < config.minVotes) break;
        Card& card = cards[i];
        std::vector<cv::Point2f> modelPts, framePts;
        for (int q : votes[i]) {
            const HammingMatch& match = d.matches[static_cast<std::size_t>(q)];
            modelPts.push_back(
                rowPoints[static_cast<std::size_t>(index.cardStart(i)) + static_cast<std::size_t>(match.row)]);
            framePts.push_back(d.keypoints[static_cast<std::size_t>(q)].pt);
        }
        std::vector<std::uint8_t> inliers;
        const cv::Mat fitted =
            cv::findHomography(modelPts, framePts, cv::RANSAC, config.ransacPixels, inliers, 1000, 0.995);
        if (fitted.empty() || cv::countNonZero(inliers) < config.minInliers) continue;
        cv::Matx33d h(fitted);
        const float w = static_cast<float>(card.model->width), ht = static_cast<float>(card.model->height);
        if (!plausible(h, w, ht, seen.size())) continue;
        std::vector<cv::Point2f> modelPoints, framePoints;
        if (!refine(seen, card.picture, card.checkModel, h, modelPoints, framePoints)) continue;
        if (correlation(seen, h, card.picture, card.thumb) < config.minNcc) continue;
        const cv::Matx33d before = card.h;
        card.h = h;
        card.modelPoints = std::move(modelPoints);
        card.framePoints = std::move(framePoints);
        if (d.frame != frameNumber) {
            if (!carry(card, config)) {
                card.h = before;
                continue;
            }
            // It held in the detection's frame as well as in this one.
            card.hits = std::max(card.hits, 1);
        }
        card.following = true;
        card.sinceRefine = 0;
        card.goodNow = true;
        detection.accepted = true;
    }
    if (detection.accepted || d.area.area() == 0) {
        unexplained = {};
        unexplainedTries = 0;
    } else if (unexplainedTries > 0 && d.area == unexplained) {
        --unexplainedTries;
    } else {
        unexplained = d.area;
        unexplainedTries = config.retries;
    }
}

void CardRecognizer::process(const cv::Mat& frame) {
    Impl& m = *impl;
    ++m.frameNumber;
    ranDetection = false;
    for (Impl::Card& card : m.cards) card.goodNow = false;

    const bool usable = !frame.empty() && frame.depth() == CV_8U &&
        (frame.channels() == 1 || frame.channels() == 3 || frame.channels() == 4);
    if (usable) {
        if (frame.channels() == 1)
            m.grey = frame;
        else
            cv::cvtColor(frame, m.grey, frame.channels() == 3 ? cv::COLOR_RGB2GRAY : cv::COLOR_RGBA2GRAY);
        const double scale = std::min({1.0, static_cast<double>(config.workWidth) / frame.cols,
                                       static_cast<double>(config.workHeight) / frame.rows});
        if (scale < 1) {
            cv::resize(m.grey, m.work,
                       cv::Size(std::max(1, cvRound(frame.cols * scale)), std::max(1, cvRound(frame.rows * scale))), 0,
                       0, cv::INTER_AREA);
        } else {
            m.grey.copyTo(m.work);
        }
        if (m.work.cols < 32 || m.work.rows < 32) m.work.release();
        m.frameSize = frame.size();
    } else {
        m.work.release();
    }
    // A picture of another size: what was followed or begun in the old one does not carry over.
    if (m.work.empty() || m.work.size() != m.workSize) {
        for (Impl::Card& card : m.cards) card.following = false;
        m.previousPyramid.clear();
        m.previousCoarse.release();
        m.detection.active = false;
        m.forgetMotion();
        m.changedAll = true;
    }
    m.workSize = m.work.size();

    m.pyramidBuilt = false;
    m.half.release();
    if (!m.work.empty()) {
        if (!m.previousPyramid.empty() &&
            std::any_of(m.cards.begin(), m.cards.end(), [](const Impl::Card& c) { return c.following; })) {
            m.buildPyramid();
            m.follow(config);
        }
        // Cards seen lately and not followed into this frame are looked for where they went.
        for (Impl::Card& card : m.cards)
            if (!card.following && m.frameNumber - card.seenFrame <= config.lostAfter && m.recover(card, config)) {
                card.following = true;
                card.goodNow = true;
            }
        m.checkForChange(config);

        // Go on with the detection under way, or begin one when the picture shows something new.
        if (m.detection.active) {
            ranDetection = true;
            m.continueDetection(config);
        } else {
            const bool allFollowed =
                std::all_of(m.cards.begin(), m.cards.end(), [](const Impl::Card& c) { return c.following; });
            if (!m.cards.empty() && !allFollowed &&
                (m.changedAll || m.changedArea.area() > 0 || m.unexplainedTries > 0 ||
                 m.frameNumber - m.lastDetection >= config.detectEvery)) {
                ranDetection = true;
                // Only the part that changed, when that is all that changed since the last
                // detection: its features are then that part's, not spread over the picture.
                const cv::Rect area = m.unexplainedTries > 0
                    ? (m.changedArea.area() > 0 ? m.changedArea | m.unexplained : m.unexplained)
                    : m.changedArea;
                const bool part = !m.changedAll && m.frameNumber - m.lastDetection < config.detectEvery &&
                    area.area() * 5 < m.work.size().area() * 2;
                m.startDetection(config, part ? area : cv::Rect());
                m.lastDetection = m.frameNumber;
                m.changedAll = false;
                m.changedArea = {};
                m.movedSinceDetection = {};
                m.continueDetection(config);
            }
        }
        if (std::any_of(m.cards.begin(), m.cards.end(), [](const Impl::Card& c) { return c.following; })) {
            m.buildPyramid();
            std::swap(m.previousPyramid, m.pyramid);
        } else {
            m.previousPyramid.clear();
        }
    }

    // Hysteresis and the corners in the frame's own pixels: a working pixel's centre is the centre
    // of the frame pixels it was averaged from.
    const double sx = m.work.empty() ? 1.0 : static_cast<double>(m.frameSize.width) / m.work.cols;
    const double sy = m.work.empty() ? 1.0 : static_cast<double>(m.frameSize.height) / m.work.rows;
    for (std::size_t i = 0; i < m.cards.size(); ++i) {
        Impl::Card& card = m.cards[i];
        Target& state = states[i];
        state.seen = card.goodNow;
        if (card.goodNow) {
            card.misses = 0;
            if (++card.hits >= config.foundAfter) state.found = true;
            card.previousH = card.seenH;
            card.previousSeenFrame = card.seenFrame;
            card.seenH = card.h;
            card.seenFrame = m.frameNumber;
            const auto c =
                project(card.h, static_cast<float>(card.model->width), static_cast<float>(card.model->height));
            for (std::size_t k = 0; k < 4; ++k)
                state.corners[k] = cv::Point2f(static_cast<float>((c[k].x + 0.5) * sx - 0.5),
                                               static_cast<float>((c[k].y + 0.5) * sy - 0.5));
        } else {
            card.hits = 0;
            if (++card.misses >= config.lostAfter) state.found = false;
        }
    }
}

}  // namespace engine
