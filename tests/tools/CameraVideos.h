#pragma once
// The camera test videos, generated into the build tree the first time a test needs them and
// decoded into memory once per test process.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "cards/CardVideo.h"

namespace testing_videos {

struct DecodedVideo {
    std::filesystem::path file;
    std::vector<cv::Mat> frames;  // RGB
    faunix::cards::VideoTruth truth;
};

inline std::filesystem::path streamingAssets() { return faunix::App::defaultAssetsFolder() / "StreamingAssets"; }

// The standard video NAME (see cards/CardVideo.h), drawn once and decoded once.
inline DecodedVideo decodeVideo(const std::string& name) {
    std::string error;
    const auto file = faunix::cards::ensureVideo(name, std::filesystem::path(FAUNIX_BINARY_DIR) / "camera-videos",
                                                 streamingAssets(), &error);
    if (!file) throw std::runtime_error(error);
    DecodedVideo v{*file, faunix::cards::readFrames(*file), {}};
    auto truth = faunix::cards::readTruth(file->string() + ".truth", &error);
    if (!truth) throw std::runtime_error(error);
    v.truth = std::move(*truth);
    if (v.frames.size() != v.truth.size()) throw std::runtime_error(name + " video: frames and truth disagree");
    return v;
}

// The 60-frame pan over the lion and the other deck's zebra.
inline const DecodedVideo& shortVideo() {
    static const DecodedVideo video = decodeVideo("short");
    return video;
}

}  // namespace testing_videos
