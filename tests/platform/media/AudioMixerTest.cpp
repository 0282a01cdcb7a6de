// AudioMixer: what the playing sources add up to, frame by frame on the engine clock.

#include "platform/media/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TempFolder.h"
#include "platform/media/AudioSource.h"

namespace engine {
namespace {

// A clip whose every sample is `value` (so a mixed sample tells which sources sound).
std::shared_ptr<AudioClip> level(std::string name, float value, float seconds, int rate = 48000) {
    return std::make_shared<AudioClip>(
        std::move(name), rate, 1,
        std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(rate)), value));
}

class AudioMixerTest : public ::testing::Test {
protected:
    Engine e{EngineSettings{.frameTime = 0.01}};  // 480 output frames a frame at 48 kHz
    AudioSource* a = nullptr;
    AudioSource* b = nullptr;
    std::vector<float> heard;  // everything the tap received
    std::unique_ptr<AudioMixer::Tap> tap;

    void SetUp() override {
        {
            Engine::BuildScope build(e);
            a = &e.activeScene().createObject("A").addComponent<AudioSource>();
            b = &e.activeScene().createObject("B").addComponent<AudioSource>();
        }
        e.step();
        tap = std::make_unique<AudioMixer::Tap>(e.service<AudioMixer>(), [this](std::span<const float> s) {
            heard.insert(heard.end(), s.begin(), s.end());
        });
        heard.clear();
    }
    // The stereo frame at output frame index i of what was heard.
    std::pair<float, float> frame(std::size_t i) const { return {heard.at(2 * i), heard.at(2 * i + 1)}; }
};

TEST_F(AudioMixerTest, SourcesAddUpAtTheirVolumesOnEveryChannel) {
    a->clip = level("a", 0.4f, 1);
    b->clip = level("b", 0.2f, 1);
    b->volume = 0.5f;
    a->play();
    b->play();
    e.runFrames(3);
    ASSERT_EQ(heard.size(), 3u * 480 * 2);
    for (std::size_t i : {0u, 479u, 1000u, 1439u}) {
        auto [left, right] = frame(i);
        EXPECT_NEAR(left, 0.5f, 1e-6f) << i;
        EXPECT_NEAR(right, 0.5f, 1e-6f) << i;
    }
}

TEST_F(AudioMixerTest, ACaptureOfTheMixIsWrittenAsAWavThatReadsBack) {
    MixCapture capture(e.service<AudioMixer>());
    a->clip = level("a", 0.4f, 1);
    b->clip = level("b", -0.2f, 1);
    b->volume = 0.5f;
    a->play();
    b->play();
    e.runFrames(2);
    a->stop();
    e.runFrames(1);
    ASSERT_EQ(capture.samples(), heard);
    faunix::testing::TempFolder dir("mix-wav");
    std::string error;
    ASSERT_TRUE(capture.saveWav(dir.path / "mix.wav", &error)) << error;
    const auto clip = AudioClip::loadFile(dir.path / "mix.wav", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_EQ(clip->channels(), 2);
    ASSERT_EQ(clip->sampleFrames(), 3u * 480);
    const float step = 1.f / 32767;
    EXPECT_NEAR(clip->samples()[0], 0.3f, step);
    EXPECT_NEAR(clip->samples()[2 * 959 + 1], 0.3f, step);
    EXPECT_NEAR(clip->samples()[2 * 960], -0.1f, step);  // the one that stopped is gone
}

TEST_F(AudioMixerTest, MutePauseAndTheEndOfAOneShotClipAreSilent) {
    a->clip = level("a", 0.25f, 0.015f);  // ends half-way through the second frame
    b->clip = level("b", 0.5f, 1);
    b->mute = true;
    a->play();
    b->play();
    e.runFrames(2);
    EXPECT_NEAR(frame(0).first, 0.25f, 1e-6f);
    EXPECT_NEAR(frame(700).first, 0.25f, 1e-6f);  // 14.6 ms
    EXPECT_EQ(frame(730).first, 0.f);             // 15.2 ms: past the clip's end
    EXPECT_TRUE(b->isPlaying());                  // muted, still playing

    b->mute = false;
    heard.clear();
    e.step();
    EXPECT_NEAR(frame(0).first, 0.5f, 1e-6f);
    b->pause();
    heard.clear();
    e.step();
    EXPECT_EQ(frame(0).first, 0.f);
    b->unPause();
    heard.clear();
    e.step();
    EXPECT_NEAR(frame(200).second, 0.5f, 1e-6f);
}

TEST_F(AudioMixerTest, ALoopingClipWrapsAndIsResampledToTheOutputRate) {
    // 0.004 s ramp at 1 kHz: samples 0, 0.25, 0.5, 0.75, then again from 0.
    a->clip = std::make_shared<AudioClip>("ramp", 1000, 1, std::vector<float>{0.f, .25f, .5f, .75f});
    a->loop = true;
    a->play();
    e.step();
    EXPECT_NEAR(frame(0).first, 0.f, 1e-6f);
    EXPECT_NEAR(frame(48).first, 0.25f, 1e-5f);         // 1 ms: the second sample
    EXPECT_NEAR(frame(24).first, 0.125f, 1e-5f);        // half-way between the first two
    EXPECT_NEAR(frame(192).first, 0.f, 1e-5f);          // 4 ms: wrapped to the start
    EXPECT_NEAR(frame(144 + 24).first, 0.375f, 1e-5f);  // 3.5 ms: between the last and the first
}

TEST_F(AudioMixerTest, WithoutATapNothingIsMixedAndTheCountStaysInStep) {
    AudioMixer& mixer = e.service<AudioMixer>();
    tap.reset();
    a->clip = level("a", 0.4f, 1);
    a->play();
    e.runFrames(5);
    EXPECT_EQ(mixer.framesProduced(), static_cast<std::int64_t>(std::llround(e.time().time * 48000)));
    std::vector<float> seen;
    AudioMixer::Tap late(mixer, [&](std::span<const float> s) { seen.assign(s.begin(), s.end()); });
    e.step();
    EXPECT_EQ(seen.size(), 480u * 2);  // only the new frame, no backlog
    EXPECT_NEAR(seen[0], 0.4f, 1e-6f);
}

}  // namespace
}  // namespace engine
