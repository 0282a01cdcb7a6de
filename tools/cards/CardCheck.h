#pragma once
// How well a camera can tell our cards apart: ORB keypoints of each card at 256 px, and for each
// pair of cards the RANSAC inliers (homography) of the ratio-tested (0.75) matches of the first
// card's features among the second's. Deterministic: OpenCV's random source is seeded.

#include <string>
#include <vector>

#include "platform/core/Texture.h"

namespace faunix::cards {

struct CardCheck {
    std::string name;
    int keypoints = 0;
    std::string worstRival;  // the other card with the most inliers
    int worstInliers = 0;
};

// One entry per card, in order; pictures of any size are looked at as 256 x 256 grey images.
std::vector<CardCheck> checkCards(const std::vector<std::pair<std::string, const engine::Texture*>>& cards);

}  // namespace faunix::cards
