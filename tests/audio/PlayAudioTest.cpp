/*
 * Checks how an animal's title and description are read aloud, on a small scene put together by
 * hand instead of the app's content. The reading fixture creates the hub, the model, the clip
 * sets, the voice module and the reader, and links them to each other. A reading test calls
 * build(), usually fillSets(), then ready(), and starts with PlayAudioAction(). From there
 * simulated time in steps of 0.01 s carries it through picking the clips, title, description and
 * end, and the checks are placed between these moments. Smaller tests at the end cover the
 * countdown format, the clip sets and the plain clip player.
 */
#include "audio/PlayAudio.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/DataVo.h"
#include "audio/playSound.h"
#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/io/Prefs.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace fs = std::filesystem;
using namespace faunix;

namespace {

// The library view of one animal: the catalogue hub, the animal's model with its own sounds, the
// voice-over module with its voice source, sets, series buttons and covers, and the countdown label.
class ReadingTest : public ::testing::Test {
protected:
    // The folder name holds the test's name and the process id, so tests running side by side do
    // not share files. Whatever an earlier run left under that name is removed first.
    void SetUp() override {
        folder = fs::temp_directory_path() /
            ("faunix-reading-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        restart();
    }
    // A fresh engine (for each case of a table).
    void restart() {
        // The list is emptied because its pointers lead into the engine about to be replaced. The
        // other raw pointers are stale too until build() sets them, so build() has to follow a
        // restart.
        animalSounds.clear();
        e = std::make_unique<engine::Engine>();
        // Fixed steps of 0.01 s make the timing repeatable. The waits in the tests count on this
        // resolution.
        e->setFrameTime(0.01);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A tone written as a WAV file and read back, so the lengths are those of real clips.
    std::shared_ptr<engine::AudioClip> wav(const std::string& name, float seconds, int rate = 22050) {
        // The file name becomes important later: the tests recognise a clip by its name, so the
        // clip read back is expected to be called like the file without its extension.
        const fs::path file = folder / (name + ".wav");
        std::string error;
        EXPECT_TRUE(engine::AudioClip::tone(name, seconds, 440, rate)->saveWav(file, &error)) << error;
        auto clip = engine::AudioClip::loadFile(file, &error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }

    engine::GameObject& seriesButton(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& button = parent.createChild(name);
        button.addComponent<engine::Button>();
        // The order of creation fixes the child indexes: 0 is the playing look, 1 the idle look
        // and 2 the glow. looks() relies on these positions.
        for (const char* look : {"playing", "idle", "glow"}) button.createChild(look);
        return button;
    }

    void build(const std::string& language = "english", const std::string& animal = "Whale") {
        // The scope spans the whole function, so the links at its end are set before ready() runs
        // the first frame.
        engine::Engine::BuildScope scope(*e);
        engine::Scene& scene = e->activeScene();

        engine::GameObject& data = scene.createObject("Data");
        catalogue = &data.addComponent<MainDataAnimal>();
        catalogue->setEnabled(false);  // its start would load the description resources
        model = &scene.createObject(animal);
        // Two sources on one model show that all of its own sounds are handled, not just the
        // first. They loop because a one-second clip would otherwise end by itself, and the checks
        // for silence would prove nothing.
        for (int i = 0; i < 2; ++i) {
            auto& sound = model->addComponent<engine::AudioSource>();
            sound.clip =
                engine::AudioClip::tone(animal + "_fx" + std::to_string(i), 1.0f, static_cast<float>(300 + 100 * i));
            sound.loop = true;
            animalSounds.push_back(&sound);
        }
        // A source on a child of the model, kept out of animalSounds because a reading is expected
        // to leave it alone.
        childSound = &model->createChild("Tail").addComponent<engine::AudioSource>();
        childSound->clip = engine::AudioClip::tone("tail", 1.0f, 200);
        catalogue->Animals3D = {*model};
        catalogue->language = language;
        catalogue->animalSelected = animal;
        catalogue->viewData = true;

        engine::GameObject& vo = scene.createObject("VoiceOver");
        voice = &vo.addComponent<engine::AudioSource>();
        sets = &vo.addComponent<DataVo>();
        module = &vo.addComponent<voiceover_Module_Script>();
        reader = &vo.addComponent<PlayAudio>();
        engine::GameObject& buttons = scene.createObject("BtnActive");
        preschool = &seriesButton(buttons, "PRE-SCHOOL");
        thirdGrade = &seriesButton(buttons, "3rdGrade");
        covers = &scene.createObject("BtnOf");
        for (const char* cover : {"PreSchoolCover", "ThirdGradeCover", "KoreanCover"}) covers->createChild(cover);
        label = &scene.createObject("Countdown").addComponent<engine::Text>();

        module->dataVo = *sets;
        module->AS = *voice;
        module->BtnActive = buttons;
        module->BtnOf = *covers;
        module->BtnboardStory = {*preschool->getComponent<engine::Button>(),
                                 *thirdGrade->getComponent<engine::Button>()};
        module->MD = *catalogue;
        reader->txtLoader = *label;
        catalogue->_vMc = *module;
    }

    // The first frame, with the animal's own sounds playing as they do when its model is shown.
    void ready() {
        // The first frame runs before the sounds are started, so that the components have begun
        // their work by the time a test calls the reader.
        e->step();
        for (auto* sound : animalSounds) sound->play();
    }

    // Both sets with the same layout: entry 0 another animal, entry 1 this one.
    void fillSets(const std::string& animal, std::shared_ptr<engine::AudioClip> title3,
                  std::shared_ptr<engine::AudioClip> desc3, std::shared_ptr<engine::AudioClip> titlePre,
                  std::shared_ptr<engine::AudioClip> descPre) {
        // Entry 0 holds another animal with clips of its own, so code that took the first entry
        // instead of searching by name would play the wrong clip. Both sets keep the animal at
        // index 1, because the reader uses one position for both.
        sets->InsertData_ThrdGrade(2);
        sets->InsertData_PreeSchl(2);
        (*sets->thrdGrade)[0] = {"Ant", wav("ant_title", 0.5f), wav("ant_desc", 0.5f)};
        (*sets->preeSchl)[0] = {"Ant", wav("ant_title_pre", 0.5f), wav("ant_desc_pre", 0.5f)};
        (*sets->thrdGrade)[1] = {animal, std::move(title3), std::move(desc3)};
        (*sets->preeSchl)[1] = {animal, std::move(titlePre), std::move(descPre)};
    }

    bool looks(const engine::GameObject& button, bool c0, bool c1, bool c2) const {
        return button.child(0).activeSelf() == c0 && button.child(1).activeSelf() == c1 &&
            button.child(2).activeSelf() == c2;
    }
    // A button that is playing shows children 0 and 2, an idle one just child 1. The two looks
    // therefore differ in each child.
    bool playingLook(const engine::GameObject& b) const { return looks(b, true, false, true); }
    bool idleLook(const engine::GameObject& b) const { return looks(b, false, true, false); }

    // Quiet means stopped and muted as well, so a source that something starts again would still
    // not be heard.
    void expectAnimalQuiet() const {
        for (auto* sound : animalSounds) {
            EXPECT_FALSE(sound->isPlaying());
            EXPECT_TRUE(sound->mute);
        }
    }
    void expectAnimalHeard() const {
        for (auto* sound : animalSounds) {
            EXPECT_TRUE(sound->isPlaying());
            EXPECT_FALSE(sound->mute);
        }
    }
    // Gives an empty name when the source has no clip, so the callers can compare without checking
    // for null.
    std::string voiceClip() const { return voice->clip ? voice->clip->name() : ""; }

    fs::path folder;
    std::unique_ptr<engine::Engine> e;
    // These pointers are owned by the scene inside the engine. They hold from one build() to the
    // next restart() and are not to be used in between.
    MainDataAnimal* catalogue = nullptr;
    engine::GameObject* model = nullptr;
    std::vector<engine::AudioSource*> animalSounds;
    engine::AudioSource* childSound = nullptr;
    engine::AudioSource* voice = nullptr;
    DataVo* sets = nullptr;
    voiceover_Module_Script* module = nullptr;
    PlayAudio* reader = nullptr;
    engine::GameObject* preschool = nullptr;
    engine::GameObject* thirdGrade = nullptr;
    engine::GameObject* covers = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(ReadingTest, AReadingMutesTheAnimalCountsDownAndGivesTheSoundsBack) {
    build();
    fillSets("Whale", wav("whale_title", 2.0f), wav("whale_desc", 5.0f), wav("whale_title_pre", 1.0f),
             wav("whale_desc_pre", 1.0f));
    ready();
    ASSERT_EQ(PlayAudio::mPlayAudio.get(), reader);
    ASSERT_EQ(voiceover_Module_Script::Instance.get(), module);
    // This clip does not loop and lasts one second, so the check on it comes right after the
    // reading starts, before any time passes.
    childSound->play();

    reader->PlayAudioAction(1);
    EXPECT_TRUE(e->log().contains("masuk"));
    EXPECT_EQ(e->prefs().getInt("labeled", -5), 1);
    EXPECT_EQ(module->Variation, 1);
    EXPECT_TRUE(module->isPlay);
    EXPECT_TRUE(playingLook(*thirdGrade));
    EXPECT_TRUE(idleLook(*preschool));
    expectAnimalQuiet();
    EXPECT_TRUE(childSound->isPlaying());  // sounds on the model's children are not the animal's own
    EXPECT_FALSE(childSound->mute);

    e->runFor(0.15);  // the clips are picked at 0.1 s: lengths of the WAV files + 3.3 s
    // The total is 2.0 for the title, 5.0 for the description and the fixed 3.3, which makes 10.3.
    // It is already set here although the countdown has not begun.
    EXPECT_NEAR(PlayAudio::timeleft, 10.3f, 1e-4f);
    EXPECT_FALSE(reader->storyread);

    e->runFor(0.1);  // the title starts at 0.2 s, and with it the countdown
    EXPECT_TRUE(reader->storyread);
    EXPECT_EQ(voiceClip(), "whale_title");
    EXPECT_TRUE(voice->isPlaying());
    // About 0.05 s of the 10.3 s have passed, and the label cuts off the fraction of the 10.25 s
    // left.
    EXPECT_EQ(label->text, "00:10");
    expectAnimalQuiet();

    e->runFor(2.2);  // 2.45 s: 0.2 s after the two-second title, the description
    EXPECT_EQ(voiceClip(), "whale_desc");
    EXPECT_TRUE(voice->isPlaying());
    // The countdown began at 0.2 s, so at 2.45 s it has run for 2.25 s. The remaining 8.05 s are
    // shown as 8.
    EXPECT_EQ(label->text, "00:08");

    e->runFor(7.9);  // 10.3 s: 0.2 s left on the countdown, the description ended 3 s ago
    EXPECT_TRUE(reader->storyread);
    EXPECT_EQ(label->text, "00:00");
    expectAnimalQuiet();

    e->runFor(0.3);  // past 10.5 s: the reading is over
    EXPECT_FALSE(reader->storyread);
    EXPECT_EQ(PlayAudio::timeleft, 0.0f);
    EXPECT_EQ(label->text, "");
    // The end of a reading also takes the clip off the source, unlike StopAllAction(), which is
    // checked in a later test.
    EXPECT_FALSE(voice->clip);
    EXPECT_FALSE(module->isPlay);
    EXPECT_TRUE(idleLook(*thirdGrade));
    EXPECT_TRUE(idleLook(*preschool));
    expectAnimalHeard();
}

TEST_F(ReadingTest, PreSchoolTakesItsClipsFromTheSamePositionAsTheThirdGradeMatch) {
    build();
    fillSets("Whale", wav("whale_title", 2.0f), wav("whale_desc", 5.0f), wav("whale_title_pre", 1.0f),
             wav("whale_desc_pre", 1.5f, 8000));
    ready();
    reader->PlayAudioAction(0);
    EXPECT_EQ(e->prefs().getInt("labeled", -5), 0);
    EXPECT_EQ(module->Variation, 0);
    EXPECT_TRUE(playingLook(*preschool));
    EXPECT_TRUE(idleLook(*thirdGrade));

    e->runFor(0.25);
    // The two lengths and the 3.3 s give 5.8 s, less the 0.05 s run since the title started at 0.2
    // s. The tolerance of 0.03 allows for a few frames of 0.01 s.
    EXPECT_NEAR(PlayAudio::timeleft, 1.0f + 1.5f + 3.3f - 0.05f, 0.03f);
    EXPECT_EQ(voiceClip(), "whale_title_pre");
    // This leads to 1.45 s. The title started at 0.2 s and lasts 1.0 s, and the description
    // follows 0.2 s after it, at 1.4 s.
    e->runFor(1.2);
    EXPECT_EQ(voiceClip(), "whale_desc_pre");
}

TEST_F(ReadingTest, NothingIsReadWhenTheClipsCannotBeFound) {
    struct Case {
        const char* what;
        int grade;
        bool thirdGradeHasWhale;
        bool preSchoolLoaded;
        bool titleMissing;
    };
    // In each case one part that a reading needs is taken away. The first shows that a pre-school
    // entry is not found unless the third-grade set has the same name at that position.
    const Case cases[] = {
        {"pre-school entry only: names are matched in the 3rdGrade set", 0, false, true, false},
        {"pre-school set not loaded", 0, true, false, false},
        {"the entry has no title clip", 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        build();
        // In the first case both entries are filed as "Seal", and the line after this gives the
        // name "Whale" back to the pre-school one alone.
        fillSets(c.thirdGradeHasWhale ? "Whale" : "Seal", c.titleMissing ? nullptr : wav("t", 1.0f), wav("d", 1.0f),
                 wav("tp", 1.0f), wav("dp", 1.0f));
        if (!c.thirdGradeHasWhale) (*sets->preeSchl)[1].Name = "Whale";
        if (!c.preSchoolLoaded) sets->preeSchl.reset();
        ready();

        reader->PlayAudioAction(c.grade);
        // Two seconds are well past the 0.2 s at which a title would have started, so silence now
        // means that the reading was given up and not just late.
        e->runFor(2.0);
        EXPECT_FALSE(reader->storyread);
        EXPECT_EQ(PlayAudio::timeleft, 0.0f);
        EXPECT_FALSE(voice->isPlaying());
        EXPECT_EQ(label->text, "");
        expectAnimalQuiet();  // they stay stopped until the next stop
        // Missing clips are a normal situation and must not be logged as errors.
        EXPECT_EQ(e->log().count(engine::LogLevel::Error), 0u);

        // Nothing else gives the sounds back in these cases: they stay stopped and muted until
        // this call.
        reader->DelayStop();
        expectAnimalHeard();
    }
}

TEST_F(ReadingTest, WhaleInKoreanAndOrcaInTurkishAreNeverRead) {
    struct Case {
        const char* language;
        const char* animal;
        int grade;
        bool read;
    };
    // The last two rows swap the animals between the languages and are read, which shows that the
    // exception belongs to the pair and not to the language or the animal alone.
    const Case cases[] = {
        {"korean", "Whale", 1, false}, {"korean", "Whale", 0, false}, {"turkish", "Orca", 1, false},
        {"turkish", "Orca", 0, false}, {"turkish", "Whale", 1, true}, {"korean", "Orca", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.animal + " " + std::to_string(c.grade));
        restart();
        build(c.language, c.animal);
        fillSets(c.animal, wav("t", 1.0f), wav("d", 1.0f), wav("tp", 1.0f), wav("dp", 1.0f));
        ready();

        reader->PlayAudioAction(c.grade);
        // The animal is silenced at once in each case, whether or not a reading follows.
        expectAnimalQuiet();
        EXPECT_TRUE(module->isPlay);
        if (!c.read && c.grade == 1) {
            // The 3rdGrade button only quiets the animal: its looks stay as they were.
            EXPECT_TRUE(e->log().contains(c.animal));
            EXPECT_TRUE(idleLook(*thirdGrade));
            EXPECT_TRUE(idleLook(*preschool));
        }
        e->runFor(1.0);
        EXPECT_EQ(reader->storyread, c.read);
        EXPECT_EQ(voice->isPlaying(), c.read);
        if (!c.read) {
            EXPECT_EQ(PlayAudio::timeleft, 0.0f);
            expectAnimalQuiet();
        }
    }
}

TEST_F(ReadingTest, WithoutASeriesOrWithoutTheThirdGradeSetTheAnimalSimplyPlays) {
    build();
    fillSets("Whale", wav("t", 1.0f), wav("d", 1.0f), wav("tp", 1.0f), wav("dp", 1.0f));
    ready();
    for (auto* sound : animalSounds) sound->stop();  // to see them start again

    // A series of -1 stands for none chosen. The call goes straight to the stop path, which starts
    // the sounds again and leaves nothing scheduled.
    reader->PlayAudioAction(-1);
    EXPECT_FALSE(e->log().contains("masuk"));
    EXPECT_TRUE(e->log().contains("stop"));
    EXPECT_FALSE(module->isPlay);
    expectAnimalHeard();
    EXPECT_FALSE(reader->isInvoking());

    // With the third-grade set gone, the reader first silences the animal as usual and gives the
    // sounds back by itself within the half second. A missing pre-school set, tested above, leaves
    // them silent.
    sets->thrdGrade.reset();
    reader->PlayAudioAction(1);
    expectAnimalQuiet();
    e->runFor(0.5);
    expectAnimalHeard();
    EXPECT_FALSE(reader->storyread);
    EXPECT_FALSE(voice->isPlaying());
}

TEST_F(ReadingTest, StoppingMidReadingGivesTheSoundsBackButAScheduledStepStillRuns) {
    build();
    // The title of 2.0 s puts the description at 0.2 + 2.0 + 0.2 = 2.4 s, which is after the stop
    // at 1.0 s and before the check at 2.5 s.
    fillSets("Whale", wav("whale_title", 2.0f), wav("whale_desc", 3.0f), wav("tp", 1.0f), wav("dp", 1.0f));
    ready();
    reader->PlayAudioAction(1);
    e->runFor(1.0);
    ASSERT_TRUE(reader->storyread);

    // The stop resets the state and clears the clip, but it does not cancel a step that is already
    // scheduled. Code that calls it must expect the description to start afterwards.
    reader->DelayStop();  // the library view closes
    EXPECT_FALSE(reader->storyread);
    EXPECT_EQ(PlayAudio::timeleft, 0.0f);
    EXPECT_FALSE(voice->clip);
    expectAnimalHeard();
    EXPECT_TRUE(idleLook(*thirdGrade));

    e->runFor(1.5);  // the description was already due at 2.4 s
    EXPECT_EQ(voiceClip(), "whale_desc");
    EXPECT_FALSE(reader->storyread);

    // The voice started by the late step needs this second call to fall silent.
    reader->StopAllAction();  // stops the voice but keeps its clip
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_EQ(voiceClip(), "whale_desc");
    expectAnimalHeard();
}

TEST_F(ReadingTest, SeriesButtonsAreIgnoredWhileDownloadingOrWithTheViewClosed) {
    build();
    ready();
    // The voice needs a clip so that play() really starts it. Without one, the check that the
    // button stopped it would hold in any case.
    voice->clip = wav("v", 1.0f);
    for (bool downloading : {true, false}) {
        module->downloading = downloading;
        // In the first round the view is open and a download runs, in the second there is no
        // download but the view is closed. Each guard thus has to refuse the button without help
        // from the other.
        catalogue->viewData = downloading;  // each guard on its own
        voice->play();
        module->btnActif(*thirdGrade);
        // Even a refused press stops the voice. What it must not do is store a series, mark a
        // reading as playing or silence the animal.
        EXPECT_FALSE(voice->isPlaying());
        EXPECT_FALSE(e->prefs().hasKey("labeled"));
        EXPECT_FALSE(module->isPlay);
        expectAnimalHeard();
    }
}

TEST_F(ReadingTest, CoversShowWhichSeriesHaveADescription) {
    struct Case {
        const char* language;
        bool thirdGradeDesc, preSchoolDesc, preSchoolLoaded;
        bool cover0, cover1, cover2;
    };
    // Cover 0 stands for a missing pre-school description or set, and cover 1 for a missing
    // third-grade one. Korean shows cover 2 instead of both, even with all the clips present.
    const Case cases[] = {
        {"english", true, true, true, false, false, false}, {"english", false, true, true, false, true, false},
        {"english", true, false, true, true, false, false}, {"english", true, true, false, true, false, false},
        {"korean", true, true, true, false, false, true},
    };
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(&c - cases));
        catalogue->language = c.language;
        // The starting state is the opposite of the expected one for each of the three covers, so
        // a cover that the check leaves untouched makes the test fail.
        covers->setActive(false);
        for (std::size_t i = 0; i < 3; ++i)
            covers->child(i).setActive(!(i == 0 ? c.cover0 : i == 1 ? c.cover1 : c.cover2));
        sets->InsertData_ThrdGrade(1);
        sets->InsertData_PreeSchl(1);
        (*sets->thrdGrade)[0] = {"Whale", nullptr, c.thirdGradeDesc ? wav("d3", 0.1f) : nullptr};
        (*sets->preeSchl)[0] = {"Whale", nullptr, c.preSchoolDesc ? wav("dp", 0.1f) : nullptr};
        if (!c.preSchoolLoaded) sets->preeSchl.reset();

        module->AudioCheck("Whale");
        // activeSelf reads the cover's own switch, so the result does not depend on whether the
        // parent is shown. The parent is checked separately at the end.
        EXPECT_EQ(covers->child(0).activeSelf(), c.cover0);
        EXPECT_EQ(covers->child(1).activeSelf(), c.cover1);
        EXPECT_EQ(covers->child(2).activeSelf(), c.cover2);
        EXPECT_EQ(covers->activeSelf(), std::string(c.language) == "korean");
    }
}

TEST(CountdownFormat, ShowsMinutesAndSecondsOnly) {
    using std::chrono::milliseconds;
    // Hours are dropped and fractions cut off: 3605000 ms is one hour and five seconds and shows
    // as 00:05, and 599999 ms stays at 09:59 instead of rounding up to 10:00. A slightly negative
    // rest shows as zero.
    const struct {
        long long ms;
        const char* shown;
    } cases[] = {
        {10300, "00:10"}, {67000, "01:07"}, {75000, "01:15"},  {3605000, "00:05"}, {999, "00:00"},
        {0, "00:00"},     {-10, "00:00"},   {599999, "09:59"}, {7199000, "59:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlayAudio::formatCountdown(milliseconds(c.ms)), c.shown) << c.ms;
}

TEST(DataVoSets, InsertReplacesASetWithEmptyEntries) {
    engine::Engine e;
    DataVo* sets;
    {
        engine::Engine::BuildScope scope(e);
        sets = &e.activeScene().createObject("Sets").addComponent<DataVo>();
    }
    // A set that was never inserted is null, which is not the same as an inserted set with no
    // entries. The reader's tests depend on this difference.
    EXPECT_FALSE(sets->thrdGrade);
    EXPECT_FALSE(sets->preeSchl);
    sets->InsertData_ThrdGrade(3);
    (*sets->thrdGrade)[0].Name = "Ant";
    // Going from three entries to two replaces the whole set and does not just shorten it, so the
    // name written into entry 0 is gone.
    sets->InsertData_ThrdGrade(2);
    ASSERT_TRUE(sets->thrdGrade);
    ASSERT_EQ(sets->thrdGrade->size(), 2u);
    EXPECT_EQ((*sets->thrdGrade)[0].Name, "");
    EXPECT_FALSE((*sets->thrdGrade)[0].TitleName_ThrdGrade);
    sets->InsertData_PreeSchl(0);
    ASSERT_TRUE(sets->preeSchl);
    EXPECT_TRUE(sets->preeSchl->empty());
    // A negative size is refused with an exception, and the set inserted before remains in place.
    EXPECT_THROW(sets->InsertData_PreeSchl(-1), engine::IndexOutOfRange);
    EXPECT_TRUE(sets->preeSchl->empty());
}

TEST(PlaySoundClips, PlaysTheChosenClipAndRefusesAnIndexOutsideTheList) {
    engine::Engine e;
    playSound* player;
    engine::AudioSource* source;
    {
        engine::Engine::BuildScope scope(e);
        engine::GameObject& go = e.activeScene().createObject("Player");
        source = &go.addComponent<engine::AudioSource>();
        player = &go.addComponent<playSound>();
        player->AS = *source;
        player->AC = {engine::AudioClip::tone("moo", 0.5f, 220), engine::AudioClip::tone("baa", 0.5f, 330)};
    }
    e.step();
    player->playaudio(1);
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name(), "baa");
    EXPECT_TRUE(source->isPlaying());
    // 2 is the first index past a list of two, and -1 lies before its start. Both must throw.
    for (int bad : {2, -1}) EXPECT_THROW(player->playaudio(bad), engine::IndexOutOfRange);
    // The source still holds the clip chosen before, so a refused index changes nothing.
    EXPECT_EQ(source->clip->name(), "baa");
}

}  // namespace
