// Gallery: items written whole under new names, results a frame later, a refusing gallery.

#include "platform/media/Gallery.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Texture.h"
#include "platform/io/Files.h"
#include "platform/media/MediaTestFolder.h"

namespace engine {
namespace {

// Saves pictures and files through the engine's gallery service and checks the names, bytes and
// results that come out. Each test works in its own temp folder, which SetUp makes the engine's
// data path before it fetches the gallery. A test fills a save request, moves it into commit with
// a callback and steps the engine once before reading the outcome, because the callback runs in
// that step.
class GalleryTest : public ::testing::Test {
protected:
    // Declared before the engine and so destroyed after it: the folder is still there while the
    // engine shuts down.
    testing_support::MediaTestFolder dir;
    Engine e{EngineSettings{.webSettleWait = 10}};
    Gallery* gallery = nullptr;

    void SetUp() override {
        e.application().persistentDataPath = dir.path.string();
        gallery = &e.service<Gallery>();
        e.step();
    }
    // File names without their folder, in the order items() gives them; the tests compare that
    // order too.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& p : gallery->items()) out.push_back(p.filename().string());
        return out;
    }
};

TEST_F(GalleryTest, PicturesAndFilesGetNewNamesAndTheResultComesTheNextFrame) {
    Texture picture(4, 2, TextureFormat::RGB24);
    picture.setPixel(0, 0, 0xff000000u);
    const auto video = dir.path / "recording.mp4";
    ASSERT_TRUE(files::writeAtomic(video, std::string_view("not really a video")));

    int results = 0;
    bool lastOk = false;
    auto request = gallery->newSaveRequest();
    request.addImage(picture);
    request.addFile(video);
    gallery->commit(std::move(request), [&](bool ok) { ++results, lastOk = ok; });
    EXPECT_EQ(results, 0);
    e.step();
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(lastOk);
    EXPECT_EQ(names(), (std::vector<std::string>{"IMG_0001.png", "VID_0001.mp4"}));

    // An RGB picture: PNG colour type 2 (truecolour without alpha), byte 25 of the file.
    auto png = files::readAll(gallery->folder() / "IMG_0001.png");
    // The size is checked before indexing. 8 signature bytes, 4 of length and 4 of chunk type come
    // first, then width and height (16 to 23) and bit depth (24), which puts the colour type at
    // 25.
    ASSERT_TRUE(png && png->size() > 26);
    EXPECT_EQ((*png)[25], 2);
    EXPECT_EQ(*files::readText(gallery->folder() / "VID_0001.mp4"), "not really a video");

    // The next ones never land on an existing item, whatever is already there.
    ASSERT_TRUE(files::writeAtomic(gallery->folder() / "IMG_0002.png", std::string_view("someone else's")));
    auto again = gallery->newSaveRequest();
    again.addImage(picture);
    gallery->commit(std::move(again), [&](bool ok) { ++results, lastOk = ok; });
    e.step();
    EXPECT_TRUE(lastOk);
    // IMG_0002 is taken, so the new picture moves on to 3.
    EXPECT_EQ(names(), (std::vector<std::string>{"IMG_0001.png", "IMG_0002.png", "IMG_0003.png", "VID_0001.mp4"}));
    EXPECT_EQ(*files::readText(gallery->folder() / "IMG_0002.png"), "someone else's");
}

TEST_F(GalleryTest, ARefusingGalleryAMissingFileAndAnEmptyRequestFail) {
    std::vector<bool> results;
    gallery->setFailing(true);
    auto refused = gallery->newSaveRequest();
    refused.addImage(Texture(2, 2));
    gallery->commit(std::move(refused), [&](bool ok) { results.push_back(ok); });
    // Switched back before the step: the first false below shows that a refusal is settled at
    // commit.
    gallery->setFailing(false);
    auto missing = gallery->newSaveRequest();
    missing.addFile(dir.path / "gone.mp4");
    gallery->commit(std::move(missing), [&](bool ok) { results.push_back(ok); });
    gallery->commit(gallery->newSaveRequest(), [&](bool ok) { results.push_back(ok); });
    e.step();
    EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(gallery->pending(), 0);
}

}  // namespace
}  // namespace engine
