/*
 * Turns saved pictures and videos into one text line apiece by reading the files themselves. The
 * extension picks the branch: exactly ".png" goes to a header check, anything else to the video
 * probe, and a failure in either gives the name with "unreadable".
 */
#include "app/GalleryListing.h"

#include <cstdio>
#include <fstream>

#include "platform/media/Gallery.h"
#include "platform/media/Mp4Writer.h"

namespace faunix {

namespace {

// A PNG's size from its header (signature, then the IHDR chunk's width and height).
bool pngSize(const std::filesystem::path& file, unsigned& width, unsigned& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    // A file shorter than 24 bytes fails here, so an empty or cut-off picture yields no size.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (header[i] != signature[i]) return false;
    // PNG stores its numbers high byte first: 00 00 07 80 gives 7 * 256 + 128 = 1920.
    auto be32 = [&](int at) {
        return (unsigned{header[at]} << 24) | (unsigned{header[at + 1]} << 16) | (unsigned{header[at + 2]} << 8) |
            unsigned{header[at + 3]};
    };
    width = be32(16);
    height = be32(20);
    return true;
}

}  // namespace

std::string galleryItemLine(const std::filesystem::path& item) {
    const std::string name = item.filename().string();
    char text[256];
    if (item.extension() == ".png") {
        unsigned w = 0, h = 0;
        if (!pngSize(item, w, h)) return name + " unreadable";
        std::snprintf(text, sizeof text, " picture %ux%u", w, h);
        return name + text;
    }
    const engine::VideoFileInfo info = engine::probeVideo(item);
    if (!info.valid) return name + " unreadable";
    std::snprintf(text, sizeof text, " video %s %dx%d %.0ffps %.1fs", info.videoCodec.c_str(), info.width, info.height,
                  info.frameRate, info.duration);
    std::string line = name + text;
    // A silent video has an empty audio codec, and its line ends after the duration.
    if (!info.audioCodec.empty()) {
        std::snprintf(text, sizeof text, " %s %dHz %dch", info.audioCodec.c_str(), info.audioSampleRate,
                      info.audioChannels);
        line += text;
    }
    return line;
}

std::string galleryListing(const engine::Gallery& gallery) {
    std::string out;
    for (const auto& item : gallery.items()) {
        // The break goes before an item, so the listing has no trailing newline.
        if (!out.empty()) out += '\n';
        out += galleryItemLine(item);
    }
    return out;
}

}  // namespace faunix
