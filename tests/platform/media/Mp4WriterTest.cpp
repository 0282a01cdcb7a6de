// Mp4Writer: an H.264 + AAC file that reads back with its size, rate, length and pictures.

#include "platform/media/Mp4Writer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/media/MediaTestFolder.h"

namespace engine {
namespace {

// Encodes plain-coloured RGBA pictures and a sine tone to MP4 files, then probes and decodes them
// to compare with what went in. A writer is opened with its settings, fed frames and optional
// sound, told to finish and waited for; only then are ok() and the file read. One test leaves out
// the finish and relies on the destructor instead. Lossy coding shifts colours a little, so they
// are compared with a tolerance of 12 levels.
std::vector<std::uint8_t> solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    return rgba;
}

TEST(Mp4WriterTest, TwoSecondsReadBackAsH264AndAacWithTheirPictures) {
    testing_support::MediaTestFolder dir;
    VideoSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.keyFrameInterval = 30;
    std::string error;
    auto writer = Mp4Writer::open(dir.path / "clip.mp4", settings, &error);
    ASSERT_TRUE(writer) << error;

    // Red for the first frame, then blue; the input is larger than the video (scaled down).
    const auto red = solid(640, 480, 230, 20, 20);
    const auto blue = solid(640, 480, 20, 20, 230);
    // Sound for one video frame: 48000 / 30 = 1600 samples for each of two interleaved channels,
    // 3200 floats.
    std::vector<float> tone(static_cast<std::size_t>(48000 / 30) * 2);
    for (int frame = 0; frame < 60; ++frame) {
        writer->addFrame(frame == 0 ? red : blue, 640, 480);
        for (std::size_t i = 0; i < tone.size() / 2; ++i) {
            // Time runs on across blocks (frame 1 starts at 1600 / 48000 s), so the sine has no
            // jump where two blocks meet.
            const double t = (frame * 1600.0 + static_cast<double>(i)) / 48000.0;
            tone[2 * i] = tone[2 * i + 1] = static_cast<float>(0.3 * std::sin(2 * M_PI * 440 * t));
        }
        writer->addAudio(tone);
    }
    writer->finish();
    writer->wait();
    ASSERT_TRUE(writer->ok()) << writer->error();

    const VideoFileInfo info = probeVideo(dir.path / "clip.mp4");
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(info.videoCodec, "h264");
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_NEAR(info.frameRate, 30.0, 0.01);
    EXPECT_EQ(info.videoFrames, 60);
    // The 96000 samples do not fill a whole number of 1024-sample AAC frames, so the length may
    // differ slightly from 2 s.
    EXPECT_NEAR(info.duration, 2.0, 0.1);
    EXPECT_EQ(info.audioCodec, "aac");
    EXPECT_EQ(info.audioSampleRate, 48000);
    EXPECT_EQ(info.audioChannels, 2);

    int w = 0, h = 0;
    const auto first = decodeFirstFrame(dir.path / "clip.mp4", &w, &h);
    ASSERT_EQ(first.size(), 320u * 240 * 4);
    // Byte offset of pixel (160, 120): (120 * 320 + 160) * 4 = 154240. Red is at the offset and
    // blue two bytes on; a later, blue frame decoded by mistake would swap the two values.
    const std::size_t centre = (static_cast<std::size_t>(120) * 320 + 160) * 4;
    EXPECT_NEAR(first[centre], 230, 12);
    EXPECT_NEAR(first[centre + 2], 20, 12);
}

TEST(Mp4WriterTest, PicturesOfTheVideosSizeAndScaledOnesKeepTheirColoursAndWhichWayIsUp) {
    // The engine's rows come bottom first; the video must show the top half on top whether the
    // picture is converted as it is (the video's size) or scaled.
    for (const int inputSize : {64, 128}) {
        SCOPED_TRACE(inputSize);
        testing_support::MediaTestFolder dir;
        auto writer =
            Mp4Writer::open(dir.path / "halves.mp4", VideoSettings{.width = 64, .height = 64, .audio = false});
        ASSERT_TRUE(writer);
        std::vector<std::uint8_t> picture = solid(inputSize, inputSize, 30, 40, 220);  // blue bottom half
        const auto top = solid(inputSize, inputSize / 2, 220, 200, 30);                // yellow top half
        // Rows run bottom first, so the second half of the buffer is the upper half of the
        // picture. At size 64 it starts at byte 8192, row 32, and the yellow block is exactly long
        // enough to fill it.
        std::copy(top.begin(), top.end(), picture.begin() + static_cast<std::ptrdiff_t>(picture.size() / 2));
        for (int i = 0; i < 3; ++i) writer->addFrame(picture, inputSize, inputSize);
        writer->finish();
        writer->wait();
        ASSERT_TRUE(writer->ok()) << writer->error();

        int w = 0, h = 0;
        const auto frame = decodeFirstFrame(dir.path / "halves.mp4", &w, &h);
        ASSERT_EQ(frame.size(), 64u * 64 * 4);
        // Points at a pixel's four bytes inside frame, so the pointers hold only while frame
        // lives. at(32, 48) is byte (48 * 64 + 32) * 4 = 12416.
        auto at = [&](int x, int y) {
            return &frame[(static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4];
        };
        const std::uint8_t* upper = at(32, 48);  // rows bottom first: y 48 is in the top half
        // Rows 16 and 48 lie in the middle of their halves, far from the border at row 32, where
        // scaling and coding mix the two colours.
        const std::uint8_t* lower = at(32, 16);
        EXPECT_NEAR(upper[0], 220, 12);
        EXPECT_NEAR(upper[1], 200, 12);
        EXPECT_NEAR(upper[2], 30, 12);
        EXPECT_NEAR(lower[0], 30, 12);
        EXPECT_NEAR(lower[1], 40, 12);
        EXPECT_NEAR(lower[2], 220, 12);
    }
}

TEST(Mp4WriterTest, BadSettingsAndUnwritablePlacesFailAtOpenLeavingNoFile) {
    testing_support::MediaTestFolder dir;
    // Each case departs from the defaults in one thing only, so a failure points to that setting
    // or place.
    struct Case {
        const char* what;
        VideoSettings settings;
        std::filesystem::path file;
    } cases[] = {
        {"odd size", VideoSettings{.width = 321}, dir.path / "a.mp4"},
        {"no frame rate", VideoSettings{.frameRate = 0}, dir.path / "b.mp4"},
        {"missing folder", VideoSettings{}, dir.path / "none" / "c.mp4"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Mp4Writer::open(c.file, c.settings, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // A refused open must not leave an empty or partial file behind.
        EXPECT_FALSE(std::filesystem::exists(c.file)) << c.what;
    }
}

TEST(Mp4WriterTest, AWriterDestroyedUnfinishedStillLeavesAPlayableFile) {
    testing_support::MediaTestFolder dir;
    {
        // The writer lives only in this block: its destructor has to complete the file before the
        // probe below opens it.
        auto writer = Mp4Writer::open(dir.path / "cut.mp4", VideoSettings{.width = 64, .height = 64, .audio = false});
        ASSERT_TRUE(writer);
        const auto grey = solid(64, 64, 128, 128, 128);
        for (int i = 0; i < 10; ++i) writer->addFrame(grey, 64, 64);
    }
    const VideoFileInfo info = probeVideo(dir.path / "cut.mp4");
    EXPECT_TRUE(info.valid);
    // All ten frames count, including those not yet encoded when the writer went away.
    EXPECT_EQ(info.videoFrames, 10);
    EXPECT_TRUE(info.audioCodec.empty());
}

}  // namespace
}  // namespace engine
