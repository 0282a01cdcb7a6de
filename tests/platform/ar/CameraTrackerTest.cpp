// The camera in the engine: a video played as the device camera, the cards in it reported to the
// image targets as found and lost, and the targets placed where the cards are.

#include "platform/ar/CameraTracker.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>

#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/CameraFrame.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "platform/media/LiveCamera.h"
#include "platform/media/VideoCamera.h"
#include "platform/world/Camera.h"
#include "tools/CameraVideos.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Card {
    ImageTarget* target = nullptr;
    int found = 0, lost = 0;
    double firstFoundAt = -1;
};

class CameraTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        for (const char* dataset : {"Faunix", "marker_educard181214"})
            ASSERT_TRUE(e.service<CameraTracker>().loadDataset(
                testing_videos::streamingAssets() / "Vuforia" / (std::string(dataset) + ".xml"), &error))
                << error;
    }
    Card& addCard(const std::string& name) {
        Engine::BuildScope build(e);
        GameObject& object = e.activeScene().createObject(name);
        Card& card = cards.emplace_back();
        card.target = &object.addComponent<ImageTarget>();
        card.target->targetName = name;
        card.target->onTargetFound.add([&card, this] {
            if (card.found++ == 0) card.firstFoundAt = e.time().time;
        });
        card.target->onTargetLost.add([&card] { ++card.lost; });
        return card;
    }

    Engine e;
    std::deque<Card> cards;
};

TEST_F(CameraTrackerTest, CardsInTheVideoAreFoundPlacedAndLostAsTheCameraPansAway) {
    Card& lion = addCard("Lion");
    Card& edulion = addCard("EduLion");
    Card& zebra = addCard("EduZebra");
    e.step();
    std::string error;
    ASSERT_TRUE(e.service<VideoCamera>().play(testing_videos::shortVideo().file, &error)) << error;
    // At 60 engine frames a second, each of the video's 30 frames a second is seen once.
    e.runFrames(12);
    EXPECT_EQ(lion.found, 1);
    EXPECT_EQ(zebra.found, 1);
    EXPECT_EQ(edulion.found, 0);
    EXPECT_LE(lion.firstFoundAt, e.frameTime() * 7);
    const Transform& placed = lion.target->gameObject().transform();
    EXPECT_GT(placed.position().z, 0.2f);
    EXPECT_LT(placed.position().z, 0.4f);
    // The card lies on a table tilted away from the camera: its face looks back towards the camera.
    EXPECT_LT((placed.rotation() * Vector3{0, 1, 0}).z, -0.5f);
    EXPECT_LT(placed.position().x + 0.05f, zebra.target->gameObject().transform().position().x);  // left of the zebra

    e.runFrames(2 * 60);  // past the end of the video: the camera stops itself
    EXPECT_FALSE(e.service<VideoCamera>().playing());
    EXPECT_FALSE(e.service<CameraFrame>().hasPicture());
    EXPECT_EQ(lion.lost, 1);
    EXPECT_EQ(zebra.lost, 1);
    EXPECT_EQ(edulion.found, 0);
}

TEST_F(CameraTrackerTest, OnTheWorkerTheSameCardsAreFoundAFrameLateAndLostWhenTheCameraStops) {
    Card& lion = addCard("Lion");
    Card& edulion = addCard("EduLion");
    Card& zebra = addCard("EduZebra");
    CameraTracker& tracker = e.service<CameraTracker>();
    tracker.setRecognitionOnWorker(true);
    e.step();
    std::string error;
    ASSERT_TRUE(e.service<VideoCamera>().play(testing_videos::shortVideo().file, &error)) << error;
    // Waiting for the worker after every frame gives it every picture, as the frame itself would.
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            e.step();
            tracker.finishRecognition();
        }
    };
    frames(13);
    EXPECT_EQ(lion.found, 1);
    EXPECT_EQ(zebra.found, 1);
    EXPECT_EQ(edulion.found, 0);
    EXPECT_LE(lion.firstFoundAt, e.frameTime() * 8);  // one frame later than in the frame itself
    const Transform& placed = lion.target->gameObject().transform();
    EXPECT_GT(placed.position().z, 0.2f);
    EXPECT_LT(placed.position().z, 0.4f);
    ASSERT_TRUE(tracker.sighting("Lion"));  // the worker is idle here
    EXPECT_TRUE(tracker.sighting("Lion")->found);

    frames(2 * 60);
    EXPECT_FALSE(e.service<VideoCamera>().playing());
    EXPECT_EQ(lion.lost, 1);
    EXPECT_EQ(zebra.lost, 1);
    EXPECT_EQ(edulion.found, 0);
    tracker.setRecognitionOnWorker(false);
    EXPECT_FALSE(tracker.recognitionOnWorker());
}

TEST(VideoCameraTest, ALoopingVideoStartsAgainAtItsEnd) {
    Engine e;
    auto& camera = e.service<VideoCamera>();
    camera.setLooping(true);
    std::string error;
    ASSERT_TRUE(camera.play(testing_videos::shortVideo().file, &error)) << error;
    e.runFrames(2 * 60 + 20);  // the video's 60 frames at 30 a second, then about 10 again
    EXPECT_TRUE(camera.playing());
    EXPECT_TRUE(e.service<CameraFrame>().hasPicture());
    EXPECT_GE(camera.framesDelivered(), 9);
    EXPECT_LE(camera.framesDelivered(), 11);
}

// The pictures are decoded ahead on a worker, yet each frame shows the picture due by the engine
// clock: picture k from (k - 1) / 30 s after the start, the clock starting again with picture 1
// when a frame comes past the end. Engine frames faster and slower than the video's.
TEST(VideoCameraTest, EachFrameShowsThePictureDueByTheEngineClockAcrossTheLoop) {
    const auto& video = testing_videos::shortVideo();
    const long length = static_cast<long>(video.frames.size());
    for (const double frameTime : {1.0 / 60, 1.0 / 24, 1.0 / 7}) {
        SCOPED_TRACE(frameTime);
        Engine e;
        e.setFrameTime(frameTime);
        auto& camera = e.service<VideoCamera>();
        camera.setLooping(true);
        std::string error;
        ASSERT_TRUE(camera.play(video.file, &error)) << error;
        double clock = 0;
        int loops = 0;
        for (int frame = 0; frame < 150 && !HasFailure(); ++frame) {
            e.step();
            long due = static_cast<long>(std::floor(clock * 30 + 1e-6)) + 1;
            if (due > length) {
                clock = 0;
                due = 1;
                ++loops;
            }
            clock += static_cast<float>(frameTime);
            ASSERT_EQ(camera.framesDelivered(), due) << "frame " << frame;
            const CameraPicture& shown = e.service<CameraFrame>().picture();
            const cv::Mat& expected = video.frames[static_cast<std::size_t>(due - 1)];
            ASSERT_EQ(shown.width, expected.cols);
            ASSERT_EQ(shown.height, expected.rows);
            ASSERT_TRUE(std::equal(shown.rgb.begin(), shown.rgb.end(), expected.data))
                << "frame " << frame << ", picture " << due;
        }
        EXPECT_GE(loops, 1);
    }
}

TEST(LiveCameraTest, ADeviceThatIsNotThereIsRefusedInOneLine) {
    Engine e;
    std::string error;
    EXPECT_FALSE(e.service<LiveCamera>().open("/dev/video-none", &error));
    EXPECT_EQ(error, "no camera at /dev/video-none");
    EXPECT_FALSE(e.service<LiveCamera>().running());
    EXPECT_FALSE(e.service<CameraFrame>().hasPicture());
}

TEST_F(CameraTrackerTest, StoppingTheCameraLosesEveryCardAndFilesThatAreNoVideoAreRefused) {
    Card& lion = addCard("Lion");
    std::string error;
    ASSERT_TRUE(e.service<VideoCamera>().play(testing_videos::shortVideo().file, &error)) << error;
    e.runFrames(8);
    ASSERT_EQ(lion.found, 1);
    e.service<VideoCamera>().stop();
    e.runFrames(2);
    EXPECT_EQ(lion.lost, 1);

    const fs::path notVideo = fs::temp_directory_path() / ("faunix-not-a-video-" + std::to_string(::getpid()) + ".avi");
    ASSERT_TRUE(files::writeAtomic(notVideo, std::string_view("RIFF and nothing after")));
    for (const fs::path& file : {notVideo, fs::path("/nonexistent/cards.avi")}) {
        SCOPED_TRACE(file.string());
        EXPECT_FALSE(e.service<VideoCamera>().play(file, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(e.service<VideoCamera>().playing());
    }
    fs::remove(notVideo);
}

// The camera runs on across scenes: a scene that loads while a card lies before the camera gets
// it found on its own target, placed on the card, although the recogniser has long found it; and
// a card that left the view while the tracker was off is lost once the tracker is on again.
TEST_F(CameraTrackerTest, TargetsThatComeLaterGetTheCardsFoundAndATrackerBackOnHearsWhatChanged) {
    Card& lion = addCard("Lion");
    std::string error;
    ASSERT_TRUE(e.service<VideoCamera>().play(testing_videos::shortVideo().file, &error)) << error;
    e.runFrames(8);
    ASSERT_EQ(lion.found, 1);

    // The scene goes (its target with it) and the next one brings its own lion.
    lion.target->gameObject().destroy();
    e.runFrames(2);
    Card& again = addCard("Lion");
    e.runFrames(2);
    EXPECT_EQ(again.found, 1);
    EXPECT_TRUE(again.target->tracked());
    const Transform& placed = again.target->gameObject().transform();
    EXPECT_GT(placed.position().z, 0.2f);
    EXPECT_LT(placed.position().z, 0.4f);

    // Off while the camera pans away from the lion: its lost report is dropped, the target keeps
    // its state; switched on again, the target hears that the card has gone.
    ImageTargetTracker& targets = e.service<ImageTargetTracker>();
    targets.setTrackerEnabled(false);
    e.runFrames(110);
    ASSERT_FALSE(e.service<CameraTracker>().sighting("Lion")->found);
    EXPECT_EQ(again.lost, 0);
    EXPECT_TRUE(again.target->tracked());
    targets.setTrackerEnabled(true);
    e.runFrames(2);
    EXPECT_EQ(again.lost, 1);
    EXPECT_FALSE(again.target->tracked());
    EXPECT_EQ(again.found, 1);
}

// A found card is drawn where the camera saw it: its four corners, taken from the placed target
// and the card's size in the scene and projected the way the renderer projects the AR camera's
// view, land on the corners in the picture as the picture fills the screen (aspect fill). The
// camera stands somewhere in the scene, turned, so the pose must be taken relative to it.
TEST(CameraTrackerPlacementTest, APlacedCardProjectsOntoItsCornersInThePictureAndFacesTheCamera) {
    struct Case {
        const char* what;
        int pictureWidth, pictureHeight, screenWidth, screenHeight;
        Vector3 centre, right, up;  // camera space of the picture: x right, y down, z ahead; metres
    };
    const float tilt = 60 * mathf::deg2Rad, turn = 30 * mathf::deg2Rad;
    const Case cases[] = {
        {"frontal, picture and screen of one shape", 960, 540, 1280, 720, {0.02f, -0.01f, 0.3f}, {1, 0, 0}, {0, -1, 0}},
        {"lying on a table, the picture's top and bottom cut",
         640,
         480,
         1280,
         720,
         {-0.03f, 0.04f, 0.28f},
         {1, 0, 0},
         {0, -std::cos(tilt), std::sin(tilt)}},
        {"turned and tilted, the picture's sides cut",
         960,
         540,
         720,
         1280,
         {0.005f, 0.01f, 0.3f},
         {std::cos(turn), std::sin(turn), 0},
         {std::sin(turn) * std::cos(tilt), -std::cos(turn) * std::cos(tilt), std::sin(tilt)}},
    };
    const double side = 0.06;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        e.application().screenWidth = c.screenWidth;
        e.application().screenHeight = c.screenHeight;
        CameraTracker& tracker = e.service<CameraTracker>();
        tracker.setSceneScale(25);
        Camera* camera = nullptr;
        {
            Engine::BuildScope build(e);
            GameObject& eye = e.activeScene().createObject("ARCamera");
            eye.setTag("MainCamera");
            eye.transform().setPosition({0.5f, 1, -3});
            eye.transform().setRotation(Quaternion::euler(15, -20, 5));
            camera = &eye.addComponent<Camera>();
            camera->showCameraFeed = true;
        }
        CameraPicture picture{c.pictureWidth, c.pictureHeight,
                              std::vector<std::uint8_t>(static_cast<std::size_t>(c.pictureWidth) *
                                                        static_cast<std::size_t>(c.pictureHeight) * 3)};
        e.service<CameraFrame>().submit(picture, 0);
        e.step();

        // The card as the camera sees it (focal length = picture width, centre in the middle).
        const float f = static_cast<float>(c.pictureWidth), h = static_cast<float>(side / 2);
        const float signs[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};  // top left, clockwise
        std::array<Vector2, 4> corners;
        for (int i = 0; i < 4; ++i) {
            const Vector3 p = c.centre + c.right * (signs[i][0] * h) + c.up * (signs[i][1] * h);
            corners[static_cast<std::size_t>(i)] = {f * p.x / p.z + static_cast<float>(c.pictureWidth) / 2.f,
                                                    f * p.y / p.z + static_cast<float>(c.pictureHeight) / 2.f};
        }
        const CardPose pose = tracker.scenePose(corners, side, side, c.pictureWidth, c.pictureHeight);

        const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
        const float fill = std::max(static_cast<float>(c.screenWidth) / static_cast<float>(c.pictureWidth),
                                    static_cast<float>(c.screenHeight) / static_cast<float>(c.pictureHeight));
        const float half = h * tracker.sceneUnitsPerMetre();
        for (int i = 0; i < 4; ++i) {
            // The card's face is its x-z plane, +z towards the top of its picture.
            const Vector3 world = pose.position + pose.rotation * Vector3{signs[i][0] * half, 0, signs[i][1] * half};
            const Vector3 ndc = viewProjection.multiplyPoint(world);
            const Vector2 drawn{(ndc.x + 1) / 2 * static_cast<float>(c.screenWidth),
                                (ndc.y + 1) / 2 * static_cast<float>(c.screenHeight)};
            const Vector2 seen = corners[static_cast<std::size_t>(i)];
            const Vector2 expected{
                static_cast<float>(c.screenWidth) / 2.f + (seen.x - static_cast<float>(c.pictureWidth) / 2.f) * fill,
                static_cast<float>(c.screenHeight) / 2.f -
                    (seen.y - static_cast<float>(c.pictureHeight) / 2.f) * fill};  // rows from the bottom
            EXPECT_NEAR(drawn.x, expected.x, 2) << "corner " << i;
            EXPECT_NEAR(drawn.y, expected.y, 2) << "corner " << i;
        }
        // The card's up (the model's ground normal) comes out of its face towards the camera.
        const Vector3 toEye = camera->transform().position() - pose.position;
        EXPECT_GT(Vector3::dot(pose.rotation * Vector3::up(), toEye.normalized()), 0.4f);
    }
}

}  // namespace
}  // namespace engine
