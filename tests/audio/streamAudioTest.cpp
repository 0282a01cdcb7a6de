// streamAudio: the read-out control against the loopback maker services this test starts.

#include "audio/streamAudio.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "content/VoiceOverScene.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/io/Prefs.h"
#include "platform/ui/Gui.h"
#include "platform/ui/RtlShaper.h"

namespace faunix {
namespace {

using testing::TempFolder;

// Library models: Lion (a root source and one on its first child), Rock (no source on its root:
// its child's source is left alone), Bird (a root source and no child).
struct ReadOutScene {
    // The lambda sets one field of EngineSettings in place and leaves the others at their
    // defaults.
    engine::Engine e{[] {
        engine::EngineSettings s;
        s.webSettleWait = 2.0;
        return s;
    }()};
    TempFolder storage{"readout"};
    // Members are destroyed in reverse order, so the services go before the folder they serve, and
    // the engine outlives both.
    MakerServices services;
    // This pointer and those below only observe: the objects belong to the engine's scene and must
    // not be deleted here.
    engine::GameObject* readOut = nullptr;
    streamAudio* control = nullptr;
    engine::AudioSource* lion = nullptr;
    engine::AudioSource* lionInner = nullptr;
    engine::AudioSource* rockInner = nullptr;
    engine::AudioSource* bird = nullptr;

    // An empty language stores no preference, which gives the English caption. Without the hub the
    // three models still exist, but no MainDataAnimal lists them for the control.
    explicit ReadOutScene(bool withHub = true, const std::string& language = "") {
        e.service<engine::Resources>().setRoot(App::defaultAssetsFolder() / "Resources");
        if (!language.empty()) e.prefs().setString("Language", language);
        // The tests count on the half second: the loaded clip must report a length of 0.5, and
        // runFor(0.6) must run past its end.
        testing::writeFile(storage.path / MakerServices::readOutFile,
                           engine::AudioClip::tone("speech", 0.5f, 300, 8000)->encodeWav16());
        // Twelve bytes of plain text under a .wav name: the service can deliver them, so the "not
        // a WAV" case gets past the download and fails only on the content.
        testing::writeFile(storage.path / "notes.wav", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'a', 'v', 'e', 's', '!'});
        EXPECT_FALSE(services.start(storage.path).empty());
        // The address is static and outlives a scene. It is set again here because some failure
        // cases replace it with an empty or unreachable one.
        streamAudio::url = services.readOutAddress();
        // The expected rectangles and the tap position are worked out for this size, so a change
        // here means recomputing them.
        e.application().screenWidth = 1920;
        e.application().screenHeight = 1080;
        engine::Engine::BuildScope build(e);
        engine::Scene& scene = e.activeScene();
        engine::GameObject& holder = scene.createObject("AnimalHolder");
        engine::GameObject& lionModel = holder.createChild("Lion");
        lion = &lionModel.addComponent<engine::AudioSource>();
        lionInner = &lionModel.createChild("Mouth").addComponent<engine::AudioSource>();
        engine::GameObject& rockModel = holder.createChild("Rock");
        rockInner = &rockModel.createChild("Pebble").addComponent<engine::AudioSource>();
        // 0.7 is neither full volume nor the ducked 0.1, so a control that wrongly wrote either
        // value to this child would be caught.
        rockInner->volume = 0.7f;
        engine::GameObject& birdModel = holder.createChild("Bird");
        bird = &birdModel.addComponent<engine::AudioSource>();
        if (withHub) {
            auto& hub = scene.createObject("Data").addComponent<MainDataAnimal>();
            // Ducking works from the Animals3D list alone, so the component can stay disabled.
            hub.setEnabled(false);
            // Rock comes first on purpose: a model without a root source must be passed over
            // without ending the walk, or Lion and Bird would keep their volume.
            hub.Animals3D = {rockModel, lionModel, birdModel};
        }
        readOut = &scene.createObject("ReadOut");
        // Kept inactive until open(), so that a test can still change the address or the service's
        // answer before the control makes its check.
        readOut->setActive(false);
        readOut->addComponent<engine::AudioSource>();
        control = &readOut->addComponent<streamAudio>();
        // The order matters: index 0 is drawn while the recording plays, index 1 while it is
        // silent.
        control->soundTex = {std::make_shared<engine::Texture>(4, 4, "playing"),
                             std::make_shared<engine::Texture>(4, 4, "idle")};
        control->GS.fontSize = 30;
        control->GS.color = engine::Color::black();
    }

    // Opens the control and waits for its check to end.
    void open() {
        // The loop relies on activation raising checkrunning at once. The limit of 300 frames
        // turns a check that never ends into a failed expectation instead of a hang, and the extra
        // step draws one frame with the result known.
        readOut->setActive(true);
        for (int i = 0; i < 300 && streamAudio::checkrunning; ++i) e.step();
        e.step();
    }
    // Touch y runs upwards while the drawn rectangles run downwards, hence 1080 - 800. The point
    // (1700, 800) lies inside the button, which spans x 1574.4 to 1898.4 and y 734.4 to 874.8.
    // Press and release each get a frame of their own.
    void tapControl() {
        e.input().touchBegin(0, {1700, 1080 - 800});
        e.step();
        e.input().touchEnd(0, {1700, 1080 - 800});
        e.step();
    }
    const std::vector<engine::GuiDraw>& draws() { return e.service<engine::Gui>().draws(); }
    engine::AudioSource& recording() { return *readOut->getComponent<engine::AudioSource>(); }
    // The order is Lion, Lion's child, Rock's child, Bird; fullVolume and ducked below must follow
    // it.
    std::vector<float> volumes() const { return {lion->volume, lionInner->volume, rockInner->volume, bird->volume}; }
};

const std::vector<float> fullVolume{1, 1, 0.7f, 1};
// Compared exactly, so the control has to assign 0.1 itself and not ease towards it. Rock's child
// keeps its 0.7.
const std::vector<float> ducked{0.1f, 0.1f, 0.7f, 0.1f};

TEST(streamAudioTest, DrawsThePictureLabelAndButtonAtTheRightEdge) {
    ReadOutScene s;
    s.open();
    ASSERT_TRUE(streamAudio::soundexist);
    ASSERT_NE(s.recording().clip, nullptr);
    EXPECT_FLOAT_EQ(s.recording().clip->length(), 0.5f);
    const std::vector<engine::GuiDraw>& draws = s.draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].kind, engine::GuiDraw::Kind::Texture);
    // Placed from the right edge in shares of the height: 0.22 * 1080 = 237.6, so x is 1920 -
    // 237.6 = 1682.4. A wider screen moves the picture but does not stretch it.
    EXPECT_EQ(draws[0].rect, (engine::Rect{1920 - 0.22f * 1080, 0.68f * 1080, 0.09f * 1080, 0.09f * 1080}));
    EXPECT_EQ(draws[0].texture->name(), "idle");
    EXPECT_EQ(draws[1].kind, engine::GuiDraw::Kind::Label);
    EXPECT_FLOAT_EQ(draws[1].rect.x, 1574.4f);
    EXPECT_FLOAT_EQ(draws[1].rect.y, 777.6f);
    // The tag is 0.013 of the screen width: 1920 * 0.013 = 24.96.
    EXPECT_EQ(draws[1].text, "<size=24.96>Read Out</size>");
    ASSERT_TRUE(draws[1].style.has_value());
    EXPECT_EQ(*draws[1].style, s.control->GS);
    EXPECT_EQ(draws[2].kind, engine::GuiDraw::Kind::Button);
    // The button starts at the label's x and the picture's y and is large enough to cover the
    // whole picture, so a tap on the picture counts too.
    EXPECT_EQ(draws[2].rect, (engine::Rect{1574.4f, 734.4f, 0.3f * 1080, 0.13f * 1080}));
    for (const engine::GuiDraw& draw : draws) EXPECT_EQ(draw.depth, -2);

    // The size tag follows the width, written the same whatever the locale.
    for (const auto& [width, tag] : std::vector<std::pair<int, std::string>>{
             {1920, "24.96"}, {1280, "16.64"}, {2560, "33.28"}, {1000, "13"}, {2340, "30.42"}})
        EXPECT_EQ(streamAudio::sizeTag(width), tag) << width;
}

TEST(streamAudioTest, TheCaptionIsInTheStoredLanguage) {
    // The expected Arabic text has to be shaped before the first scene exists, so this engine is
    // there only to lend its shaper.
    engine::Engine shaping;
    const std::pair<const char*, std::string> cases[] = {
        {"english", "Read Out"},
        {"thai", "อ่านออกเสียง"},
        {"japanese", "読み上げ"},
        {"arabic", shaping.service<engine::RtlShaper>().convert("اقرأ بصوت عالٍ")},
    };
    for (const auto& [language, caption] : cases) {
        // A new scene for each language, because the preference has to be stored before the
        // control opens.
        ReadOutScene s(true, language);
        s.open();
        ASSERT_EQ(s.draws().size(), 3u) << language;
        EXPECT_EQ(s.draws()[1].text, "<size=24.96>" + caption + "</size>") << language;
    }
}

TEST(streamAudioTest, TapsPlayAndStopWhileTheModelsDuckAndComeBack) {
    ReadOutScene s;
    s.open();
    s.tapControl();
    EXPECT_TRUE(s.recording().isPlaying());
    EXPECT_FALSE(s.recording().loop);
    // The tap itself ducks the models; no further frame is needed before the volumes are read.
    EXPECT_EQ(s.volumes(), ducked);
    s.e.step();  // the picture of a frame is drawn before its tap is taken
    EXPECT_EQ(s.draws()[0].texture->name(), "playing");
    s.tapControl();
    EXPECT_FALSE(s.recording().isPlaying());
    EXPECT_EQ(s.volumes(), fullVolume);

    // Played to its end, the recording gives the models their volume back by itself.
    s.tapControl();
    EXPECT_EQ(s.volumes(), ducked);
    // 0.6 s outlasts the 0.5 s clip, so the end comes without a tap.
    s.e.runFor(0.6);
    EXPECT_FALSE(s.recording().isPlaying());
    EXPECT_EQ(s.volumes(), fullVolume);

    // Closed while playing: stopped, and the models are back at full volume at once.
    s.tapControl();
    EXPECT_EQ(s.volumes(), ducked);
    // No step follows: deactivation alone must stop the clip and restore the volumes, since an
    // inactive control gets no later frame to do it in.
    s.readOut->setActive(false);
    EXPECT_EQ(s.volumes(), fullVolume);
    EXPECT_FALSE(s.recording().isPlaying());
}

TEST(streamAudioTest, WithoutAHubOrARootSourceNothingIsTouched) {
    ReadOutScene s(false);
    s.open();
    // Called directly as well as through the tap, so the missing hub is met on both ways in.
    s.control->changeVolume(0.3f);
    s.tapControl();
    EXPECT_TRUE(s.recording().isPlaying());
    EXPECT_EQ(s.volumes(), fullVolume);
    // Running past the end of the clip also takes the restoring path without a hub, and neither
    // path may log an error.
    s.e.runFor(0.6);
    EXPECT_EQ(s.e.log().count(engine::LogLevel::Error), 0u);
}

TEST(streamAudioTest, EveryFailureShowsNoControlAndSaysWhy) {
    struct Case {
        const char* name;
        // Runs after the scene is built and before open(), so it can override the address or the
        // answer the constructor prepared.
        std::function<void(ReadOutScene&)> set;
        // Only a part of the message has to match, which leaves the rest of the wording free.
        const char* logged;
    };
    const auto answer = [](int status, const std::string& body) {
        // Status and body are captured by value because the returned function is called long after
        // this lambda has ended.
        return [status, body](ReadOutScene& s) { s.services.setReadOutAnswer(status, body); };
    };
    // Ordered roughly by how far the check gets: the address, the status, the answer's text, the
    // link, then the download. The padded answer carries 1100000 filler characters, above the cap
    // of 1048576 bytes, so its well-formed link must not be used.
    const Case cases[] = {
        {"no service set", [](ReadOutScene&) { streamAudio::url = ""; }, "no read-out service is set"},
        {"service unreachable", [](ReadOutScene&) { streamAudio::url = "http://127.0.0.1:9/read-out"; }, "answered"},
        {"error status", answer(500, R"({"link": "x"})"), "answered HTTP"},
        {"no recording", answer(200, "File not exist"), "File not exist"},
        {"not JSON", answer(200, "<html>busy</html>"), "holds no link"},
        {"no link", answer(200, R"({"url": "http://127.0.0.1:9/a.wav"})"), "holds no link"},
        {"empty link", answer(200, R"({"link": ""})"), "holds no link"},
        {"local file", answer(200, R"({"link": "file:///etc/hostname"})"), "is not an http or https address"},
        {"package file", answer(200, R"({"link": "jar:file:///app.apk!/assets/a.wav"})"), "is not an http or https"},
        {"an answer over the answer cap",
         answer(200, R"({"link": "http://127.0.0.1:9/a.wav", "pad": ")" + std::string(1100000, 'x') + R"("})"),
         "larger than 1048576 bytes"},
        {"missing recording",
         [](ReadOutScene& s) {
             // The address is put together when the case runs, because it comes from that scene's
             // own services. No gone.wav was written to the folder.
             s.services.setReadOutAnswer(200, R"({"link": ")" + s.services.storageBase() + R"(/gone.wav"})");
         },
         "answered HTTP"},
        {"not a WAV",
         [](ReadOutScene& s) {
             s.services.setReadOutAnswer(200, R"({"link": ")" + s.services.storageBase() + R"(/notes.wav"})");
         },
         "is not a WAV file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadOutScene s;
        c.set(s);
        s.open();
        EXPECT_FALSE(streamAudio::soundexist);
        EXPECT_FALSE(streamAudio::checkrunning);
        EXPECT_EQ(s.recording().clip, nullptr);
        EXPECT_TRUE(s.draws().empty());
        EXPECT_TRUE(s.e.log().containsPart(c.logged));
        // The tap lands where the button would be; with no control shown it must neither play nor
        // duck.
        s.tapControl();
        EXPECT_EQ(s.volumes(), fullVolume);
    }
}

}  // namespace
}  // namespace faunix
