#pragma once
// DownloadLimits: how large an answer or a download of each kind may grow before the transfer is
// cancelled and fails (an engine service: engine.service<DownloadLimits>()). Small answers and
// pictures are read into memory; packs, bundles and datasets stream to a temporary file.

#include <cstdint>

namespace faunix {

struct DownloadLimits {
    std::uint64_t answerBytes = 1ull << 20;    // the services' JSON and text answers
    std::uint64_t pictureBytes = 16ull << 20;  // pictures fetched on their own
    std::uint64_t packBytes = 256ull << 20;    // voice-over packs, downloaded or stored
    std::uint64_t bundleBytes = 256ull << 20;  // asset bundles and tracking datasets
};

}  // namespace faunix
