// The card matcher's index against OpenCV's brute-force Hamming matcher, on the recognition data
// of every shipped card: the index must give the best distance, and the best distance among the
// other cards, that comparing every row gives.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include <bit>
#include <cstring>
#include <random>

#include "cards/CardVideo.h"
#include "platform/ar/RecognizerSettings.h"
#include "platform/ar/detail/CardRecognizer.h"
#include "tools/CameraVideos.h"

namespace engine {
namespace {

TEST(HammingIndexOracle, AgreesWithBruteForceOnTheShippedCards) {
    const auto models = faunix::cards::shippedModels(testing_videos::streamingAssets());
    ASSERT_GT(models.size(), 10u);
    HammingIndex index;
    std::vector<cv::Mat> perCard;
    cv::Mat all;
    std::vector<int> cardOfRow;
    for (std::size_t card = 0; card < models.size(); ++card) {
        cv::Mat rows(static_cast<int>(models[card]->features.size()), 32, CV_8U);
        for (std::size_t f = 0; f < models[card]->features.size(); ++f) {
            index.add(models[card]->features[f].descriptor);
            std::memcpy(rows.ptr(static_cast<int>(f)), models[card]->features[f].descriptor.data(), 32);
            cardOfRow.push_back(static_cast<int>(card));
        }
        index.endCard();
        perCard.push_back(rows);
        all.push_back(rows);
    }

    // Queries: shipped descriptors with 0 to 70 bits flipped (a camera's view of a card is rarely
    // closer), and some that are no card's at all.
    std::mt19937_64 random(34);
    cv::Mat queries(600, 32, CV_8U);
    for (int q = 0; q < queries.rows; ++q) {
        std::uint8_t* d = queries.ptr(q);
        if (q % 10 == 9) {
            for (int k = 0; k < 32; ++k) d[k] = static_cast<std::uint8_t>(random());
            continue;
        }
        std::memcpy(d, all.ptr(static_cast<int>(random() % static_cast<std::uint64_t>(all.rows))), 32);
        for (int flip = 0, flips = static_cast<int>(random() % 71); flip < flips; ++flip)
            d[random() % 32] ^= static_cast<std::uint8_t>(1u << (random() % 8));
    }
    std::vector<std::uint64_t> words(static_cast<std::size_t>(queries.rows) * 4);
    std::memcpy(words.data(), queries.data, words.size() * 8);

    // The oracle: the best row of all, and the best row of each card.
    cv::BFMatcher matcher(cv::NORM_HAMMING);
    std::vector<cv::DMatch> best;
    matcher.match(queries, all, best);
    std::vector<std::vector<cv::DMatch>> bestOfCard(perCard.size());
    for (std::size_t card = 0; card < perCard.size(); ++card) matcher.match(queries, perCard[card], bestOfCard[card]);

    std::vector<HammingMatch> exact(static_cast<std::size_t>(queries.rows)), quick(exact.size());
    index.match(words, 64, exact);  // every row within reach: the whole answer
    const int quickBits = RecognizerSettings{}.quickBits;
    index.match(words, quickBits, quick);
    int quickAgrees = 0, quickCandidates = 0;
    for (int q = 0; q < queries.rows; ++q) {
        SCOPED_TRACE(q);
        const auto i = static_cast<std::size_t>(q);
        const int target = cardOfRow[static_cast<std::size_t>(best[i].trainIdx)];
        int other = 256;
        for (std::size_t card = 0; card < perCard.size(); ++card)
            if (static_cast<int>(card) != exact[i].target)
                other = std::min(other, static_cast<int>(bestOfCard[card][i].distance));
        EXPECT_EQ(exact[i].distance, static_cast<int>(best[i].distance));
        EXPECT_EQ(exact[i].otherDistance, other);
        // On a tie the index may name another card than OpenCV; the card it names is that close.
        ASSERT_GE(exact[i].target, 0);
        EXPECT_EQ(static_cast<int>(bestOfCard[static_cast<std::size_t>(exact[i].target)][i].distance),
                  exact[i].distance);
        if (exact[i].distance < other) {
            EXPECT_EQ(exact[i].target, target);
        }
        const int row = exact[i].row + index.cardStart(static_cast<std::size_t>(exact[i].target));
        EXPECT_EQ(cv::norm(queries.row(q), all.row(row), cv::NORM_HAMMING), exact[i].distance);

        // The quick pass never finds a closer row than there is, and finds the best one whenever
        // that row's first 64 bits are within its reach.
        EXPECT_GE(quick[i].distance, exact[i].distance);
        std::uint64_t first = 0, bestFirst = 0;
        std::memcpy(&first, queries.ptr(q), 8);
        std::memcpy(&bestFirst, all.ptr(best[i].trainIdx), 8);
        if (std::popcount(first ^ bestFirst) <= quickBits) {
            ++quickCandidates;
            EXPECT_EQ(quick[i].distance, exact[i].distance);
            quickAgrees += quick[i].distance == exact[i].distance;
        }
    }
    EXPECT_EQ(quickAgrees, quickCandidates);
    EXPECT_GT(quickCandidates, queries.rows / 3);  // the quick pass is tried on a real share of queries
}

}  // namespace
}  // namespace engine
