/*
 * Scores how easily cards could be mistaken for one another. Each picture is reduced to one grey
 * size and its ORB features are extracted once; then each pair is matched and the surviving count
 * is noted for both cards, so a card ends with the rival it resembles most. The features and the
 * results are indexed like the input.
 */
#include "cards/CardCheck.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

namespace faunix::cards {
namespace {

constexpr int side = 256;
constexpr float ratio = 0.75f;

cv::Mat grey(const engine::Texture& picture) {
    // The matrix only borrows the texture's pixels. The const_cast serves the constructor, and
    // flip writes to another matrix, so the texture stays unchanged.
    cv::Mat rgba(picture.height(), picture.width(), CV_8UC4, const_cast<std::uint8_t*>(picture.rgba().data()));
    cv::Mat flipped, out, small;
    cv::flip(rgba, flipped, 0);  // textures are bottom row first
    cv::cvtColor(flipped, out, cv::COLOR_RGBA2GRAY);
    cv::resize(out, small, {side, side}, 0, 0, cv::INTER_AREA);
    return small;
}

struct Features {
    std::vector<cv::KeyPoint> points;
    cv::Mat descriptors;
};

int inliers(const Features& a, const Features& b, const cv::BFMatcher& matcher) {
    if (a.descriptors.empty() || b.descriptors.empty()) return 0;
    std::vector<std::vector<cv::DMatch>> knn;
    matcher.knnMatch(a.descriptors, b.descriptors, knn, 2);
    std::vector<cv::Point2f> from, to;
    for (const auto& m : knn)
        if (m.size() == 2 && m[0].distance < ratio * m[1].distance) {
            from.push_back(a.points[static_cast<std::size_t>(m[0].queryIdx)].pt);
            to.push_back(b.points[static_cast<std::size_t>(m[0].trainIdx)].pt);
        }
    // A homography needs four point pairs, so with fewer the plain match count is returned, 0 to
    // 3.
    if (from.size() < 4) return static_cast<int>(from.size());
    std::vector<unsigned char> mask;
    cv::findHomography(from, to, cv::RANSAC, 5.0, mask);
    return cv::countNonZero(mask);
}

}  // namespace

std::vector<CardCheck> checkCards(const std::vector<std::pair<std::string, const engine::Texture*>>& cards) {
    cv::setRNGSeed(7);
    cv::Ptr<cv::ORB> orb = cv::ORB::create(500);
    std::vector<Features> features(cards.size());
    std::vector<CardCheck> out(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        orb->detectAndCompute(grey(*cards[i].second), cv::noArray(), features[i].points, features[i].descriptors);
        out[i].name = cards[i].first;
        out[i].keypoints = static_cast<int>(features[i].points.size());
    }
    const cv::BFMatcher matcher(cv::NORM_HAMMING);
    // Each pair once: the matches of the first card's features in the second's.
    auto note = [&](std::size_t card, std::size_t rival, int n) {
        // The empty-name test records the first rival even at 0 inliers; after that only a higher
        // count replaces it, so a tie keeps the earlier rival.
        if (n > out[card].worstInliers || out[card].worstRival.empty()) {
            out[card].worstInliers = n;
            out[card].worstRival = cards[rival].first;
        }
    };
    for (std::size_t i = 0; i < cards.size(); ++i)
        for (std::size_t j = i + 1; j < cards.size(); ++j) {
            const int n = inliers(features[i], features[j], matcher);
            note(i, j, n);
            note(j, i, n);
        }
    return out;
}

}  // namespace faunix::cards
