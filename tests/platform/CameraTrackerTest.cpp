// The camera in the engine: a video played as the device camera, the cards in it reported to the
// image targets as found and lost, and the targets placed where the cards are.

#include "platform/CameraTracker.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>

#include "platform/CameraFrame.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/ImageTargetTracker.h"
#include "platform/LiveCamera.h"
#include "platform/VideoCamera.h"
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

}  // namespace
}  // namespace engine
