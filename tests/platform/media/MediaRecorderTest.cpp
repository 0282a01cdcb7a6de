// MediaRecorder: a camera and a listener recorded on the engine clock into an MP4.

#include "platform/media/MediaRecorder.h"

#include <gtest/gtest.h>

#include "platform/media/AudioSource.h"
#include "platform/media/MediaTestFolder.h"
#include "platform/world/Camera.h"

namespace engine {
namespace {

// Records a small scene to an MP4 and reads the file back, then tries a recorder whose file cannot
// be created. The working path is start, attach the camera and listener, then step and capture in
// turn, so each capture follows a finished engine frame. After finishWriting one more step is
// needed before the recorder reports that it is finished and names its file.
TEST(MediaRecorderTest, TwoSecondsOfACameraAndItsSoundAtTheVideoRate) {
    testing_support::MediaTestFolder dir;
    Engine e{EngineSettings{.webSettleWait = 30}};
    Camera* camera = nullptr;
    AudioListener* listener = nullptr;
    AudioSource* source = nullptr;
    {
        Engine::BuildScope build(e);
        GameObject& eye = e.activeScene().createObject("Camera");
        camera = &eye.addComponent<Camera>();
        camera->backgroundColor = Color{0.f, 0.8f, 0.f, 1.f};
        listener = &eye.addComponent<AudioListener>();
        source = &e.activeScene().createObject("Speaker").addComponent<AudioSource>();
        // A 3 s tone outlasts the 2 s recorded, so the sound does not run out during the take.
        source->clip = AudioClip::tone("la", 3.f, 440.f);
    }
    e.step();
    source->play();

    // The test does not create the "rec" folder; start has to succeed without it.
    MediaRecorder recorder(e, VideoSettings{.width = 320, .height = 180}, dir.path / "rec" / "take.mp4");
    std::string error;
    ASSERT_TRUE(recorder.start(&error)) << error;
    recorder.attachCamera(*camera);
    recorder.attachAudio(*listener);
    for (int frame = 0; frame < 120; ++frame) {  // 2 s at 60 frames a second
        e.step();
        recorder.captureFrame();
    }
    // 120 captures give 61 pictures: calls that fall between two video frames add nothing.
    EXPECT_EQ(recorder.videoFrames(), 61);  // one at the start, then 30 a second

    recorder.finishWriting();
    EXPECT_FALSE(recorder.finished());  // never in the frame of the ask
    e.step();
    ASSERT_TRUE(recorder.finished());
    ASSERT_EQ(recorder.writtenFile(), (dir.path / "rec" / "take.mp4").string());

    const VideoFileInfo info = probeVideo(recorder.writtenFile());
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 180);
    EXPECT_NEAR(info.frameRate, 30, 0.01);
    // 61 frames at 30 a second last about 2.03 s, inside the tolerance.
    EXPECT_NEAR(info.duration, 2.0, 0.15);
    EXPECT_EQ(info.audioCodec, "aac");
    int w = 0, h = 0;
    const auto first = decodeFirstFrame(recorder.writtenFile(), &w, &h);
    ASSERT_FALSE(first.empty());
    // Byte 1 is the first pixel's green: 0.8 * 255 = 204, with room for lossy coding.
    EXPECT_NEAR(first[1], 204, 12);  // the camera's green background
}

TEST(MediaRecorderTest, ARecorderThatCannotStartFinishesAtOnceWithNoFile) {
    testing_support::MediaTestFolder dir;
    Engine e;
    const auto blocker = dir.path / "file";
    std::FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    MediaRecorder recorder(e, VideoSettings{}, blocker / "take.mp4");  // a file where the folder should be
    std::string error;
    EXPECT_FALSE(recorder.start(&error));
    EXPECT_FALSE(error.empty());
    recorder.finishWriting();
    EXPECT_TRUE(recorder.finished());
    // finished() is true after a failure as well, so the empty name is what tells the two apart.
    EXPECT_EQ(recorder.writtenFile(), "");
}

}  // namespace
}  // namespace engine
