/*
 * Sends clips through a round trip: float samples are encoded as 16-bit WAV, decoded again, and
 * compared in format, length and values. The path through a real file uses a fixture with its own
 * temporary directory, while the other round trips stay in memory with encodeWav16 and loadBytes.
 * Bad input must be reported, not thrown: a failed load gives a null clip, a clip without a format
 * encodes to no bytes, and the error text names the source that failed to load.
 */
#include "platform/core/AudioClip.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AudioClipFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep test runs going on at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() /
            ("faunix-audio-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
        // Process ids get reused, so files left by an aborted run are removed first; a missing
        // directory is no error here.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(AudioClipFileTest, WavSaveAndLoadKeepsFormatLengthAndSamples) {
    // Stereo, left and right different, so swapped or merged channels show.
    std::vector<float> samples;
    // 4410 frames at 44100 Hz last 0.1 s, the length expected after loading.
    for (int i = 0; i < 4410; ++i) {
        samples.push_back(std::sin(static_cast<float>(i) * 0.05f) * 0.8f);
        samples.push_back(i % 2 == 0 ? 0.25f : -0.25f);
    }
    engine::AudioClip clip("roar", 44100, 2, samples);
    std::string error;
    ASSERT_TRUE(clip.saveWav(dir / "lion_roar.wav", &error)) << error;

    auto back = engine::AudioClip::loadFile(dir / "lion_roar.wav", &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->name(), "lion_roar");
    EXPECT_EQ(back->frequency(), 44100);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->sampleFrames(), 4410u);
    EXPECT_FLOAT_EQ(back->length(), 0.1f);
    ASSERT_EQ(back->samples().size(), samples.size());
    // Storing a float in 16 bits rounds it, so a sample may come back up to one step of 1/32767
    // off.
    for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(back->samples()[i], samples[i], 1.0 / 32767) << i;

    EXPECT_EQ(engine::AudioClip::loadFile(dir / "missing.wav", &error), nullptr);
    EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;
}

TEST(AudioClip, ToneEncodesToWavAndDecodesFromBytes) {
    auto tone = engine::AudioClip::tone("beep", 0.5f, 440.f);
    EXPECT_EQ(tone->frequency(), 22050);
    EXPECT_EQ(tone->channels(), 1);
    EXPECT_EQ(tone->sampleFrames(), 11025u);
    EXPECT_FLOAT_EQ(tone->length(), 0.5f);
    // 440 Hz: a quarter period after the start the wave is at its peak.
    EXPECT_NEAR(tone->samples()[22050 / 440 / 4], 0.5f, 0.02f);

    std::vector<std::uint8_t> wav = tone->encodeWav16();
    // Stops the test here if the encoding came out short, since the next line reads the first four
    // bytes.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(wav.size(), 44u + 11025u * 2u);  // 16-bit mono after the header

    std::string error;
    auto back = engine::AudioClip::loadBytes(wav, "again", &error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->name(), "again");
    EXPECT_EQ(back->sampleFrames(), tone->sampleFrames());
    EXPECT_EQ(back->frequency(), 22050);
}

TEST(AudioClip, OutOfRangeSamplesClipInsteadOfWrapping) {
    // Scaled by 32767, 1.5 is about 49150, which wrapped into 16 bits would come back negative,
    // near -0.5.
    engine::AudioClip loud("loud", 8000, 1, {1.5f, -1.5f, 1.0f});
    auto back = engine::AudioClip::loadBytes(loud.encodeWav16(), "loud");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->samples().size(), 3u);
    EXPECT_GT(back->samples()[0], 0.99f);
    EXPECT_LT(back->samples()[1], -0.99f);
    EXPECT_GT(back->samples()[2], 0.99f);
}

TEST(AudioClip, GarbageBytesFailCleanly) {
    std::vector<std::uint8_t> wav = engine::AudioClip::tone("t", 0.01f, 300.f)->encodeWav16();
    std::vector<std::uint8_t> wrongTag = wav;
    // The form type follows the four-byte tag and four-byte size, and everything else stays valid,
    // so only a check of this tag can refuse the data.
    wrongTag[8] = 'X';  // "WAVE" no longer
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        std::vector<std::uint8_t>(wav.begin(), wav.begin() + 12),  // the RIFF header alone
        wrongTag,
        std::vector<std::uint8_t>(4096, 0xAB),
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Fresh for each case, so a message from an earlier one cannot satisfy the check below.
        std::string error;
        EXPECT_EQ(engine::AudioClip::loadBytes(cases[i], "junk", &error), nullptr);
        EXPECT_NE(error.find("junk"), std::string::npos) << error;
    }
}

TEST(AudioClip, FormatlessClipDoesNotEncode) {
    EXPECT_TRUE(engine::AudioClip("none", 0, 1, {0.f}).encodeWav16().empty());
    EXPECT_TRUE(engine::AudioClip("none", 8000, 0, {0.f}).encodeWav16().empty());
    std::string error;
    EXPECT_FALSE(engine::AudioClip("none", 0, 1, {}).saveWav(fs::temp_directory_path() / "faunix-never.wav", &error));
    EXPECT_FALSE(error.empty());

    // A trailing half frame is dropped; an empty clip still makes a valid WAV.
    engine::AudioClip odd("odd", 8000, 2, {0.1f, 0.2f, 0.3f});
    // Three samples over two channels make one whole frame, so 0.3 goes and two samples remain.
    EXPECT_EQ(odd.sampleFrames(), 1u);
    EXPECT_EQ(odd.samples().size(), 2u);
    auto empty = engine::AudioClip::loadBytes(engine::AudioClip("quiet", 8000, 1, {}).encodeWav16(), "quiet");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->sampleFrames(), 0u);
    EXPECT_FLOAT_EQ(empty->length(), 0.f);
}

}  // namespace
