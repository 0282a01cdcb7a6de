// AudioSource: play position on the engine clock, looping, the end of a clip, mute, and the rule
// that an inactive object or a disabled source does not play.

#include "platform/media/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace engine {
namespace {

// Provides one source with a clip of one second on an engine that advances 0.1 s a frame, so ten
// frames play the clip once and positions can be read off the frame count.
class AudioSourceTest : public ::testing::Test {
protected:
    Engine e{EngineSettings{.frameTime = 0.1}};
    GameObject* speaker = nullptr;
    AudioSource* source = nullptr;

    void SetUp() override {
        {
            // The scope is closed before the first step below, so the objects are complete when
            // the engine runs its first frame.
            Engine::BuildScope build(e);
            speaker = &e.activeScene().createObject("Speaker");
            source = &speaker->addComponent<AudioSource>();
            source->clip = AudioClip::tone("chime", 1.f, 440.f);
        }
        e.step();
    }
};

TEST_F(AudioSourceTest, PositionFollowsTheClockAndAOneShotClipStopsAtItsEnd) {
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.f);
    e.runFrames(4);
    EXPECT_NEAR(source->time(), 0.4f, 1e-4f);
    // Four and five frames make 0.9 s, the last position before the end; the next step reaches 1.0
    // s and stops the source.
    e.runFrames(5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.9f, 1e-4f);
    e.step();  // 1.0 s: the clip is over
    EXPECT_FALSE(source->isPlaying());
    e.step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.f);

    source->play();  // again from the start
    e.runFrames(3);
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
}

TEST_F(AudioSourceTest, LoopWrapsMuteKeepsPlayingPauseKeepsThePlace) {
    source->loop = true;
    source->mute = true;
    source->play();
    // Thirteen frames are 1.3 s, which wraps once around the clip of one second and leaves 0.3 s.
    // The source is muted throughout, so the position does not depend on being heard.
    e.runFrames(13);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);

    source->pause();
    EXPECT_FALSE(source->isPlaying());
    e.runFrames(5);
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
    // After a pause, play() goes on from the kept place: 0.3 s and two frames give 0.5 s. After
    // stop() the position is 0.
    source->play();
    e.runFrames(2);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);

    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.f);
}

TEST_F(AudioSourceTest, InactiveObjectOrDisabledSourceDoesNotPlay) {
    speaker->setActive(false);
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(e.log().contains("Can not play a disabled audio source ('Speaker')"));

    speaker->setActive(true);
    source->setEnabled(false);
    // Clears the warning from the first attempt, so the count below belongs to the second alone.
    e.log().clear();
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(e.log().count(LogLevel::Warning), 1u);

    // Switching off stops it, and switching on again does not resume it.
    source->setEnabled(true);
    source->play();
    speaker->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    speaker->setActive(true);
    e.step();
    EXPECT_FALSE(source->isPlaying());

    source->play();
    // Off and on again with no frame in between still counts as a stop.
    source->setEnabled(false);
    source->setEnabled(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceComesOn) {
    source->playOnAwake = true;
    // The source was already on when the flag was set, so it has to go off and on again for the
    // flag to act.
    speaker->setActive(false);
    speaker->setActive(true);
    EXPECT_TRUE(source->isPlaying());
    e.runFrames(3);
    speaker->setActive(false);
    speaker->setActive(true);
    EXPECT_FLOAT_EQ(source->time(), 0.f);  // from the start again
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, NoClipPlaysNothingAndChangingTheClipStopsTheOldOne) {
    auto chime = source->clip;
    source->clip.reset();
    source->play();
    EXPECT_FALSE(source->isPlaying());

    source->clip = chime;
    source->play();
    e.runFrames(2);
    // Assigning another clip ends playback at once, with no step needed, and the next play()
    // starts the new clip at 0.
    source->clip = AudioClip::tone("other", 2.f, 220.f);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.f);
}

TEST_F(AudioSourceTest, ADeferredClipDecodesWhenFirstPlayedAndLetsItsBytesGo) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(AudioClip::tone("t", 0.5f, 300.f, 8000)->encodeWav16());
    // A weak pointer does not keep the bytes alive, so it shows when the clip lets go of them.
    const std::weak_ptr<std::vector<std::uint8_t>> watch = bytes;
    std::string error;
    std::shared_ptr<AudioClip> deferred = AudioClip::loadDeferred(*bytes, bytes, "t", &error);
    ASSERT_NE(deferred, nullptr) << error;
    bytes.reset();  // only the clip holds the bytes now
    EXPECT_FALSE(deferred->decoded());
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(deferred->frequency(), 8000);
    EXPECT_EQ(deferred->channels(), 1);
    EXPECT_FLOAT_EQ(deferred->length(), 0.5f);  // known from the header

    source->clip = deferred;
    source->play();
    EXPECT_TRUE(deferred->decoded());
    EXPECT_TRUE(watch.expired());  // the samples replace the bytes
    EXPECT_TRUE(source->isPlaying());
    // The comparison is with a clip loaded from the same encoded bytes, not with the tone itself,
    // because 16-bit encoding rounds the samples.
    const auto eager = AudioClip::loadBytes(AudioClip::tone("t", 0.5f, 300.f, 8000)->encodeWav16(), "t");
    EXPECT_EQ(deferred->samples(), eager->samples());

    // Nothing to defer without an owner; bytes without a readable header fail now, by name.
    const std::vector<std::uint8_t> junk(64, 0xAB);
    EXPECT_EQ(AudioClip::loadDeferred(junk, nullptr, "orphan", &error), nullptr);
    EXPECT_NE(error.find("orphan"), std::string::npos) << error;
    // This time the bytes have an owner, so the failure comes from the unreadable header, and at
    // load time, not at the first play().
    auto owner = std::make_shared<std::vector<std::uint8_t>>(junk);
    EXPECT_EQ(AudioClip::loadDeferred(*owner, owner, "junk", &error), nullptr);
    EXPECT_NE(error.find("junk"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
