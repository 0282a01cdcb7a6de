/*
 * Plays short text scenarios against scenes built in code and checks the status, transcript and
 * error text that come back. Most tests go through play(), which builds a new App, registers one
 * scene as Example and runs the scenario to its end; probe components in the scene log what
 * reaches them, and the scenario or the test then looks for those lines. Status 0 means passed, 1
 * a failed expectation or commands left after a quit, 2 a scenario that could not be read or
 * carried on. Other tests use the parser, the options and the App directly, or start the built
 * program as a process of its own.
 */
#include "app/Runner.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "TempFolder.h"
#include "app/App.h"
#include "app/Scenario.h"
#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Actions.h"
#include "platform/device/PermissionBridge.h"
#include "platform/io/Prefs.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace faunix {
namespace {

namespace fs = std::filesystem;

// The example scene's own component: actions for buttons and `call`, and a log of the touches it
// sees, so scenarios can check input through `expect log`.
class RunnerProbe : public engine::Component {
    ENGINE_COMPONENT(RunnerProbe)

public:
    // buildExample fills both refs for its own probe. The extra probes in
    // CallNeedsExactlyOneLiveInstance leave them unset, so actions that use the label or the
    // speaker must not be called on those.
    engine::Ref<engine::Text> label;
    engine::Ref<engine::AudioSource> speaker;
    int presses = 0;

    // Counts first, so the first press gives "Pressed 1" on the label, for expect text, and
    // "pressed 1" in the log, for expect log.
    void press() {
        ++presses;
        label->text = "Pressed " + std::to_string(presses);
        log().info("pressed " + std::to_string(presses));
    }
    void setLabel(std::string text) { label->text = std::move(text); }
    // The score goes to the engine's preferences, where print pref and expect pref read it back
    // without touching the probe.
    void setScore(int score) { engine().prefs().setInt("score", score); }
    void setName(const std::string& name) { engine().prefs().setString("name", name); }
    void setVolume(float volume) { speaker->volume = volume; }
    void playChime() { speaker->play(); }
    // Takes an object, which a scenario passes as @PATH. The path has to find inactive objects
    // too, since switching one on is the use made of it here.
    void show(engine::GameObject* object) { object->setActive(true); }
    // Lets an exception leave an action, to show that the runner logs it and plays on.
    void fail() { throw std::runtime_error("probe broke"); }
    void quitApp() { engine().application().quit(); }
    // Opens the permission dialog that the scenario's permission command answers. Each answer logs
    // a different line, so a test can tell which callback ran.
    void askCamera() {
        engine().service<engine::PermissionBridge>().request(
            engine::permissions::camera, [this] { log().info("camera allowed"); },
            [this] { log().info("camera denied"); }, [this] { log().info("camera denied for good"); });
    }

    // Runs once a frame, so a scenario has to let a frame pass after a touch or key command before
    // it can expect the line logged here.
    void update() override {
        for (const engine::Touch& t : input().allTouches()) {
            const std::string where = engine::toString(t.position);
            if (t.phase == engine::TouchPhase::Began)
                log().info("finger " + std::to_string(t.fingerId) + " down at " + where);
            if (t.phase == engine::TouchPhase::Moved) ++moves;
            if (t.phase == engine::TouchPhase::Ended)
                log().info("finger " + std::to_string(t.fingerId) + " up at " + where + " after " +
                           std::to_string(moves) + " moves");
        }
        if (input().getKeyDown(engine::KeyCode::Escape)) log().info("back");
    }

private:
    // Counts moves of all fingers over the probe's whole life and is not reset when a touch ends.
    // The card scenario reads 0 and then 3 because its first touch never moves.
    int moves = 0;
};

// Makes these methods reachable by name, for call in a scenario and for Button::addCall. A name
// that is not listed gives the "has no action" error.
ENGINE_ACTIONS(RunnerProbe, press, setLabel, setScore, setName, setVolume, playChime, show, fail, askCamera, quitApp)

// Canvas/{PlayButton, Label, Panel (inactive)/Note}, Speaker, LionCard, Probe.
void buildExample(engine::Scene& scene) {
    engine::GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::RectTransform>();
    canvas.addComponent<engine::Canvas>();

    // The probe comes before the button, because addCall needs a reference to it; its own refs are
    // filled in further down, once the label and the speaker exist.
    engine::GameObject& probeObject = scene.createObject("Probe");
    RunnerProbe& probe = probeObject.addComponent<RunnerProbe>();

    engine::GameObject& button = canvas.createChild("PlayButton");
    button.addComponent<engine::RectTransform>();
    button.addComponent<engine::Image>();
    // Bound by action name, so a tap on the button runs the same press that a scenario can reach
    // with call RunnerProbe.press.
    button.addComponent<engine::Button>().addCall(probe, "press");

    engine::GameObject& label = canvas.createChild("Label");
    label.addComponent<engine::RectTransform>();
    engine::Text& text = label.addComponent<engine::Text>();
    text.text = "Ready";
    probe.label = text;

    engine::GameObject& panel = canvas.createChild("Panel");
    panel.addComponent<engine::RectTransform>();
    panel.createChild("Note");
    // Only the panel's own switch is off. Note stays switched on itself but is inactive through
    // its parent, which the tree and tap tests rely on.
    panel.setActive(false);

    engine::GameObject& speaker = scene.createObject("Speaker");
    // Three different coordinates and a turn about one axis, so that swapped axes would show in
    // print transform.
    speaker.transform().setLocalPosition({1, 2, 3});
    speaker.transform().setLocalEulerAngles({0, 90, 0});
    engine::AudioSource& source = speaker.addComponent<engine::AudioSource>();
    // The clip is generated in code, so the audio lines need no sound file.
    source.clip = engine::AudioClip::tone("chime", 1.f, 440.f);
    probe.speaker = source;

    engine::GameObject& card = scene.createObject("LionCard");
    engine::ImageTarget& target = card.addComponent<engine::ImageTarget>();
    target.targetName = "Lion";
    // card is a reference to the object the scene owns, so the captured reference stays good after
    // this function returns, for as long as that object lives.
    target.onTargetFound.add(card, [&card] { card.engine().log().info("Lion found"); });
    target.onTargetLost.add(card, [&card] { card.engine().log().info("Lion lost"); });
}

// What a run leaves behind. The streams are copied into strings, so it can be examined after the
// App is gone.
struct Played {
    int status = -1;
    std::string transcript;
    std::string errors;
};

// With a fixed step of 0.1 seconds the time stamps are the same on every run, and transcripts can
// be compared word for word.
AppOptions testOptions() {
    AppOptions options;
    options.frameTime = 0.1;
    options.webSettleWait = 0;
    return options;
}

// Each call has its own App, so nothing passes from one run to the next unless the options name a
// data folder. The lambda holds the scene builder by reference, which works because the parameter
// outlives the App.
Played play(std::string_view scenario, AppOptions options = testOptions(), engine::SceneBuilder scene = buildExample) {
    App app(std::move(options));
    app.registerScenes = [&scene](engine::SceneManager& scenes) { scenes.add("Example", scene); };
    std::ostringstream out, err;
    Played result;
    result.status = runScenario(app, scenario, out, err);
    result.transcript = out.str();
    result.errors = err.str();
    return result;
}

using faunix::testing::TempFolder;

// ---- a passing run and the value formats -------------------------------------------------------

TEST(Runner, PlaysTheExampleSceneAndWritesTheTranscript) {
    // One frame has passed before the first command, hence 0.100. The tap presses the button at
    // once, within that frame. wait 0.25 needs three frames of 0.1 to be reached, which moves the
    // clock from 0.200 to 0.500.
    const Played run = play(R"(# taps, calls and every subject
print scene
tap Canvas/PlayButton
frames 1
expect text Canvas/Label Pressed 1
expect log "pressed 1"
print active Canvas/Panel
call RunnerProbe.show @Canvas/Panel
expect active Canvas/Panel self=true hierarchy=true
print tree Canvas
print transform Speaker
call RunnerProbe.setVolume 0.5
call RunnerProbe.playChime
print audio Speaker
print image Canvas/PlayButton
print rect Canvas/PlayButton
call RunnerProbe.setScore 7
print pref score
print pref missing
wait 0.25
print targets
)");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    // The whole transcript is compared, so a new or reordered line breaks this test. The rect
    // follows from the 1920x1080 default screen: a 100x100 box centred on (960, 540) starts at 960
    // - 50 = 910 and 540 - 50 = 490.
    EXPECT_EQ(run.transcript,
              "[0.100] scene Example\n"
              "[0.100] scene: Example\n"
              "[0.100] pressed 1\n"
              "[0.200] active Canvas/Panel: self=false hierarchy=false\n"
              "[0.200] tree Canvas:\n"
              "[0.200]   Canvas\n"
              "[0.200]     PlayButton\n"
              "[0.200]     Label\n"
              "[0.200]     Panel\n"
              "[0.200]       Note\n"
              "[0.200] transform Speaker: pos=(1.00, 2.00, 3.00) euler=(0.00, 90.00, 0.00) scale=(1.00, 1.00, 1.00)\n"
              "[0.200] audio Speaker: clip=chime playing=true loop=false mute=false volume=0.50\n"
              "[0.200] image Canvas/PlayButton: sprite=none color=RGBA(1.000, 1.000, 1.000, 1.000) fill=1.00 "
              "enabled=true\n"
              "[0.200] rect Canvas/PlayButton: x=910 y=490 width=100 height=100 centre=(960, 540)\n"
              "[0.200] pref score: 7\n"
              "[0.200] pref missing: absent\n"
              "[0.500] targets:\n"
              "[0.500]   Lion lost\n");
}

TEST(Runner, TreeMarksObjectsSwitchedOffThemselves) {
    // The doubled backslash hands the scenario a written \n, which its parser turns into a line
    // break. Asked for by path, the tree starts at that object with no indent.
    const Played run = play("print tree\nexpect tree Canvas/Panel \"Panel (inactive)\\n  Note\"\n");
    EXPECT_EQ(run.status, 0) << run.transcript << run.errors;
    EXPECT_NE(run.transcript.find("[0.100]   Canvas\n"), std::string::npos) << run.transcript;
    // Note has no mark although it is inactive in the hierarchy, because the mark follows an
    // object's own switch.
    EXPECT_NE(run.transcript.find("[0.100]     Panel (inactive)\n[0.100]       Note\n"), std::string::npos);
    EXPECT_NE(run.transcript.find("[0.100]   Probe\n"), std::string::npos);
}

TEST(Runner, CardsPermissionsKeysAndTouchesReachTheScene) {
    // Card, key and touch commands are each followed by a frame, in which the scene sees them;
    // permission answers are logged without one. The drag lasts 0.3 seconds, three frames of 0.1,
    // and so gives three moves. It uses finger 0, while the touch commands name finger 1.
    const Played run = play(R"(card found Lion
frames 1
expect log "Lion found"
expect targets Lion found
card lost Lion
frames 1
expect targets "Lion lost"
call RunnerProbe.askCamera
permission deny
expect log "camera denied"
call RunnerProbe.askCamera
permission allow
expect log "camera allowed"
key down Escape
frames 1
key up Escape
expect log "back"
touch begin 1 10 20
frames 1
touch end 1 10 20
frames 1
expect log "finger 1 up at (10.00, 20.00) after 0 moves"
drag 100 100 300 100 0.3
expect log "finger 0 up at (300.00, 100.00) after 3 moves"
)");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_NE(run.transcript.find("finger 0 down at (100.00, 100.00)"), std::string::npos) << run.transcript;
}

TEST(Runner, AnActionThatThrowsIsLoggedAndTheRunGoesOn) {
    const Played run = play("call RunnerProbe.fail\nexpect text Canvas/Label Ready\n");
    // An exception in an action is logged as an error but is no failed expectation, so the status
    // remains 0.
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.transcript.find("error: "), std::string::npos);
    EXPECT_NE(run.transcript.find("in RunnerProbe.fail on 'Probe': probe broke"), std::string::npos) << run.transcript;
}

// ---- failures and scenario errors --------------------------------------------------------------

TEST(Runner, QuittingTheAppEndsTheRun) {
    // Quitting in the last command leaves nothing unplayed, so the run passes.
    const Played last = play("wait 0.5\ncall RunnerProbe.quitApp\n");
    EXPECT_EQ(last.status, 0) << last.transcript << last.errors;
    EXPECT_NE(last.transcript.find("the app quit\n"), std::string::npos) << last.transcript;

    // Commands left after the quit were meant to run: the scenario fails, naming the first of them.
    const Played run = play("call RunnerProbe.quitApp\n# gone\nexpect scene Nowhere\nwait 1\n");
    EXPECT_EQ(run.status, 1) << run.transcript << run.errors;
    EXPECT_NE(run.transcript.find("the app quit; 2 commands not played, from line 3"), std::string::npos)
        << run.transcript;
}

TEST(Runner, AFailedExpectPrintsBothValuesAndGivesOne) {
    // A failed expectation does not stop the run: all three are checked, and the last line counts
    // two failures.
    const Played run = play(R"(expect text Canvas/Label Done
expect log "never said"
expect scene Example
)");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.transcript.find("[0.100] line 1: expect text Canvas/Label failed\n"
                                  "[0.100]   expected: Done\n"
                                  "[0.100]   actual:   Ready\n"),
              std::string::npos)
        << run.transcript;
    EXPECT_NE(run.transcript.find("line 2: expect log failed\n[0.100]   expected: never said\n"), std::string::npos)
        << run.transcript;
    EXPECT_NE(run.transcript.find("2 of 3 expectations failed"), std::string::npos);
}

TEST(Runner, ExpectLogOnlySeesLinesSinceThePreviousOne) {
    // A match moves the search position past the matched line. "pressed 1" is logged once, so the
    // second expect has nothing left to look at and fails.
    const Played run = play("tap Canvas/PlayButton\nexpect log \"pressed 1\"\nexpect log \"pressed 1\"\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.transcript.find("line 3: expect log failed"), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("actual:   (nothing logged)"), std::string::npos);
}

TEST(Runner, ParserReadsStringsCommentsAndArguments) {
    // Quotes group a value when they open it; the ones around hi stand inside unquoted text and
    // are kept. The spelling of a call argument sets its type: 3 is an int, 2.5 a float, "7" a
    // string and @ an object path. The last line ends in a carriage return, which must not become
    // part of the number.
    const Scenario s = Scenario::parse(
        "expect text \"My Canvas/Big Label\" Say \"hi\"   # the rest of the line, without this\n"
        "expect log \"a \\\"quoted\\\" \\\\ word\"\n"
        "call @\"My Canvas/Big Label\" Probe.take 3\n"
        "call Probe.take 2.5\n"
        "call Probe.take \"7\"\n"
        "call Probe.take @//Label\n"
        "expect tree \"A\\n  B\"\n"
        "wait 0.5\r\n");
    // The message is built only when the check fails, so front() is not called on an empty list.
    ASSERT_TRUE(s.ok()) << s.errors().front().text();
    // The checks below index up to 7, so a wrong count has to end the test here.
    ASSERT_EQ(s.commands().size(), 8u);
    const auto& text = std::get<scenario::Expect>(s.commands()[0].body);
    EXPECT_EQ(text.query.argument, "My Canvas/Big Label");
    EXPECT_EQ(text.expected, "Say \"hi\"");
    EXPECT_EQ(std::get<scenario::ExpectLog>(s.commands()[1].body).text, "a \"quoted\" \\ word");
    const auto& onObject = std::get<scenario::Call>(s.commands()[2].body);
    EXPECT_EQ(onObject.path, "My Canvas/Big Label");
    EXPECT_EQ(onObject.className, "Probe");
    EXPECT_EQ(onObject.action, "take");
    EXPECT_EQ(std::get<int>(onObject.argument), 3);
    EXPECT_EQ(std::get<float>(std::get<scenario::Call>(s.commands()[3].body).argument), 2.5f);
    EXPECT_EQ(std::get<std::string>(std::get<scenario::Call>(s.commands()[4].body).argument), "7");
    EXPECT_EQ(std::get<scenario::ObjectPath>(std::get<scenario::Call>(s.commands()[5].body).argument).path, "//Label");
    const auto& tree = std::get<scenario::Expect>(s.commands()[6].body);
    // With no path in front of it, the quoted string is the expected value and not the object to
    // print.
    EXPECT_EQ(tree.query.argument, "");
    EXPECT_EQ(tree.expected, "A\n  B");
    EXPECT_EQ(s.commands()[7].line, 8);
    EXPECT_DOUBLE_EQ(std::get<scenario::Wait>(s.commands()[7].body).seconds, 0.5);
}

TEST(Runner, ParseErrorsNameTheirLineAndNothingRuns) {
    struct Case {
        const char* line;
        const char* error;
    };
    // A double slash is refused inside a path, although the parser test accepts one at the start.
    // Numbers are refused for their kind as well as their range: 1.5 frames, a wait of -1, a
    // finger 2.
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"tap Canvas//PlayButton", "bad object path 'Canvas//PlayButton'"},
        {"tap Canvas/", "bad object path 'Canvas/'"},
        {"print active", "missing an object path"},
        {"print colour Canvas", "unknown subject 'colour'"},
        {"wait soon", "expected seconds"},
        {"wait -1", "expected seconds"},
        {"frames 1.5", "expected a whole number of frames"},
        {"touch begin 2 0 0", "expected finger 0 or 1"},
        {"touch begin 0 x 0", "expected a screen coordinate"},
        {"key down Hyper", "unknown key 'Hyper'"},
        {"call RunnerProbe.setScore seven", "cannot read the argument 'seven'"},
        {"call RunnerProbe", "expected Class.action"},
        {"call @Probe", "missing Class.action"},
        {"card seen Lion", "expected 'card found NAME'"},
        {"camera record x.avi", "expected 'camera play FILE', 'camera stop' or 'camera loop'"},
        {"camera loop twice", "unexpected 'twice'"},
        {"camera play", "a video file"},
        {"camera stop now", "unexpected 'now'"},
        {"permission maybe", "expected allow, deny or forever"},
        {"expect text Canvas/Label", "missing the expected value"},
        {"expect log \"open", "unterminated string"},
        {"expect log \"a\\qb\"", "unknown escape"},
        {"wait 1 2", "unexpected '2'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Played run = play(std::string("# header\n\n") + c.line + "\nprint scene\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors.rfind("line 3: ", 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
        // Not even the line for the loaded scene is there: the whole text is parsed before
        // anything starts, so an error on a late line also stops the commands before it.
        EXPECT_EQ(run.transcript, "");
    }
}

TEST(Runner, CommandsThatCannotRunStopWithTwo) {
    struct Case {
        const char* scenario;
        const char* error;
    };
    // These all parse and fail when they are played, because the answer depends on the scene, the
    // action's parameter type or the state of a device. Argument types are strict: an int is not
    // turned into a string for setLabel, nor a string into an int for setScore.
    const Case cases[] = {
        {"call RunnerProbe.dance", "line 1: RunnerProbe has no action 'dance'"},
        {"call RunnerProbe.setScore \"high\"", "line 1: RunnerProbe.setScore takes an int, not a string"},
        {"call RunnerProbe.setLabel 3", "line 1: RunnerProbe.setLabel takes a string, not an int"},
        {"call RunnerProbe.show @Nowhere", "line 1: no object at 'Nowhere'"},
        {"call Ghost.press", "line 1: no live Ghost"},
        {"call @Canvas RunnerProbe.press", "line 1: 'Canvas' has no RunnerProbe component"},
        {"frames 1\ntap Canvas/Panel/Note", "line 2: 'Canvas/Panel/Note' is inactive"},
        {"print text Canvas/Missing", "line 1: no object at 'Canvas/Missing'"},
        {"print text Canvas/PlayButton", "line 1: 'Canvas/PlayButton' has no Text"},
        {"print audio Canvas", "line 1: 'Canvas' has no AudioSource"},
        {"print image Canvas", "line 1: 'Canvas' has no Image"},
        {"permission allow", "line 1: no permission dialog is open"},
        {"camera play no-such-video.avi", "line 1: camera: cannot read no-such-video.avi"},
        {"camera loop", "line 1: camera loop: the camera plays no video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        const Played run = play(std::string(c.scenario) + "\nprint scene\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors.rfind(c.error, 0), 0u) << run.errors;
        // Looks for the colon form, which print scene writes. The line for loading the scene reads
        // "scene Example" without one and may well be there.
        EXPECT_EQ(run.transcript.find("scene: "), std::string::npos) << "the run went on after the error";
    }
}

TEST(Runner, CallNeedsExactlyOneLiveInstance) {
    App app(testOptions());
    app.registerScenes = [](engine::SceneManager& scenes) {
        scenes.add("Twice", [](engine::Scene& scene) {
            buildExample(scene);
            // This probe has no label or speaker, so the calls below use setScore, which needs
            // neither.
            scene.createObject("Second").addComponent<RunnerProbe>();
            engine::GameObject& hidden = scene.createObject("Hidden");
            hidden.addComponent<RunnerProbe>();
            hidden.setActive(false);
        });
    };
    std::ostringstream out, err;
    EXPECT_EQ(runScenario(app, "call RunnerProbe.setScore 1\n", out, err), 2);
    // The scene holds three probes, but the message counts two: the one on the inactive object is
    // not live and is not listed either.
    EXPECT_EQ(err.str(),
              "line 1: 2 live RunnerProbe components ('Probe', 'Second'); name one with call @PATH "
              "RunnerProbe.setScore\n");
    // A named object is reached even when inactive.
    std::ostringstream out2, err2;
    // The same App plays a second scenario. Fresh streams keep its output apart from the error of
    // the first.
    EXPECT_EQ(runScenario(app, "call @Hidden RunnerProbe.setScore 4\nexpect pref score 4\n", out2, err2), 0)
        << err2.str() << out2.str();
}

// ---- data folders ------------------------------------------------------------------------------

TEST(Runner, DataFolderKeepsPrefsBetweenRuns) {
    TempFolder folder;
    AppOptions options = testOptions();
    options.dataFolder = folder.path / "data";
    // The first App is destroyed when play returns, so the second run can know the name only from
    // the file. call needs quotes around the two words, while expect takes the rest of the line.
    const Played first = play("expect pref name absent\ncall RunnerProbe.setName \"Ada Lovelace\"\n", options);
    EXPECT_EQ(first.status, 0) << first.transcript << first.errors;
    EXPECT_TRUE(fs::exists(folder.path / "data" / "persistent" / "prefs.db"));
    const Played second = play("expect pref name Ada Lovelace\n", options);
    EXPECT_EQ(second.status, 0) << second.transcript << second.errors;
    // Without --data every run starts fresh.
    EXPECT_EQ(play("expect pref name absent\n").status, 0);
}

TEST(Runner, AppSetsUpItsFoldersAndRemovesAFreshOne) {
    // Kept outside the block so that the path is still known after the App, and with it the
    // folder, is gone.
    fs::path fresh;
    {
        App app(testOptions());
        fresh = app.dataFolder();
        const engine::Application& application = app.engine().application();
        EXPECT_EQ(application.persistentDataPath, (fresh / "persistent").string());
        EXPECT_EQ(application.temporaryCachePath, (fresh / "cache").string());
        EXPECT_EQ(application.dataPath, (fresh / "data").string());
        EXPECT_TRUE(fs::exists(fresh / "data" / "StreamingAssets" / "Resources" / "info"));
        EXPECT_TRUE(fs::is_directory(fresh / "persistent"));
        // Streaming assets are read from the program's own assets folder, not from the run's data
        // folder.
        EXPECT_EQ(application.streamingAssetsPath, (App::defaultAssetsFolder() / "StreamingAssets").string());
        // Cast through a pointer, so another kind of prefs gives null and a failed check instead
        // of an exception.
        EXPECT_NE(dynamic_cast<engine::SqlitePrefs*>(&app.engine().prefs()), nullptr);
    }
    EXPECT_FALSE(fs::exists(fresh));
}

TEST(Runner, UnusablePrefsFileFallsBackToMemoryWithALoggedError) {
    TempFolder folder;
    fs::create_directories(folder.path / "persistent" / "prefs.db");  // a folder where the file should be
    AppOptions options = testOptions();
    options.dataFolder = folder.path;
    App app(options);
    // Cleared, so no scene is registered for this run; the pref command needs none.
    app.registerScenes = {};
    EXPECT_NE(dynamic_cast<engine::MemoryPrefs*>(&app.engine().prefs()), nullptr);
    std::ostringstream out, err;
    EXPECT_EQ(runScenario(app, "expect pref x absent\n", out, err), 0);
    // The stamp 0.000 puts the error before the first frame, yet it still reaches the transcript.
    // The run itself passes.
    EXPECT_NE(out.str().find("[0.000] error: Preferences could not be opened"), std::string::npos) << out.str();
}

TEST(Runner, OptionsReadDataFrameTimeAndScreen) {
    const std::vector<std::string> args = {"x.scn",    "--data",  "d",        "--frame-time", "0.05",
                                           "--screen", "800x600", "--camera", "cards.avi"};
    AppOptions options;
    std::vector<std::string> rest;
    std::string error;
    ASSERT_TRUE(AppOptions::parse(args, options, rest, error)) << error;
    // What belongs to no option is handed back in order, here the scenario file.
    EXPECT_EQ(rest, std::vector<std::string>{"x.scn"});
    EXPECT_EQ(options.dataFolder, fs::path("d"));
    EXPECT_DOUBLE_EQ(options.frameTime, 0.05);
    EXPECT_EQ(options.screenWidth, 800);
    EXPECT_EQ(options.screenHeight, 600);
    EXPECT_EQ(options.cameraFile, fs::path("cards.avi"));
    // Refused are a size without a height, a zero width, a zero or unreadable frame time, and an
    // option that ends the list without its value.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--screen", "800"},
                                                                                     {"--screen", "0x10"},
                                                                                     {"--frame-time", "0"},
                                                                                     {"--frame-time", "fast"},
                                                                                     {"--data"},
                                                                                     {"--camera"}}) {
        SCOPED_TRACE(bad.front());
        std::vector<std::string> ignored;
        EXPECT_FALSE(AppOptions::parse(bad, options, ignored, error));
    }
}

// ---- the program -------------------------------------------------------------------------------

int runProgram(const std::string& arguments) {
    const std::string command = std::string("'") + FAUNIX_EXE + "' " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Runner, ProgramExitStatusFollowsTheScenario) {
    // The program hands the runner's status on as its own: 0 passed, 1 failed expectation, 2 for a
    // scenario file that is not there. An unknown option gives 2 as well.
    const fs::path fixtures = fs::path(FAUNIX_SOURCE_DIR) / "tests" / "fixtures" / "scenarios";
    EXPECT_EQ(runProgram("run '" + (fixtures / "passing.scn").string() + "' --frame-time 0.1"), 0);
    EXPECT_EQ(runProgram("run '" + (fixtures / "failing_expect.scn").string() + "'"), 1);
    EXPECT_EQ(runProgram("run '" + (fixtures / "missing.scn").string() + "'"), 2);
    EXPECT_EQ(runProgram("run x.scn --bogus"), 2);
    EXPECT_EQ(runProgram("--help"), 0);
}

// ---- expect log and opened, and taps on the immediate-mode interface --------------------------

// Logs two lines in one action, opens pages, and draws an immediate-mode button over the left half
// of the screen (the runner's taps on Canvas/Left reach it; on Canvas/Right nothing takes them).
class RunnerGuiProbe : public engine::Component {
    ENGINE_COMPONENT(RunnerGuiProbe)

public:
    // Both lines are in the log before the next command plays, so the expectations that follow
    // search a log that already holds them.
    void twoLines() {
        log().info("first");
        log().info("second");
    }
    void openPage(std::string url) { engine().application().openURL(std::move(url)); }
    // The button is declared anew on each call, with its area taken from the current screen size;
    // on a 1920x1080 screen it covers x 0 to 960 over the full height.
    void onGUI() override {
        const auto& app = engine().application();
        const engine::Rect leftHalf{0, 0, static_cast<float>(app.screenWidth) / 2,
                                    static_cast<float>(app.screenHeight)};
        if (engine().service<engine::Gui>().button(leftHalf)) log().info("gui tapped");
    }
};

ENGINE_ACTIONS(RunnerGuiProbe, twoLines, openPage)

void buildGuiExample(engine::Scene& scene) {
    scene.createObject("Probe").addComponent<RunnerGuiProbe>();
    engine::GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::RectTransform>();
    canvas.addComponent<engine::Canvas>();
    // Offsets count from the centre of the canvas, so at 1920 wide the boxes are centred on x 480
    // and 1440, one well inside the left half and one well outside it. Neither has a Button, so
    // nothing on the canvas itself answers a tap.
    for (const auto& [name, x] : {std::pair{"Left", -480.f}, std::pair{"Right", 480.f}}) {
        auto& rect = canvas.createChild(name).addComponent<engine::RectTransform>();
        rect.anchoredPosition = {x, 0};
        rect.gameObject().addComponent<engine::Image>();
    }
}

TEST(Runner, ExpectLogAndOpenedSearchOnFromTheirLastMatch) {
    const Played run = play(R"(call RunnerGuiProbe.twoLines
expect log "first"
expect log "second"
expect log "first"
call RunnerGuiProbe.openPage "https://faunix.example/a"
call RunnerGuiProbe.openPage "https://faunix.example/b"
expect opened https://faunix.example/a
expect opened https://faunix.example/b
expect opened https://faunix.example/a
)",
                            testOptions(), buildGuiExample);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.transcript.find("line 4: expect log failed"), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("line 9: expect opened failed"), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("actual:   (nothing opened)"), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("2 of 6 expectations failed"), std::string::npos) << run.transcript;
}

TEST(Runner, TapReachesTheImmediateModeInterfaceAsAFinger) {
    // The expect follows the tap with no frames command between them, so the tap itself must play
    // the frames it needs.
    const Played run = play("tap Canvas/Left\nexpect log \"gui tapped\"\n", testOptions(), buildGuiExample);
    EXPECT_EQ(run.status, 0) << run.transcript << run.errors;
    // Pressed in one frame, lifted in the next.
    EXPECT_NE(run.transcript.find("[0.300] gui tapped"), std::string::npos) << run.transcript;

    const Played missed = play("tap Canvas/Right\n", testOptions(), buildGuiExample);
    // A tap that nothing takes is a scenario error with status 2, not a failed expectation.
    EXPECT_EQ(missed.status, 2);
    EXPECT_EQ(missed.errors, "line 1: nothing at or above 'Canvas/Right' takes a tap\n");
}

}  // namespace
}  // namespace faunix
