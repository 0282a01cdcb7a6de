// The capture bar: photo and video into the gallery, the mode slider, the elapsed time.

#include <gtest/gtest.h>

#include <string>

#include "app/App.h"
#include "app/scenes/CaptureScenes.h"
#include "capture/CaptureAndScreenRecordManagerRev.h"
#include "capture/SliderHandlerCapture.h"
#include "capture/TimeCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/io/ImageDecode.h"
#include "platform/io/Prefs.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Gallery.h"
#include "platform/media/MediaTestFolder.h"
#include "platform/media/Mp4Writer.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RtlShaper.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/world/Camera.h"

namespace faunix {
namespace {

// Builds the capture bar over a camera and a sounding object, runs one frame, and lets the tests
// work the bar by its object names. The gallery is the real outcome they look at.
class CaptureTest : public ::testing::Test {
protected:
    // Declared before the engine so that the folder outlives it: the engine's paths point into
    // this folder until it is destroyed.
    engine::testing_support::MediaTestFolder dir;
    engine::Engine e{engine::EngineSettings{.webSettleWait = 30}};
    CaptureAndScreenRecordManagerRev* manager = nullptr;
    SliderHandlerCapture* slider = nullptr;

    void SetUp() override {
        // Set before the bar is built, so that photos and videos land in the test's own folder
        // from the start.
        e.application().persistentDataPath = (dir.path / "persistent").string();
        e.application().temporaryCachePath = (dir.path / "cache").string();
        e.service<engine::Resources>().setRoot(App::defaultAssetsFolder() / "Resources");  // the notices' words
        {
            // The scope closes before the first step, so the scene is complete when its first
            // frame runs.
            engine::Engine::BuildScope build(e);
            engine::Scene& scene = e.activeScene();
            engine::GameObject& camera = scene.createObject("ARCamera");
            camera.setTag("MainCamera");
            // Pure blue is what the pixel test later expects to fill the video.
            camera.addComponent<engine::Camera>().backgroundColor = engine::Color{0, 0, 1, 1};
            engine::GameObject& canvas = scene.createObject("Canvas");
            canvas.addComponent<engine::RectTransform>();
            manager = &buildCaptureBar(canvas, camera);
            auto& sound = scene.createObject("Lion").addComponent<engine::AudioSource>();
            // The 30 s tone loops and starts by itself, so there is sound to record whenever a
            // test presses Record.
            sound.clip = engine::AudioClip::tone("roar", 30, 220);
            sound.loop = true;
            sound.playOnAwake = true;
        }
        e.step();
        slider = manager->_sliderHandlerCapture.get();
    }
    // The name must be a path below CaptureBar that exists, as the result is dereferenced at once.
    engine::GameObject& bar(const char* name) { return *e.findObject(std::string("Canvas/CaptureBar/") + name); }
    // Reads the object's own flag only; a hidden parent does not change the answer.
    bool shown(const char* name) { return bar(name).activeSelf(); }
    // A hidden notice may still hold its last text, so it is reported as "(hidden)" and can't be
    // mistaken for one on show.
    std::string notice() {
        return manager->m_notif->activeSelf() ? manager->m_notifText->text : std::string("(hidden)");
    }
    // Fails if the button refuses the press. ASSERT_TRUE leaves only this helper, so the calling
    // test goes on after the failure is recorded.
    void press(const char* name) { ASSERT_TRUE(bar(name).getComponent<engine::Button>()->press()) << name; }
    std::vector<std::string> gallery() {
        std::vector<std::string> names;
        for (const auto& p : e.service<engine::Gallery>().items()) names.push_back(p.filename().string());
        return names;
    }
};

TEST_F(CaptureTest, APhotoIsSavedWithItsNoticeForOneSecond) {
    press("Shutter");
    e.step();  // the picture is taken at the end of this frame and committed
    e.step();  // the gallery's answer
    EXPECT_EQ(notice(), "image has been saved");
    EXPECT_EQ(gallery(), std::vector<std::string>{"IMG_0001.png"});
    // 0.9 s is still inside the notice's one second; the further 0.2 s makes 1.1 s and passes it.
    e.runFor(0.9);
    EXPECT_EQ(notice(), "image has been saved");
    e.runFor(0.2);
    EXPECT_EQ(notice(), "(hidden)");

    // The gallery now refuses the item, so the same press has to end in the other notice.
    e.service<engine::Gallery>().setFailing(true);
    press("Shutter");
    e.runFrames(2);
    EXPECT_EQ(notice(), "image has fail to saved");
}

// Exactly 0.5 still counts as photo mode, and 0.51 is already video. The expected modes alternate
// 0, 1, 0, 1, 0, so each case has to switch the controls and can't pass on what the last one left.
TEST_F(CaptureTest, TheSliderSnapsToTheNearestModeAndSwitchesTheControls) {
    struct Case {
        float released;
        float mode;
    } cases[] = {{0.5f, 0}, {0.51f, 1}, {0.49f, 0}, {1.f, 1}, {0.f, 0}};
    for (const Case& c : cases) {
        slider->_scrollBar->setValue(c.released);
        slider->endDrag();
        // No frame runs between endDrag() and these checks: the mode and the controls change at
        // once, while the bar itself moves later.
        EXPECT_EQ(slider->valueScroll, c.mode) << c.released;
        EXPECT_EQ(shown("Record"), c.mode == 1) << c.released;
        // Each arrow is shown only where it leads somewhere: Prev in video mode, Next in photo
        // mode.
        EXPECT_EQ(shown("Prev"), c.mode == 1) << c.released;
        EXPECT_EQ(shown("Next"), c.mode == 0) << c.released;
        const float photoAlpha =
            e.findObject("Canvas/CaptureBar/Slider/Labels/Photo")->getComponent<engine::Text>()->color.a;
        EXPECT_FLOAT_EQ(photoAlpha, c.mode == 1 ? 0.5f : 1.f);
    }
    // With no finger down the bar eases to the chosen end.
    slider->_scrollBar->setValue(0.6f);
    // 0.6 chooses the end at 1. The bar approaches it over the following frames, hence the run of
    // 3 s and the tolerance of 0.01.
    slider->endDrag();
    e.runFor(3);
    EXPECT_NEAR(slider->_scrollBar->value, 1.f, 0.01f);
}

TEST_F(CaptureTest, TheRecordControlInPhotoModeOnlyWarns) {
    // The handler is called directly because the Record button is hidden in photo mode and could
    // not be pressed there.
    manager->Klik();
    ASSERT_FALSE(e.log().lines().empty());
    EXPECT_EQ(e.log().lines().back().level, engine::LogLevel::Warning);
    EXPECT_EQ(e.log().lines().back().text, "capture");
    EXPECT_FALSE(manager->isRecord);
    EXPECT_FALSE(manager->recorderBusy());
}

TEST_F(CaptureTest, AVideoRecordsTheSceneWithItsSoundAndIsSavedOnce) {
    press("Next");  // video mode
    press("Record");
    EXPECT_TRUE(manager->isRecord);
    EXPECT_FALSE(shown("Record"));
    EXPECT_TRUE(shown("Stop"));
    // The slider goes away during a recording, so the mode can't be dragged to photo under a
    // running recorder.
    EXPECT_FALSE(shown("Slider"));
    e.runFor(2);
    EXPECT_EQ(e.findObject("Canvas/CaptureBar/Stop/Clock/Time")->getComponent<engine::Text>()->text, "0:02");

    press("Stop");
    EXPECT_FALSE(manager->isRecord);
    EXPECT_TRUE(shown("Record"));
    // isRecord falls as soon as Stop is pressed, but the file is still being finished. A start
    // must therefore look at recorderBusy() too, or a second recording would run into the first
    // one's file.
    EXPECT_TRUE(manager->recorderBusy());  // finishing
    manager->StartRecord();                // a start while finishing changes nothing
    EXPECT_FALSE(manager->isRecord);
    // The finished file reaches the gallery, and its answer the notice, over the next frames.
    e.runFrames(3);
    EXPECT_EQ(notice(), "Video has been saved");
    ASSERT_EQ(gallery(), std::vector<std::string>{"VID_0001.mp4"});

    const auto info = engine::probeVideo(e.service<engine::Gallery>().items()[0]);
    EXPECT_EQ(info.videoCodec, "h264");
    EXPECT_EQ(info.width, 1280);
    EXPECT_EQ(info.height, 720);
    // The video has its own rate: 2 s at 30 pictures a second is about 60 pictures, however many
    // frames the engine ran meanwhile.
    EXPECT_NEAR(info.frameRate, 30, 0.01);
    // The tolerance of 0.15 s is four to five pictures, room for the frames around the start and
    // the stop.
    EXPECT_NEAR(info.duration, 2.0, 0.15);
    EXPECT_EQ(info.audioCodec, "aac");
    // The sound track takes its channel count from the mixer, so it is compared with the mixer's
    // setting and not a fixed number.
    EXPECT_EQ(info.audioChannels, e.service<engine::AudioMixer>().settings().channels());

    // The second recording saves its own file, and the time starts again at 0:00.
    press("Record");
    // One frame lets the clock write its text, which would otherwise still show the first
    // recording's time.
    e.step();
    EXPECT_EQ(e.findObject("Canvas/CaptureBar/Stop/Clock/Time")->getComponent<engine::Text>()->text, "0:00");
    e.runFor(1);
    press("Stop");
    e.runFrames(3);
    EXPECT_EQ(gallery(), (std::vector<std::string>{"VID_0001.mp4", "VID_0002.mp4"}));
    EXPECT_NEAR(engine::probeVideo(e.service<engine::Gallery>().items()[1]).duration, 1.0, 0.15);
}

TEST_F(CaptureTest, ARefusedVideoShowsTheFailureNotice) {
    press("Next");
    press("Record");
    e.runFor(0.5);
    // Refusal is switched on only after the recording has begun, so recording runs normally and
    // the failure comes at the saving step.
    e.service<engine::Gallery>().setFailing(true);
    press("Stop");
    e.runFrames(3);
    EXPECT_EQ(notice(), "Video has fail to saved");
    EXPECT_TRUE(gallery().empty());
    EXPECT_FALSE(manager->recorderBusy());  // a new recording may start
}

// The notices speak the child's language: the words come from the language's interface texts
// (right to left shaped for Arabic), English keeps its own.
TEST_F(CaptureTest, TheNoticesAreInTheChosenLanguage) {
    struct Case {
        const char* language;
        const char* photoSaved;
        const char* photoNotSaved;
        const char* videoNotSaved;
    };
    const Case cases[] = {
        {"english", "image has been saved", "image has fail to saved", "Video has fail to saved"},
        {"thai", "บันทึกรูปภาพแล้ว", "บันทึกรูปภาพไม่สำเร็จ", "บันทึกวิดีโอไม่สำเร็จ"},
        {"japanese", "写真を保存しました", "写真を保存できませんでした", "ビデオを保存できませんでした"},
        {"german", "Das Foto wurde gespeichert", "Das Foto konnte nicht gespeichert werden",
         "Das Video konnte nicht gespeichert werden"},
        {"arabic", "تم حفظ الصورة", "تعذر حفظ الصورة", "تعذر حفظ الفيديو"},
    };
    const engine::RtlShaper& shaper = e.service<engine::RtlShaper>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language changes while the bar is already running, so the words have to be looked up
        // when a notice is shown, not when the bar is built.
        e.prefs().setString("Language", c.language);
        // Inside the loop this hides the fixture's shown(). Only Arabic goes through the shaper,
        // as the notice holds the shaped text.
        const auto shown = [&](const char* text) {
            return std::string(c.language) == "arabic" ? shaper.convert(text) : std::string(text);
        };
        e.service<engine::Gallery>().setFailing(false);
        press("Shutter");
        e.runFrames(2);
        EXPECT_EQ(notice(), shown(c.photoSaved));
        e.service<engine::Gallery>().setFailing(true);
        press("Shutter");
        e.runFrames(2);
        EXPECT_EQ(notice(), shown(c.photoNotSaved));
        press("Next");
        press("Record");
        e.runFor(0.2);
        press("Stop");
        e.runFrames(3);
        EXPECT_EQ(notice(), shown(c.videoNotSaved));
        // Each round must start alike: Prev returns to photo mode, and 1.1 s outlasts the one
        // second of the last notice.
        press("Prev");
        e.runFor(1.1);
    }
}

// Pixels of an RGBA picture near a colour (each channel within 40).
int pixelsNear(const std::vector<std::uint8_t>& rgba, int r, int g, int b) {
    int count = 0;
    // Four bytes make a pixel, and i + 3 < size() keeps an incomplete last one from being read.
    // Alpha is ignored. The bytes widen to int before the subtraction, so differences can be
    // negative. Looking for green (0, 255, 0), a pixel (30, 220, 10) counts as 1 and (0, 0, 255)
    // as 0.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        count += std::abs(rgba[i] - r) <= 40 && std::abs(rgba[i + 1] - g) <= 40 && std::abs(rgba[i + 2] - b) <= 40;
    return count;
}

TEST_F(CaptureTest, APhotoHoldsTheInterfaceButAVideoOnlyWhatTheCameraDrew) {
    std::string error;
    // The other tests of this fixture do without graphics; this one compares colours and needs
    // pictures that were really drawn.
    ASSERT_TRUE(e.service<engine::Graphics>().startHeadless(&error)) << error;
    engine::GameObject& canvas = *e.findObject("Canvas");
    // Added only if the object has none yet, so that the bar is drawn over the camera's picture.
    if (!canvas.getComponent<engine::Canvas>()) canvas.addComponent<engine::Canvas>();
    // Every control of the bar green, over the camera's blue.
    for (const char* control : {"Shutter", "Record", "Next"})
        if (auto* image = bar(control).getComponent<engine::Image>()) image->color = engine::Color{0, 1, 0, 1};

    press("Shutter");
    e.runFrames(2);
    ASSERT_EQ(gallery(), std::vector<std::string>{"IMG_0001.png"});
    const auto png = engine::files::readAll(e.service<engine::Gallery>().items()[0]);
    ASSERT_TRUE(png);
    engine::DecodedImage photo;
    ASSERT_TRUE(engine::decodeImage(*png, photo, false, &error)) << error;
    // A lower bound is enough: it shows that the bar is in the photo without fixing its layout.
    EXPECT_GT(pixelsNear(photo.rgba, 0, 255, 0), 100);

    press("Next");
    press("Record");
    e.runFrames(4);
    press("Stop");
    e.runFrames(3);
    ASSERT_EQ(gallery(), (std::vector<std::string>{"IMG_0001.png", "VID_0001.mp4"}));
    int w = 0, h = 0;
    const auto frame = engine::decodeFirstFrame(e.service<engine::Gallery>().items()[1], &w, &h);
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    EXPECT_EQ(pixelsNear(frame, 0, 255, 0), 0);
    // Nothing in the scene but the background is there for the camera to draw, so the whole frame
    // has to be blue. The margin of 40 a channel absorbs the colour shifts of lossy video coding.
    EXPECT_EQ(pixelsNear(frame, 0, 0, 255), w * h);
}

// Part seconds are cut off, not rounded: 7.9 gives 0:07. 750 s is 12 * 60 + 30, so 12:30, and a
// negative time shows as 0:00.
TEST(TimeCounterTest, MinutesAndTwoDigitSecondsAndAFullMinuteAfter3600Frames) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{0, "0:00"}, {7.9, "0:07"}, {65, "1:05"}, {750, "12:30"}, {-3, "0:00"}};
    for (const Case& c : cases) {
        char text[16];
        TimeCounter::format(c.seconds, text);
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
    engine::Engine e;  // 1/60 s frames
    engine::Text* label = nullptr;
    {
        engine::Engine::BuildScope build(e);
        engine::GameObject& time = e.activeScene().createObject("Time");
        label = &time.addComponent<engine::Text>();
        time.addComponent<TimeCounter>();
    }
    // 3600 frames of 1/60 s make 60 s. Because the format cuts off, a sum of frame times ending a
    // hair below 60 would read 0:59, so the counter must not drift downwards.
    e.runFrames(3600);
    EXPECT_EQ(label->text, "1:00");
}

}  // namespace
}  // namespace faunix
