/*
 * Checks how the announcement list is fetched, merged with the cached flags, stored and given its
 * pictures. The first three tests call merge, pictureName and parseAnswer directly on tables of
 * cases; the others run a whole engine through the fixture against a loopback service whose mode
 * decides what it answers. The runs of one test share a persistent folder, so the cache and
 * pictures one run leaves are what the next one finds, and the order of runs within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "announcements/AnnouncementFixture.h"
#include "platform/io/Files.h"
#include "platform/io/Web.h"
#include "services/SaveLoadManager.h"

namespace faunix {
namespace {

using testing::AnnouncementRun;
using testing::PublishedServices;
using testing::ScratchFolder;
namespace fs = std::filesystem;

// The id doubles as the title, and the defaults describe an announcement that was never shown and
// is not retired.
NotifData entry(const std::string& id, bool retired = false, OptionalText firstSpawn = std::nullopt) {
    NotifData d;
    d.id = id;
    d.title = id;
    d.alreadySpawned = retired;
    d.first_spawn_at = std::move(firstSpawn);
    return d;
}

TEST(AnnouncementMerge, PairsByIdKeepsTheNewOrderAndEachIdOnce) {
    const std::vector<NotifData> cached{entry("A", true, "100"), entry("B", false, "200"), entry("C", true, "300")};
    struct Case {
        const char* what;
        std::vector<NotifData> fresh;
        std::vector<std::string> ids;
        std::vector<bool> retired;
        std::vector<OptionalText> spawned;
    };
    // The two flags come from the cache alone. C arrives bare and leaves retired with "300"; D
    // arrives retired with "999", has no cached partner and leaves with neither. A sent twice
    // stays at its first place, and C, cached but no longer sent, is dropped.
    const std::vector<Case> cases{
        {"reordered",
         {entry("C"), entry("A"), entry("B")},
         {"C", "A", "B"},
         {true, true, false},
         {"300", "100", "200"}},
        {"new and dropped", {entry("B"), entry("D", true, "999")}, {"B", "D"}, {false, false}, {"200", std::nullopt}},
        {"duplicate id", {entry("A"), entry("B"), entry("A")}, {"A", "B"}, {true, false}, {"100", "200"}},
        {"nothing cached for an empty list", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<NotifData> merged = AnnounceDataHandler::merge(c.fresh, cached);
        // A wrong length must stop the case here, because the loop indexes the expected lists by
        // the merged size.
        ASSERT_EQ(merged.size(), c.ids.size());
        for (std::size_t i = 0; i < merged.size(); ++i) {
            EXPECT_EQ(merged[i].id, c.ids[i]);
            EXPECT_EQ(merged[i].alreadySpawned, c.retired[i]);
            EXPECT_EQ(merged[i].first_spawn_at, c.spawned[i]);
        }
    }
}

TEST(AnnouncementPictureName, KeepsPlainNamesOnly) {
    struct Case {
        const char* address;
        std::optional<std::string> name;
    };
    // The fragment has to be cut off before the last slash is sought, or "lion.png#frag/x" would
    // give "x". The name not.mb is refused because the cache file of that name lies in the same
    // folder as the pictures, and "Temp" is refused in either letter case.
    for (const Case& c : std::vector<Case>{
             {"http://h/p/lion.png", "lion.png"},
             {"http://h/p/lion.png?v=2#top", "lion.png"},
             {"http://h/p/lion.png#frag/x", "lion.png"},
             {"lion.png", "lion.png"},
             {"http://h/p/", std::nullopt},
             {"", std::nullopt},
             {"http://h/..", std::nullopt},
             {"http://h/.hidden", std::nullopt},
             {"http://h/Temp", std::nullopt},
             {"http://h/temp?x", std::nullopt},
             {"http://h/not.mb", std::nullopt},
             {"http://h/a\\..\\b.png", std::nullopt},
         }) {
        EXPECT_EQ(AnnounceDataHandler::pictureName(c.address), c.name) << c.address;
    }
}

TEST(AnnouncementAnswer, ReadsObjectsTellsAbsentFromEmptyAndSkipsTheRest) {
    struct Case {
        const char* body;
        bool parsed;
        int entries;  // -1: no data
    };
    // Missing or null data must stay distinct from an empty array: the first falls back on the
    // cache, the second is a real answer with nothing in it. In the last case six elements give
    // two entries, as the number, the string, the null and the nested array are skipped.
    for (const Case& c : std::vector<Case>{
             {"<html>", false, -1},
             {"[1, 2]", false, -1},
             {R"({"code": 200})", true, -1},
             {R"({"data": null})", true, -1},
             {R"({"data": []})", true, 0},
             {R"({"data": [{"title": "a"}, 5, "x", null, [], {"title": "b", "first_spawn_at": 12}]})", true, 2},
         }) {
        SCOPED_TRACE(c.body);
        const auto answer = AnnounceDataHandler::parseAnswer(c.body);
        ASSERT_EQ(answer.has_value(), c.parsed);
        if (!answer) continue;
        EXPECT_EQ(answer->data ? static_cast<int>(answer->data->size()) : -1, c.entries);
        // Only the last case has two entries. The wrongly typed time is left empty without costing
        // entry "b" its place.
        if (c.entries == 2) {
            EXPECT_EQ((*answer->data)[1].title, "b");
            EXPECT_FALSE((*answer->data)[1].first_spawn_at);  // a number is not the text it should be
        }
    }
}

class AnnounceDataHandlerTest : public ::testing::Test {
protected:
    // Outlives the runs of a test, so a second run starts from the files the first one left.
    ScratchFolder persistent{"notif-data"};
    PublishedServices published;

    fs::path notif() const { return persistent.path / "notif"; }
    fs::path cache() const { return notif() / "not.mb"; }
    // Reads the file through a manager of its own, so the checks see what is on disk and not the
    // list held in memory.
    std::optional<NotifResponseData> readCache() const {
        SaveLoadManager s(persistent.path.string(), nullptr);
        return s.LoadData<NotifResponseData>("notif/not.mb");
    }
    // Returns after at most 31 frames, whether or not a list came: offline and without a readable
    // cache, the manager is still loading when this returns.
    std::unique_ptr<AnnouncementRun> run(bool online, double date = testing::dayOneTen) {
        auto r = std::make_unique<AnnouncementRun>(persistent.path, online ? published.address : "", date);
        r->startManager();
        r->settle();
        return r;
    }
};

TEST_F(AnnounceDataHandlerTest, FetchesMergesCachesAndLoadsThePictures) {
    auto r = run(true, 1609459200);  // 2021-01-01 00:00 UTC
    // The run's start date has to reach the service as currentTime, in whole seconds.
    EXPECT_EQ(published.services.notifications().lastQuery(), "app=skyrix&currentTime=1609459200&device=android");
    ASSERT_FALSE(r->manager->IsLoading());
    ASSERT_TRUE(r->manager->Data());
    const std::vector<NotifData>& list = *r->manager->Data()->data;
    ASSERT_EQ(list.size(), 3u);
    // The id is the start time, the end time and the title run together without a separator, so a
    // change to one of them makes a different id.
    EXPECT_EQ(list[0].id, "2026-01-01 00:00:002026-12-31 23:59:59New animals are coming!");
    EXPECT_EQ(list[0].imageName, "news_animals.png");
    EXPECT_EQ(list[0].localImagePath, persistent.path.string() + "/notif/news_animals.png");
    EXPECT_FALSE(list[0].first_spawn_at);
    for (const NotifData& d : list) EXPECT_TRUE(r->manager->GetImageByID(*d.id)) << *d.title;
    EXPECT_FALSE(r->manager->GetImageByID("unknown"));
    EXPECT_TRUE(fs::is_regular_file(notif() / "news_quiz.png"));
    ASSERT_TRUE(readCache());
    EXPECT_EQ(readCache()->data->size(), 3u);
    // One request for each of the three announcements; the count must still be 3 after the second
    // run below.
    EXPECT_EQ(published.services.notifications().pictureRequests(), 3);

    // A second run: the pictures come from the stored files.
    const std::string quiz = *list[2].id;
    // The quiz id was copied out first, because list refers into the manager that goes with this
    // run. The run ends before the next begins, as the fixture finds the manager through the
    // class-wide Instance.
    r.reset();
    auto again = run(true);
    EXPECT_EQ(published.services.notifications().pictureRequests(), 3);
    EXPECT_TRUE(again->manager->GetImageByID(quiz));
}

TEST_F(AnnounceDataHandlerTest, WithoutAListTheCacheIsUsed) {
    {
        auto first = run(true);
        ASSERT_TRUE(first->manager->Data());
        // Flags the screens set are kept in the cache.
        NotifResponseData flagged = *first->manager->Data();
        (*flagged.data)[1].alreadySpawned = true;
        (*flagged.data)[1].first_spawn_at = "1772445600";
        // The flags were set on a copy, so they reach the later runs only through the file this
        // call writes.
        first->loader->UpdateLocalData(flagged);
    }
    using Mode = NotificationService::Mode;
    // Three ways of getting no usable list. The passes read the same file one after another, so
    // the flag on entry 1 also shows that a failed fetch does not overwrite the cache.
    for (Mode mode : {Mode::Garbage, Mode::NoData, Mode::HttpError}) {
        SCOPED_TRACE(static_cast<int>(mode));
        published.services.notifications().setMode(mode);
        auto r = run(true);
        ASSERT_TRUE(r->manager->Data());
        ASSERT_EQ(r->manager->Data()->data->size(), 3u);
        EXPECT_TRUE((*r->manager->Data()->data)[1].alreadySpawned);
        EXPECT_TRUE(r->e.log().containsPart("using the cache"));
    }
    {
        auto offline = run(false);
        ASSERT_TRUE(offline->manager->Data());
        // Out of reach of the service, the picture too has to come from its stored file.
        EXPECT_TRUE(offline->manager->GetImageByID(*(*offline->manager->Data()->data)[0].id));
    }

    // An empty list hands the manager nothing and leaves the cache as it was.
    published.services.notifications().setMode(Mode::EmptyData);
    auto empty = run(true);
    // Empty data is an answer and not a failure, so loading ends although Data() stays empty.
    EXPECT_FALSE(empty->manager->IsLoading());
    EXPECT_FALSE(empty->manager->Data());
    EXPECT_EQ(readCache()->data->size(), 3u);
}

TEST_F(AnnounceDataHandlerTest, ANewTitleIsANewAnnouncement) {
    {
        auto first = run(true);
        NotifResponseData flagged = *first->manager->Data();
        // All the entries are flagged, so the one that later comes back without flags stands out.
        for (NotifData& d : *flagged.data) {
            d.alreadySpawned = true;
            d.first_spawn_at = "1";
        }
        first->loader->UpdateLocalData(flagged);
    }
    std::string list = announcements::notificationListJson(announcements::publishedAnnouncements());
    const std::string old = "\"title\":\"Quiz week\"";
    // If the published text did not hold this title, find would return npos and replace would
    // throw std::out_of_range, so the test cannot go on with an unchanged list.
    list.replace(list.find(old), old.size(), "\"title\":\"Quiz month\"");
    ASSERT_TRUE(engine::files::writeAtomic(published.storage.path / NotificationService::listFile, list));
    auto r = run(true);
    const std::vector<NotifData>& merged = *r->manager->Data()->data;
    // Entry 0 kept its id and with it its flags. The title is part of the id, so the renamed entry
    // 2 finds no cached partner and starts afresh.
    EXPECT_TRUE(merged[0].alreadySpawned);
    EXPECT_FALSE(merged[2].alreadySpawned);
    EXPECT_FALSE(merged[2].first_spawn_at);
    EXPECT_EQ(merged[2].id, "2026-01-01 00:00:002026-06-30 23:59:59Quiz month");
}

TEST_F(AnnounceDataHandlerTest, AnUnreadableCacheCountsAsNone) {
    fs::create_directories(notif());
    std::ofstream(cache(), std::ios::binary) << "broken";
    {
        auto r = run(true);
        ASSERT_TRUE(r->manager->Data());
        EXPECT_EQ(r->manager->Data()->data->size(), 3u);
        EXPECT_TRUE(r->e.log().containsPart("counted as none"));
        ASSERT_TRUE(readCache());  // written anew
    }

    // Broken a second time, because the online run above has replaced the cache with a good one.
    std::ofstream(cache(), std::ios::binary | std::ios::trunc) << "broken";
    auto offline = run(false);
    EXPECT_TRUE(offline->manager->IsLoading());  // no list to be had: the manager keeps waiting
}

TEST_F(AnnounceDataHandlerTest, BadPicturesAreNeitherShownNorStored) {
    using Mode = NotificationService::Mode;
    for (Mode mode : {Mode::MissingPicture, Mode::HtmlPicture}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::error_code ec;
        // Emptied for each mode, so a picture on disk could only come from the run under test.
        fs::remove_all(notif(), ec);
        published.services.notifications().setMode(mode);
        auto r = run(true);
        ASSERT_TRUE(r->manager->Data());
        // The list itself still arrives; only its pictures are lacking.
        for (const NotifData& d : *r->manager->Data()->data) EXPECT_FALSE(r->manager->GetImageByID(*d.id));
        EXPECT_FALSE(fs::exists(notif() / "news_animals.png"));
    }
    // A stored file that does not decode counts as missing: fetched again and replaced.
    published.services.notifications().setMode(Mode::Normal);
    // ofstream creates no folders, so this relies on the last run of the loop having made the
    // folder again.
    std::ofstream(notif() / "news_animals.png", std::ios::binary) << "<html>oops</html>";
    auto r = run(true);
    EXPECT_TRUE(r->manager->GetImageByID(*(*r->manager->Data()->data)[0].id));
    EXPECT_TRUE(engine::Texture::loadFile(notif() / "news_animals.png"));
}

TEST_F(AnnounceDataHandlerTest, NoAnswerUsesTheCacheAndTheRecheckWaitsForTheFetch) {
    { auto first = run(true); }
    published.services.notifications().setMode(NotificationService::Mode::NeverAnswer);
    // Built and driven by hand instead of through run(), whose settle() would play on while the
    // manager loads; the test has to step in while the fetch is still pending.
    AnnouncementRun r(persistent.path, published.address);
    r.e.web().setTimeout(1);
    r.e.web().setSettleWait(0);  // nothing will answer: do not wait on it
    r.startManager();
    r.e.runFrames(2);
    AnnouncementManager& manager = *AnnouncementManager::Instance.get();
    AnnounceDataHandler& loader = *manager.announceDataHandler();
    ASSERT_TRUE(manager.IsLoading());
    ASSERT_TRUE(loader.busy());
    // Counts the hand-overs: if the recheck started a second routine beside the first, the event
    // could be raised twice.
    int raised = 0;
    loader.OnGetData.add(
        [&](const std::optional<NotifResponseData>&, const std::vector<NotifImageData>&) { ++raised; });
    loader.RecheckIfStillNeedLoading();  // the fetch still runs: no second routine
    r.e.runFor(1.5);                     // the web's time-out ends the fetch; the cache is used
    // Allows up to ten more frames for the step from the ended fetch to the cached list.
    for (int i = 0; i < 10 && manager.IsLoading(); ++i) r.e.runFrames(1);
    EXPECT_FALSE(manager.IsLoading());
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(manager.Data());
    published.services.notifications().stop();
}

}  // namespace
}  // namespace faunix
