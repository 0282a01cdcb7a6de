/*
 * Reports card sightings to the tracker by hand and checks what the targets hear at the next
 * engine step, then checks the dataset parser on its own. In the tracker tests data runs one way:
 * report queues a sighting, step delivers it, and the target's callbacks raise the counters in a
 * Seen. That is why a test steps once after creating its targets, and again between its reports
 * and the counters it reads. An active dataset narrows the names that get through. The dataset
 * tests need no engine: they hand text or a temporary file to Dataset and look at the names or the
 * error.
 */
#include "platform/ar/ImageTargetTracker.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/core/Engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Counts the events a target received.
struct Seen {
    int found = 0;
    int lost = 0;
};

class TrackerTest : public ::testing::Test {
protected:
    // The listeners keep a reference to seen, so the caller's Seen has to live as long as steps
    // can still deliver events to this target.
    ImageTarget& addTarget(const std::string& objectName, const std::string& targetName, Seen& seen) {
        // The scope stays open until the return, so the name and both listeners are in place
        // before it closes.
        Engine::BuildScope build(e);
        GameObject& object = e.activeScene().createObject(objectName);
        auto& target = object.addComponent<ImageTarget>();
        target.targetName = targetName;
        target.onTargetFound.add([&seen] { ++seen.found; });
        target.onTargetLost.add([&seen] { ++seen.lost; });
        return target;
    }

    Engine e;
    // Declared after e because its initialiser asks e for the service; in the other order it would
    // use an engine not yet built.
    ImageTargetTracker& tracker = e.service<ImageTargetTracker>();
};

TEST_F(TrackerTest, FoundAndLostArriveAtTheNextFrameOnlyOnAChange) {
    Seen ant, bee;
    ImageTarget& antTarget = addTarget("AntCard", "ant", ant);
    addTarget("BeeCard", "bee", bee);
    e.step();

    tracker.report("ant", true);
    EXPECT_EQ(ant.found, 0);  // not before the frame
    EXPECT_FALSE(antTarget.tracked());
    e.step();
    EXPECT_EQ(ant.found, 1);
    EXPECT_TRUE(antTarget.tracked());
    EXPECT_EQ(bee.found, 0);

    // A second sighting of a card in view, and the end of one never seen, change nothing.
    tracker.report("ant", true);
    tracker.report("bee", false);
    e.step();
    EXPECT_EQ(ant.found, 1);
    EXPECT_EQ(bee.lost, 0);

    // Reports of one frame arrive in order.
    tracker.report("ant", false);
    tracker.report("bee", true);
    tracker.report("ant", true);
    e.step();
    // Ant was in view when the three reports were queued, so its state goes true, false, true
    // within one frame. Comparing only the state at the two frame ends would show no change and
    // lose both events; here lost goes from 0 to 1 and found from 1 to 2.
    EXPECT_EQ(ant.lost, 1);
    EXPECT_EQ(ant.found, 2);
    EXPECT_EQ(bee.found, 1);
    EXPECT_TRUE(antTarget.tracked());
}

TEST_F(TrackerTest, ReportsAreIgnoredWhileTheTrackerIsOff) {
    Seen ant;
    ImageTarget& target = addTarget("AntCard", "ant", ant);
    e.step();

    tracker.report("ant", true);  // queued, then the tracker goes off before the frame
    tracker.setTrackerEnabled(false);
    EXPECT_FALSE(tracker.trackerEnabled());
    e.step();
    tracker.report("ant", true);
    // Zero covers both reports: the one queued before the switch has been dropped, and the one
    // made while off was not queued.
    EXPECT_EQ(tracker.pendingReports(), 0u);
    e.step();
    EXPECT_EQ(ant.found, 0);

    tracker.setTrackerEnabled(true);
    // Nothing was left in the queue to replay, so it is this fresh report that brings the count to
    // 1.
    tracker.report("ant", true);
    e.step();
    EXPECT_EQ(ant.found, 1);

    // Switching off keeps the state the targets had.
    tracker.setTrackerEnabled(false);
    tracker.report("ant", false);
    e.step();
    EXPECT_TRUE(target.tracked());
    EXPECT_EQ(ant.lost, 0);
}

// All three targets carry the name "ant", so one report addresses them all and only their own
// state can make a difference.
TEST_F(TrackerTest, InactiveDisabledAndDestroyedTargetsGetNothing) {
    Seen a, b, c;
    ImageTarget& inactive = addTarget("A", "ant", a);
    ImageTarget& disabled = addTarget("B", "ant", b);
    ImageTarget& destroyed = addTarget("C", "ant", c);
    e.step();
    inactive.gameObject().setActive(false);
    disabled.setEnabled(false);
    destroyed.gameObject().destroy();
    // The three changes get a whole frame to take effect before the report is made.
    e.step();

    tracker.report("ant", true);
    e.step();
    EXPECT_EQ(a.found, 0);
    EXPECT_EQ(b.found, 0);
    EXPECT_EQ(c.found, 0);
    EXPECT_FALSE(inactive.tracked());

    const auto states = tracker.targets();
    // Inactive and disabled targets get no events but stay in the list, in the order they were
    // created.
    ASSERT_EQ(states.size(), 2u);  // the destroyed one is gone
    EXPECT_EQ(states[0].path, "A");
    EXPECT_EQ(states[1].path, "B");

    // Back on, the next report reaches it.
    inactive.gameObject().setActive(true);
    tracker.report("ant", true);
    e.step();
    // The earlier report left this target untracked, so the same "ant, true" is still a change for
    // it.
    EXPECT_EQ(a.found, 1);
}

TEST_F(TrackerTest, AFailingListenerIsLoggedAndTheOtherTargetsStillHearIt) {
    Seen first, second;
    // The failing target is created first, so the count in second shows that delivery went on past
    // the exception.
    ImageTarget& failing = addTarget("Failing", "ant", first);
    addTarget("Fine", "ant", second);
    failing.onTargetFound.add([]() { throw std::runtime_error("boom"); });
    e.step();

    tracker.report("ant", true);
    e.step();
    EXPECT_EQ(second.found, 1);
    EXPECT_TRUE(e.log().containsPart("boom"));
    // The exception does not undo the sighting: the target's state has changed although one of its
    // listeners threw.
    EXPECT_TRUE(failing.tracked());
}

TEST_F(TrackerTest, TargetsListsNameAndState) {
    Seen ant, bee;
    addTarget("AntCard", "ant", ant);
    addTarget("BeeCard", "bee", bee);
    e.step();
    // Only the second target is reported, so a list that mixed up the two states would show.
    tracker.report("bee", true);
    e.step();

    const auto states = tracker.targets();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].name, "ant");
    EXPECT_FALSE(states[0].found);
    EXPECT_EQ(states[1].name, "bee");
    EXPECT_TRUE(states[1].found);
}

TEST_F(TrackerTest, ActiveDatasetsDecideWhichNamesAreTracked) {
    Seen ant, owl;
    addTarget("AntCard", "ant", ant);
    addTarget("OwlCard", "owl", owl);
    e.step();

    // Loading is not enough, activateDataset has to follow. With no dataset active, as in the
    // tests above, names are not filtered.
    tracker.loadDataset(*Dataset::fromList("insects", {"ant", "bee"}));
    EXPECT_FALSE(tracker.activateDataset("birds"));
    EXPECT_TRUE(e.log().containsPart("no dataset birds"));
    ASSERT_TRUE(tracker.activateDataset("insects"));
    EXPECT_TRUE(tracker.isDatasetActive("insects"));

    tracker.report("owl", true);
    tracker.report("ant", true);
    e.step();
    // A target named "owl" exists, but the active dataset lists only ant and bee, so the report is
    // dropped with a log line.
    EXPECT_EQ(owl.found, 0);
    EXPECT_EQ(ant.found, 1);
    EXPECT_TRUE(e.log().containsPart("no active dataset has a target owl"));

    tracker.loadDataset(*Dataset::fromList("birds", {"owl"}));
    // Insects stays active, so the accepted names are now those of both datasets together.
    tracker.activateDataset("birds");
    tracker.report("owl", true);
    e.step();
    EXPECT_EQ(owl.found, 1);

    EXPECT_TRUE(tracker.deactivateDataset("insects"));
    EXPECT_FALSE(tracker.deactivateDataset("insects"));
    // Birds is still active and does not list ant, so even the end of a sighting is dropped and no
    // lost event is sent.
    tracker.report("ant", false);
    e.step();
    EXPECT_EQ(ant.lost, 0);
}

// ---- datasets ------------------------------------------------------------------------------------

TEST(TrackerDatasetXml, ReadsTheTargetNamesOfAWellFormedDescription) {
    // The text mixes what a parser has to cope with: a declaration, a comment, both kinds of
    // quotes, attributes in either order, closed and self-closed tags, and a '>' inside a value.
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- cards of the first deck -->
<DatasetConfig version="1">
  <Tracking>
    <ImageTarget name="ant" size="100.0 70.5" />
    <ImageTarget size='1 1' name='bee&amp;wasp'/>
    <ImageTarget name="a&gt;b &#233;&#x4E2D;" note="x > y"></ImageTarget>
    <Other name="not-a-target"/>
  </Tracking>
</DatasetConfig>
)";
    std::string error;
    const auto dataset = Dataset::fromXml("deck1", xml, &error);
    ASSERT_TRUE(dataset) << error;
    EXPECT_EQ(dataset->name, "deck1");
    // The numeric references come out as UTF-8: 233 is U+00E9, the two bytes C3 A9, and hex 4E2D
    // becomes the three bytes E4 B8 AD.
    EXPECT_EQ(dataset->targetNames, (std::vector<std::string>{"ant", "bee&wasp", "a>b \xC3\xA9\xE4\xB8\xAD"}));
    EXPECT_TRUE(dataset->contains("ant"));
    EXPECT_FALSE(dataset->contains("not-a-target"));
}

TEST(TrackerDatasetXml, RejectsWhatItDoesNotUnderstand) {
    struct Case {
        const char* what;
        const char* xml;
        const char* error;
    };
    const Case cases[] = {
        {"doctype", "<!DOCTYPE x [<!ENTITY e \"boom\">]><ImageTarget name=\"&e;\"/>", "line 1: document type"},
        {"unknown entity", "<ImageTarget name=\"&e;\"/>", "unknown entity &e;"},
        {"bad character", "<ImageTarget name=\"&#0;\"/>", "bad character reference"},
        {"unterminated tag", "<a>\n<ImageTarget name=\"ant\"", "line 2: "},
        {"unclosed element", "<a><ImageTarget name=\"ant\"/>", "mismatch"},
        {"'<' in a value", "<ImageTarget name=\"a<b\"/>", "line 1: '<' in an attribute value"},
        {"a doctype after the targets", "<ImageTarget name=\"ant\"/>\n\n<!DOCTYPE x>", "line 3: document type"},
        {"unterminated value", "<ImageTarget name=\"ant/>", "line 1: "},
        {"unterminated comment", "<!-- <ImageTarget name=\"ant\"/>", "comment"},
        {"unquoted", "<ImageTarget name=ant/>", "attribute"},
        {"no name", "<ImageTarget size=\"1\"/>", "has no name"},
        {"empty name", "<ImageTarget name=\"\"/>", "has no name"},
        {"twice", "<ImageTarget name=\"ant\"/><ImageTarget name=\"ant\"/>", "listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so a message left by the case before cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(Dataset::fromXml("d", c.xml, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(TrackerDatasetXml, LoadsAFileNamedAfterItsStem) {
    const fs::path dir = fs::temp_directory_path() / ("faunix-dataset-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, destroyed at the end of this statement, which writes out and
    // closes the file before it is loaded.
    std::ofstream(dir / "Animals.xml") << "<ImageTarget name=\"lion\"/>";
    std::string error;
    const auto dataset = Dataset::loadXmlFile(dir / "Animals.xml", &error);
    // This call comes second because both share error, which must hold the failure when it is
    // checked below.
    const auto missing = Dataset::loadXmlFile(dir / "None.xml", &error);
    // Removed before the assertions, since a failed ASSERT leaves the test at once and would leave
    // the directory behind.
    fs::remove_all(dir);
    ASSERT_TRUE(dataset);
    EXPECT_EQ(dataset->name, "Animals");
    EXPECT_EQ(dataset->targetNames, std::vector<std::string>{"lion"});
    EXPECT_FALSE(missing);
    EXPECT_NE(error.find("None.xml"), std::string::npos);
}

}  // namespace
}  // namespace engine
