/*
 * Drives the announcement pop-up through its public methods and checks what it shows, which
 * announcements it flags and what reaches the cache. open() builds an offline run, lets the loader
 * finish and hands a list straight to the manager, so each test chooses its own announcements and
 * clock. Pages are made over several frames, so the tests play frames between a call and its
 * check. The persistent folder outlives the runs of a test, which lets a reopened run be given
 * what an earlier one saved.
 */
#include <gtest/gtest.h>

#include "announcements/AnnouncementFixture.h"
#include "platform/io/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/SaveLoadManager.h"

namespace faunix {
namespace {

using testing::AnnouncementRun;
using testing::ScratchFolder;

// The id is put together as in the published list, start, end, title: "s", "e" and "A" give "seA".
// Different titles therefore give different ids.
NotifData announcement(const std::string& title, std::vector<std::string> lines = {"line"},
                       OptionalText firstSpawn = std::nullopt) {
    NotifData d;
    d.title = title;
    d.started_at = "s";
    d.expired_at = "e";
    d.id = "se" + title;
    d.messages = std::move(lines);
    d.button_text = "OK " + title;
    d.url = "https://faunix.example/" + title;
    d.first_spawn_at = std::move(firstSpawn);
    return d;
}

// A run offline whose manager is handed the list directly; the pop-up does not show on start
// unless asked.
class PopUpTest : public ::testing::Test {
protected:
    ScratchFolder persistent{"popup-data"};
    std::unique_ptr<AnnouncementRun> r;

    void open(std::vector<NotifData> list, double now = testing::dayOneTen, bool showOnStart = true,
              const char* toggle = nullptr) {
        r = std::make_unique<AnnouncementRun>(persistent.path, "", now);
        // Stored before the pop-up is built, so it is there from the pop-up's first frame. A null
        // toggle leaves the key absent, which is a different case from a stored "0".
        if (toggle) r->e.prefs().setInt(AnnouncementUIHandler::PLAYERPREF_TOGGLE, std::atoi(toggle));
        r->startManager();
        r->buildPopUp();
        // Has to be set before the next line, since the first frame is what starts the pop-up.
        r->popUp->_IsShowOnStart = showOnStart;
        r->e.runFrames(1);
        // The loader's own attempt (offline, from whatever cache there is) ends first.
        AnnounceDataHandler& loader = *AnnouncementManager::Instance->announceDataHandler();
        // Bounded, so a loader that stays busy cannot hang the test.
        for (int i = 0; i < 100 && loader.busy(); ++i) r->e.runFrames(1);
        NotifResponseData data;
        data.data = std::move(list);
        AnnouncementManager::Instance->GetData(data, {});
        // Enough frames for the pages of a short list; a test with many pages plays more of its
        // own.
        r->e.runFrames(40);
    }
    AnnouncementUIHandler& popUp() { return *r->popUp; }
    bool shown() { return r->object("Canvas/AnnouncementPopUp")->activeSelf(); }
    // Refers into the manager's own list, so flags show up here as the pop-up sets them. It must
    // not be called once Data() is empty, as it is after the last page is confirmed.
    std::vector<NotifData>& list() { return *AnnouncementManager::Instance->Data()->data; }
    std::optional<NotifResponseData> cache() {
        SaveLoadManager s(persistent.path.string(), nullptr);
        return s.LoadData<NotifResponseData>("notif/not.mb");
    }
};

TEST_F(PopUpTest, ConfirmPagesThroughThenCloses) {
    open({announcement("A"), announcement("B")});
    ASSERT_TRUE(shown());
    EXPECT_EQ(popUp().currentSelectedItem(), 0);
    EXPECT_EQ(r->title(0), "A");
    EXPECT_EQ(r->object(AnnouncementRun::pagePath(0, "OkButton/Label"))->getComponent<engine::Text>()->text, "OK A");
    // Only the page in view gets its first time: A on opening, B not until it is paged to.
    EXPECT_EQ(list()[0].first_spawn_at, std::to_string(static_cast<long long>(testing::dayOneTen)));
    EXPECT_FALSE(list()[1].first_spawn_at);

    popUp().OpenNotifURL();
    EXPECT_EQ(r->e.application().openedURLs(), std::vector<std::string>{"https://faunix.example/A"});
    popUp().SeeNextAnnouncement();
    r->e.runFrames(60);
    EXPECT_EQ(popUp().currentSelectedItem(), 1);
    EXPECT_EQ(r->title(1), "B");
    EXPECT_TRUE(list()[1].first_spawn_at);
    // Dot0 is dimmed to 0.5 now that page 1 is the selected one.
    EXPECT_EQ(r->object("Canvas/AnnouncementPopUp/Container/Dots/Dot0")->getComponent<engine::Image>()->color.r, 0.5f);
    popUp().SeeNextAnnouncement();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(AnnouncementManager::Instance->Data());  // not again in this run
    // The manager no longer has a list, so the pop-up has nothing to show and stays closed.
    popUp().ShowPopUp();
    r->e.runFrames(5);
    EXPECT_FALSE(shown());
    // Both first showings are in the cache; neither is retired.
    const std::optional<NotifResponseData> cached = cache();
    ASSERT_TRUE(cached);
    for (const NotifData& d : *cached->data) {
        EXPECT_TRUE(d.first_spawn_at);
        EXPECT_FALSE(d.alreadySpawned);
    }
}

TEST_F(PopUpTest, TheTickedBoxRetiresEveryAnnouncementViewed) {
    open({announcement("A"), announcement("B"), announcement("C")});
    // Ticked while A is already in view, so it takes effect from the next page viewed: B is
    // retired, A is not, and C is not reached.
    r->object("Canvas/AnnouncementPopUp/Container/CheckBox")->getComponent<engine::Toggle>()->setIsOn(true);
    EXPECT_EQ(r->e.prefs().getInt(AnnouncementUIHandler::PLAYERPREF_TOGGLE), 1);
    EXPECT_FALSE(list()[0].alreadySpawned);  // viewed before the box was ticked
    popUp().SeeNextAnnouncement();
    r->e.runFrames(60);
    EXPECT_TRUE(r->e.log().contains("Check Flag True"));
    EXPECT_TRUE(list()[1].alreadySpawned);
    EXPECT_FALSE(list()[2].alreadySpawned);
    EXPECT_TRUE((*cache()->data)[1].alreadySpawned);

    // The next run: the box shows ticked; the retired one is left out.
    r.reset();
    // Read after the run is gone, so the retirement of B must have been written to disk.
    NotifResponseData cached = *cache();
    open(*cached.data, testing::dayOneTen, true, "1");
    EXPECT_TRUE(r->object("Canvas/AnnouncementPopUp/Container/CheckBox")->getComponent<engine::Toggle>()->isOn);
    // Three announcements less the retired B leave A and C.
    EXPECT_EQ(popUp().contents().size(), 2u);
    EXPECT_EQ(r->title(0), "A");
    EXPECT_TRUE(list()[0].alreadySpawned);  // viewed with the box ticked
}

TEST_F(PopUpTest, AnAnnouncementRetiresWhenViewedADayAfterItsFirstShowing) {
    const long long dayOne = static_cast<long long>(testing::dayOneTen);
    struct Case {
        const char* what;
        OptionalText firstSpawn;
        double now;
        bool retired;
        OptionalText after;
    };
    // The limit is 86400 s and belongs to the retired side: 86399 s after the first showing keeps
    // the announcement, 86400 s retires it. A time that is not a number counts as no time, so
    // "soon" is replaced by the present, dayOne + 86400, and nothing is retired.
    const std::vector<Case> cases{
        {"first showing", std::nullopt, testing::dayOneTen, false, std::to_string(dayOne)},
        {"a second before a day", std::to_string(dayOne), testing::dayOneTen + 86399, false, std::to_string(dayOne)},
        {"a day later", std::to_string(dayOne), testing::dayOneTen + 86400, true, std::to_string(dayOne)},
        {"not a number", "soon", testing::dayOneTen + 86400, false, std::to_string(dayOne + 86400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open({announcement("A", {"x"}, c.firstSpawn)}, c.now);
        EXPECT_EQ(list()[0].alreadySpawned, c.retired);
        EXPECT_EQ(list()[0].first_spawn_at, c.after);
        r.reset();
    }
}

TEST_F(PopUpTest, OnlyTheTenthScanShowsThePopUpAndOnlyWithTheBoxUnticked) {
    // Absent and "0" both count as unticked; only "1" keeps the tenth scan from showing the
    // pop-up.
    for (const char* toggle : {static_cast<const char*>(nullptr), "0", "1"}) {
        SCOPED_TRACE(toggle ? toggle : "absent");
        open({announcement("A")}, testing::dayOneTen, false, toggle);
        for (int scan = 1; scan <= 9; ++scan) popUp().CounterScanner();
        r->e.runFrames(5);
        EXPECT_FALSE(shown());
        popUp().CounterScanner();
        r->e.runFrames(10);  // its page made, 0.1 s
        const bool ticked = toggle && std::string(toggle) == "1";
        EXPECT_EQ(shown(), !ticked);
        if (!ticked) {
            // Hidden directly and not through the confirm button, which would empty the manager's
            // list and so keep the pop-up closed for another reason.
            r->object("Canvas/AnnouncementPopUp")->setActive(false);
            // These scans pass the twentieth, so a pop-up that came back at every tenth scan would
            // be caught.
            for (int scan = 11; scan <= 25; ++scan) popUp().CounterScanner();
            r->e.runFrames(5);
            EXPECT_FALSE(shown());
        }
        r.reset();
    }
}

TEST_F(PopUpTest, ShowingAgainRebuildsOnceAndWithoutASelectionNothingHappens) {
    open({announcement("A"), announcement("B"), announcement("C")}, testing::dayOneTen, false);
    popUp().ShowPopUp();
    r->e.runFrames(7);              // two pages made, the third still to come
    popUp().SeeNextAnnouncement();  // nothing selected yet
    popUp().OpenNotifURL();
    EXPECT_FALSE(shown());  // not before its pages are there
    EXPECT_TRUE(r->e.application().openedURLs().empty());
    popUp().ShowPopUp();  // started again while it runs: the first is stopped
    r->e.runFrames(40);
    // Two pages existed when the second call came, so without a clean rebuild there would be 5
    // here and not 3.
    EXPECT_EQ(popUp().contents().size(), 3u);
    EXPECT_EQ(popUp().dots().size(), 3u);
    EXPECT_EQ(popUp().currentSelectedItem(), 0);
    popUp().OnSelectItem(7);  // not a page
    EXPECT_EQ(popUp().currentSelectedItem(), 0);
}

// Frame by frame from the call: whenever the pop-up shows, it shows every page's dot and the
// selected page's title and button words.
TEST_F(PopUpTest, ThePopUpNeverShowsHalfMade) {
    open({announcement("A"), announcement("B"), announcement("C")}, testing::dayOneTen, false);
    popUp().ShowPopUp();
    bool everShown = false;
    for (int frame = 0; frame < 40; ++frame) {
        r->e.runFrames(1);
        // Hidden frames may be half made; only a frame in which the pop-up shows has to be
        // complete.
        if (!shown()) continue;
        everShown = true;
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_EQ(popUp().dots().size(), 3u);
        ASSERT_EQ(popUp().currentSelectedItem(), 0);
        EXPECT_EQ(r->title(0), "A");
        EXPECT_EQ(r->object(AnnouncementRun::pagePath(0, "OkButton/Label"))->getComponent<engine::Text>()->text,
                  "OK A");
    }
    // Without this the test would also pass if the pop-up stayed hidden for all 40 frames.
    EXPECT_TRUE(everShown);
}

TEST_F(PopUpTest, ExtraMessageLinesAreDroppedWithAWarning) {
    open({announcement("A", {"1", "", "3", "4", "5", "6", "7"})});
    ASSERT_TRUE(shown());
    // Each line keeps its own label number: the empty second line hides Line1 and the others do
    // not move up, so Line4 holds "5", while "6" and "7" find no label.
    const std::vector<std::pair<int, bool>> lines{{0, true}, {1, false}, {2, true}, {4, true}};
    for (auto [k, active] : lines)
        EXPECT_EQ(r->object(AnnouncementRun::pagePath(0, "Line" + std::to_string(k)))->activeSelf(), active) << k;
    EXPECT_EQ(r->object(AnnouncementRun::pagePath(0, "Line4"))->getComponent<engine::Text>()->text, "5");
    EXPECT_TRUE(r->e.log().containsPart("7 message lines but 5 labels"));
    EXPECT_EQ(popUp().currentSelectedItem(), 0);  // the page was made to the end
}

TEST_F(PopUpTest, TimeStampsAre64Bits) {
    // 2147483648 is 2 to the power 31, one more than a signed 32-bit number can hold; with the 10
    // added, the expected stamp is 2147483658. A double holds it exactly.
    const double after2038 = 2147483648.0 + 10;  // past 2038-01-19 03:14:07 UTC
    open({announcement("A")}, after2038);
    EXPECT_EQ(popUp().GetEpochTimeNow(), 2147483658LL);
    EXPECT_EQ(list()[0].first_spawn_at, "2147483658");
}

TEST_F(PopUpTest, OnlyWebLinksOpen) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme counts in either letter case but must match whole and stand at the very start, so
    // "HTTP" opens while "httpx" and a leading space do not.
    const std::vector<Case> cases{
        {"https://faunix.example/a", true},
        {"HTTP://faunix.example/b", true},
        {"file:///data/data/app/shared_prefs/prefs.xml", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"  https://faunix.example/leading-space", false},
        {"httpx://faunix.example/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        NotifData entry = announcement("A");
        entry.url = c.url;
        open({entry});
        // Needed before the call: without a selected page no link opens at all, and the refused
        // addresses would pass for the wrong reason.
        ASSERT_TRUE(shown());
        popUp().OpenNotifURL();
        EXPECT_EQ(r->e.application().openedURLs().size(), c.opens ? 1u : 0u);
        r.reset();
    }
}

TEST_F(PopUpTest, ABoundedNumberOfPagesIsMade) {
    std::vector<NotifData> many;
    // With the first entry retired, maxPages + 39 are left to show, still more than the bound
    // allows.
    for (std::size_t k = 0; k < AnnouncementUIHandler::maxPages + 40; ++k)
        many.push_back(announcement(std::to_string(k)));
    many[0].alreadySpawned = true;  // retired ones take no page and do not count
    open(std::move(many));
    // Allows eight frames a page on top of the 40 in open(), as the pages are made one after
    // another.
    r->e.runFrames(static_cast<int>(AnnouncementUIHandler::maxPages) * 8);
    ASSERT_TRUE(shown());
    EXPECT_EQ(popUp().contents().size(), AnnouncementUIHandler::maxPages);
    EXPECT_EQ(popUp().dots().size(), AnnouncementUIHandler::maxPages);
    // Entry 0 is retired and takes no page, so the first page belongs to entry 1.
    EXPECT_EQ(r->title(0), "1");
    EXPECT_EQ(popUp().currentSelectedItem(), 0);
}

}  // namespace
}  // namespace faunix
