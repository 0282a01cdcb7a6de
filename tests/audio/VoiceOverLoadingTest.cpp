/*
 * Drives the voice-over module through a scripted scene and checks what it installs, stores, logs
 * and shows. A loading test typically steps the engine once so that the module starts, places
 * packs in the service's storage or in the sound folder, calls _LoadDataFile and settles before it
 * looks at the sets. Korean and Thai go through signed URLs and stored files, while English comes
 * from registered built-in packs and is complete when the call returns. Clip lengths serve as
 * fingerprints: packs get different durations, so one length tells which pack filled a slot. The
 * helpers damage a well-formed pack in one controlled way, and the last test checks the marker
 * groups on an engine of its own.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "audio/CheckSeries.h"
#include "content/ScriptedService.h"
#include "content/VoiceOverScene.h"
#include "localisation/languageData.h"
#include "platform/io/Crypto.h"

namespace faunix {
namespace {

using testing::PackEntry;
using testing::VoiceOverScene;
namespace fs = std::filesystem;

// A null clip gives -1, which no real clip length equals, so a missing clip shows up as a failed
// comparison and not as a crash.
float length(const std::shared_ptr<engine::AudioClip>& clip) { return clip ? clip->length() : -1.0f; }

// Serves both series of a language (title and description lengths of each) and loads them.
void loadServedLanguage(VoiceOverScene& s, const std::string& language, const PackEntry& third,
                        const PackEntry& preSchool) {
    // The language has to be set before _LoadDataFile, and both packs have to be served by then.
    // The call returns with the downloads still pending, so callers settle() before they read the
    // sets.
    s.md->language = language;
    s.servePack("vo_" + language + "_3rdgrade",
                VoiceOverScene::catalogueEntries(third.titleSeconds, third.descSeconds));
    s.servePack("vo_" + language + "_pre-school",
                VoiceOverScene::catalogueEntries(preSchool.titleSeconds, preSchool.descSeconds));
    s.module->_LoadDataFile();
}

// A well-formed pack whose clip number `clip` (in file order) has the four bytes of `marker` in its
// header overwritten: the bundle still opens, the clip no longer decodes.
std::vector<std::uint8_t> damagedClip(std::vector<std::uint8_t> pack, int clip, const std::string& marker) {
    // Counts the matches from zero. The increment sits behind the && and runs on a match alone:
    // with clip 2, the first two matches raise seen to 2 and the third is overwritten. The loop
    // bound leaves room for four bytes, so a longer marker could read past the end of the pack.
    int seen = 0;
    for (std::size_t at = 0; at + 4 <= pack.size(); ++at) {
        if (std::equal(marker.begin(), marker.end(), pack.begin() + static_cast<long>(at)) && seen++ == clip) {
            std::fill_n(pack.begin() + static_cast<long>(at), 4, 'X');
            return pack;
        }
    }
    // Reached when the pack has too few matches. The failure is recorded because an undamaged pack
    // would otherwise go on to test something else than the case says.
    ADD_FAILURE() << "no clip " << clip << " in the pack";
    return pack;
}

// The pack with the first `from` in its bytes overwritten by `to`, of the same length: the file
// keeps its size and opens, only what the text said changes.
std::vector<std::uint8_t> renamed(std::vector<std::uint8_t> pack, const std::string& from, const std::string& to) {
    const auto at = std::search(pack.begin(), pack.end(), from.begin(), from.end());
    // Equal lengths matter because the bundle's header states the manifest's size in bytes; a
    // longer or shorter text would break the framing and hide the effect of the changed key.
    if (at == pack.end() || from.size() != to.size()) {
        ADD_FAILURE() << "no " << from << " in the pack";
        return pack;
    }
    std::copy(to.begin(), to.end(), at);
    return pack;
}

// A bundle whose one prefab carries data nested `depth` levels deep.
std::vector<std::uint8_t> nestedManifest(const std::string& asset, std::size_t depth) {
    // The brackets balance, so depth 2 gives [[]] and the text stays valid JSON at whatever depth
    // is asked for. With dataSize 0 no clip bytes have to follow the manifest.
    const std::string manifest = R"({"name":")" + asset + R"(","dataSize":0,"assets":[{"name":")" + asset +
        R"(","type":"prefab","template":"languageData","data":)" + std::string(depth, '[') + std::string(depth, ']') +
        "}]}";
    // A bundle starts with the magic line, then the manifest's byte count in decimal and a
    // newline, then the manifest itself. The count is taken from the finished string, so it stays
    // right for any depth.
    const std::string file =
        std::string(engine::AssetBundle::magicLine) + std::to_string(manifest.size()) + "\n" + manifest;
    return {file.begin(), file.end()};
}

// Mobile platforms build on persistentDataPath and the others on dataPath, with an extra Data
// folder on OSX. The space in "my data" is there to show how often each result is escaped.
TEST(VoiceOverFolders, PerPlatform) {
    engine::Application app;
    app.persistentDataPath = "/p/my data";
    app.dataPath = "/d";
    struct Case {
        engine::Platform platform;
        const char* root;
        const char* thumb;
    };
    const Case cases[] = {
        {engine::Platform::Android, "/p/my%20data/Resources/", "file:///p/my%2520data/Resources/"},
        {engine::Platform::IPhonePlayer, "/p/my%20data/Resources/", "file:///p/my%2520data/Resources/"},
        {engine::Platform::OSXPlayer, "/d/Data/StreamingAssets/Resources/",
         "file:///d/Data/StreamingAssets/Resources/"},
        {engine::Platform::Other, "/d/StreamingAssets/Resources/", "file:///d/StreamingAssets/Resources/"},
    };
    for (const Case& c : cases) {
        app.platform = c.platform;
        const auto [root, thumb] = voiceover_Module_Script::voiceOverFolders(app);
        EXPECT_EQ(root, c.root) << engine::platformName(c.platform);
        EXPECT_EQ(thumb, c.thumb) << engine::platformName(c.platform);
    }
}

// The folder work happens in the module's start, during the first step, so each scene's old "vo"
// folder has to be in place before step() is called.
TEST(VoiceOverLoading, StartMakesTheRootAndRemovesOnlyAnEmptyOldFolder) {
    VoiceOverScene empty;
    const fs::path root = fs::path(empty.data.path) / "StreamingAssets" / "Resources";
    fs::create_directories(root / "vo");
    empty.e.step();
    EXPECT_EQ(empty.module->absolutePath, root.string() + "/");
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_FALSE(fs::exists(root / "vo"));

    VoiceOverScene full;
    const fs::path root2 = fs::path(full.data.path) / "StreamingAssets" / "Resources";
    // A single file makes the old folder non-empty, and that is enough to keep both the folder and
    // its content.
    testing::writeFile(root2 / "vo" / "keep", {1, 2, 3});
    full.e.step();
    EXPECT_TRUE(fs::exists(root2 / "vo" / "keep"));
}

TEST(VoiceOverLoading, KoreanDownloadsStoresAndInstallsBothSeries) {
    VoiceOverScene s;
    s.e.step();
    // The module reaches the badge through tempButton, so the button is handed over before the
    // load; the badge is its child 2, checked at the end.
    s.md->tempButton = *s.button;
    loadServedLanguage(s, "korean", {"", 0.3f, 0.6f}, {"", 0.4f, 0.8f});
    // Checked before settle(): the loader shows while the downloads are still running, and it has
    // to be hidden again once both packs are in.
    EXPECT_TRUE(s.loader->activeSelf());
    s.settle();

    EXPECT_EQ(s.services.signedUrlRequests(), 2);
    EXPECT_TRUE(fs::exists(s.soundFolder() / "vo_korean_3rdgrade"));
    EXPECT_TRUE(fs::exists(s.soundFolder() / "vo_korean_pre-school"));
    // The transfer goes to a ".download" file beside the pack. Its absence shows that nothing
    // half-finished stays behind after a successful save.
    EXPECT_FALSE(fs::exists(s.soundFolder() / "vo_korean_3rdgrade.download"));
    // The log line writes the path with backslashes on every platform, so the expected text is
    // converted in the same way before the comparison.
    EXPECT_TRUE(s.e.log().contains("Save Data to: " + [&] {
        std::string p = (s.soundFolder() / "vo_korean_3rdgrade").string();
        std::replace(p.begin(), p.end(), '/', '\\');
        return p;
    }()));
    // Both sets are optional and are read through * below, so the test stops here if either was
    // not installed.
    ASSERT_TRUE(s.sets->thrdGrade && s.sets->preeSchl);
    ASSERT_EQ(s.sets->thrdGrade->size(), 35u);
    EXPECT_EQ((*s.sets->thrdGrade)[22].Name, "Whale");
    EXPECT_FLOAT_EQ(length((*s.sets->thrdGrade)[22].Desc_ThrdGrade), 0.6f);
    EXPECT_FLOAT_EQ(length((*s.sets->preeSchl)[22].TitleName_PreeSchl), 0.4f);
    // The catalogue's title sources carry the "3rdGrade" titles; the PRE-SCHOOL pack leaves them.
    EXPECT_FLOAT_EQ(length(s.titles[0]->clip), 0.3f);
    // The two rows of title sources are filled alike, so this second row also holds the 0.3 second
    // title and not the 0.4 second one of the other series.
    EXPECT_FLOAT_EQ(length(s.titlesEdu[5]->clip), 0.3f);
    // Slot 34 gets entry 1's title first, then its own entry's.
    EXPECT_EQ(s.titles[34]->clip, (*s.sets->thrdGrade)[34].TitleName_ThrdGrade);
    EXPECT_EQ(s.e.prefs().getInt("labeled"), 1);
    EXPECT_EQ(s.module->Variation, 1);
    EXPECT_FALSE(s.module->downloading);
    EXPECT_FALSE(s.loader->activeSelf());
    EXPECT_FALSE(s.panel->activeSelf());
    EXPECT_FALSE(s.button->child(2).activeSelf());  // the badge goes once a pack is stored
}

// With two entries there is no entry 34 to overwrite the slot afterwards, so Bear's title, from
// entry 1, stays visible there. The full catalogue hides this step.
TEST(VoiceOverLoading, ADownloadedThirdGradePackAlsoPutsEntryOnesTitleOnSlot34) {
    VoiceOverScene s;
    s.e.step();
    // Limits the load to one series. With the default list the PRE-SCHOOL pack would be asked for
    // too, and as it is not served it would change the outcome.
    s.module->NameGradeContain = {"3rdGrade"};
    s.servePack("vo_korean_3rdgrade", {{"Ant", 0.1f, 0.2f}, {"Bear", 0.3f, 0.2f}});
    s.module->_LoadDataFile();
    s.settle();
    EXPECT_FLOAT_EQ(length(s.titles[34]->clip), 0.3f);
    EXPECT_FLOAT_EQ(length(s.titlesEdu[34]->clip), 0.3f);
    // Slot 2 has no entry in a two-entry pack and stays empty, which shows that entry 1's title
    // goes to slot 34 and does not fill every slot without an entry.
    EXPECT_EQ(s.titles[2]->clip, nullptr);
}

TEST(VoiceOverLoading, TheCardWithTheSeriesPrefixGetsTheDownloadedTitleNotTheBuiltInOne) {
    // Downloaded "3rdGrade": "markereduseries Whale" matches Whale after the prefix is removed.
    // (The PRE-SCHOOL pack is missing here, so only the 3rdGrade pack fills the cards.)
    VoiceOverScene korean;
    korean.e.step();
    korean.servePack("vo_korean_3rdgrade", VoiceOverScene::catalogueEntries(0.3f, 0.6f));
    korean.module->NameGradeContain = {"3rdGrade"};
    korean.module->_LoadDataFile();
    korean.settle();
    ASSERT_TRUE(korean.sets->thrdGrade);
    // Both cards are expected to share the very clip of entry 22, the prefixed one by way of the
    // shortened name and the plain one directly.
    EXPECT_EQ(korean.cardWhale->clip, (*korean.sets->thrdGrade)[22].TitleName_ThrdGrade);
    EXPECT_EQ(korean.cardWhalePlain->clip, (*korean.sets->thrdGrade)[22].TitleName_ThrdGrade);

    // Built-in English: names are compared whole, so the prefixed card gets nothing.
    VoiceOverScene english("english");
    // The prefab is built by a function when it is instantiated. It holds 35 entries to match the
    // catalogue, but just number 22 has a name and a title, so no other entry can supply the
    // card's clip.
    english.e.service<engine::Resources>().registerPrefab(
        "VO_english_3rdGrade",
        engine::Prefab{"VO_english_3rdGrade", [](engine::GameObject& root) {
                           std::vector<voData> entries(35);
                           entries[22] = {"Whale", engine::AudioClip::tone("w", 0.5f, 300), nullptr};
                           root.addComponent<languageData>().setVoData(std::move(entries));
                       }});
    english.module->NameGradeContain = {"3rdGrade"};
    english.e.step();
    // No settle() follows: built-in packs are installed within the call itself.
    english.module->_LoadDataFile();
    EXPECT_EQ(english.cardWhale->clip, nullptr);
    EXPECT_FLOAT_EQ(length(english.cardWhalePlain->clip), 0.5f);
}

TEST(VoiceOverLoading, EnglishUsesTheBuiltInPacksAndNeverTheService) {
    VoiceOverScene s("english");
    // The temporary folder stands for the application's built-in content. Its packs use the
    // capitalised series names, unlike the lower-case names asked of the service.
    testing::TempFolder built("builtin");
    testing::writeFile(built.path / "VO_english_PRE-SCHOOL",
                       testing::packBytes("VO_english_PRE-SCHOOL", VoiceOverScene::catalogueEntries(0.4f, 0.8f)));
    testing::writeFile(built.path / "VO_english_3rdGrade",
                       testing::packBytes("VO_english_3rdGrade", VoiceOverScene::catalogueEntries(0.3f, 0.6f)));
    // The return value is the number of packs registered, so 2 confirms that both files were
    // picked up before the load depends on them.
    EXPECT_EQ(registerBuiltInPacks(s.e, built.path), 2);
    s.e.step();
    // Starting from -1 makes the later 1 meaningful: it can then come from this load alone and not
    // from an earlier value.
    s.e.prefs().setInt("labeled", -1);

    s.module->_LoadDataFile();
    EXPECT_EQ(s.services.signedUrlRequests(), 0);
    ASSERT_TRUE(s.sets->thrdGrade && s.sets->preeSchl);
    // 0.8 seconds is the PRE-SCHOOL description, so this set kept its own clips even though the
    // shared title sources end up with the 3rdGrade ones.
    EXPECT_FLOAT_EQ(length((*s.sets->preeSchl)[3].Desc_PreeSchl), 0.8f);
    // Built-in PRE-SCHOOL fills the title sources too; the later 3rdGrade pack overwrites them.
    EXPECT_FLOAT_EQ(length(s.titles[3]->clip), 0.3f);
    EXPECT_EQ(s.titles[34]->clip, (*s.sets->thrdGrade)[34].TitleName_ThrdGrade);  // no slot-34 rule here
    EXPECT_TRUE(s.module->BtnOf->child(0).activeSelf());
    EXPECT_TRUE(s.module->BtnOf->child(1).activeSelf());
    EXPECT_EQ(s.e.prefs().getInt("labeled"), 1);
    EXPECT_EQ(s.module->Variation, 1);
    EXPECT_FALSE(s.loader->activeSelf());
    EXPECT_FALSE(s.panel->activeSelf());
}

TEST(VoiceOverLoading, KoreanWithTheServiceDownInstallsBothStoredPacks) {
    // The second argument leaves the service down, so no download can succeed and whatever is
    // installed has to come from the sound folder filled below.
    VoiceOverScene s("korean", false);
    s.e.step();
    s.storePack("vo_korean_3rdgrade", VoiceOverScene::catalogueEntries(0.3f, 0.6f));
    s.storePack("vo_korean_pre-school", VoiceOverScene::catalogueEntries(0.4f, 0.8f));
    s.module->_LoadDataFile();
    // Still needed although the packs are on disk: the module tries the service first and turns to
    // the stored files after that attempt fails.
    s.settle();
    ASSERT_TRUE(s.sets->thrdGrade && s.sets->preeSchl);
    EXPECT_FLOAT_EQ(length((*s.sets->thrdGrade)[10].TitleName_ThrdGrade), 0.3f);
    EXPECT_FLOAT_EQ(length((*s.sets->preeSchl)[10].Desc_PreeSchl), 0.8f);
    EXPECT_EQ(s.e.prefs().getInt("labeled"), 1);
}

// Installing the next language's packs lets go of the previous ones: a clip nothing plays is
// freed, one that plays on keeps its sound, and one still held but never played still decodes.
TEST(VoiceOverLoading, TheNextLanguagesPacksFreeThePreviousOnes) {
    VoiceOverScene s;
    s.e.step();
    loadServedLanguage(s, "korean", {"", 0.3f, 0.6f}, {"", 0.4f, 0.8f});
    s.settle();
    ASSERT_TRUE(s.sets->thrdGrade && s.sets->preeSchl);

    // Weak pointers watch the clips without keeping them alive; shared pointers here would make
    // every clip count as held. Descriptions of one series and titles of the other give 70 clips
    // to follow.
    std::vector<std::weak_ptr<engine::AudioClip>> korean;
    for (const ThrdGrade& entry : *s.sets->thrdGrade) korean.push_back(entry.Desc_ThrdGrade);
    for (const PreeSchl& entry : *s.sets->preeSchl) korean.push_back(entry.TitleName_PreeSchl);
    for (const auto& clip : korean) ASSERT_FALSE(clip.expired());
    // Decoding is put off until the samples are needed, so installing a pack of 70 clips does not
    // pay for all of them at once.
    EXPECT_FALSE((*s.sets->thrdGrade)[3].Desc_ThrdGrade->decoded());  // nothing decodes before it plays

    engine::AudioSource& voice = s.e.activeScene().createObject("Voice").addComponent<engine::AudioSource>();
    voice.clip = (*s.sets->thrdGrade)[3].Desc_ThrdGrade;
    // Without the loop the 0.6 second clip could run out while the next language loads, and
    // isPlaying() below would then fail for the wrong reason.
    voice.loop = true;
    voice.play();  // plays across the change
    // This copy is the sole strong reference the test keeps. The clip has never been played, so
    // its samples must still be obtainable after the pack it came from is replaced.
    const std::shared_ptr<engine::AudioClip> unplayed = (*s.sets->preeSchl)[5].TitleName_PreeSchl;
    s.titles[0]->play();  // a title the change replaces: it stops

    loadServedLanguage(s, "thai", {"", 0.2f, 0.5f}, {"", 0.25f, 0.7f});
    s.settle();
    ASSERT_TRUE(s.sets->thrdGrade && s.sets->preeSchl);
    EXPECT_FLOAT_EQ(length((*s.sets->thrdGrade)[3].Desc_ThrdGrade), 0.5f);

    // Counts the Korean clips still alive. Of the 70 watched, the voice source keeps description 3
    // and the local pointer keeps title 5; a third would mean that something still holds on to the
    // replaced sets.
    std::size_t held = 0;
    for (const auto& clip : korean) held += clip.expired() ? 0u : 1u;
    EXPECT_EQ(held, 2u);  // the playing one and the one this test holds
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_FLOAT_EQ(voice.clip->length(), 0.6f);
    // The samples run at 8000 a second, so 0.6 seconds make 4800 and the 0.4 second title below
    // makes 3200.
    ASSERT_EQ(voice.clip->samples().size(), static_cast<std::size_t>(0.6f * 8000));
    EXPECT_FALSE(s.titles[0]->isPlaying());
    ASSERT_EQ(unplayed->samples().size(), static_cast<std::size_t>(0.4f * 8000));
    // The right number of samples could also come from silence, so one value is compared with a
    // freshly made tone of the same length. The tolerance allows for rounding in the stored
    // format.
    EXPECT_NEAR(unplayed->samples()[1], engine::AudioClip::tone("x", 0.4f, 660, 8000)->samples()[1], 1e-4);
}

TEST(VoiceOverLoading, AMissingPackClearsBothSetsAndStoresMinusOne) {
    VoiceOverScene s;
    s.e.step();
    // "3rdGrade" is neither served nor stored; the sets of an earlier load go too.
    s.module->NameGradeContain = {"3rdGrade"};
    // Both sets and some title sources are filled first, because checks for empty would pass
    // trivially on a new scene. The PRE-SCHOOL set goes as well, although the load names 3rdGrade
    // alone.
    s.sets->InsertData_ThrdGrade(35);
    s.sets->InsertData_PreeSchl(35);
    for (auto* source : s.titles) source->clip = engine::AudioClip::tone("old", 0.1f, 200);
    s.titlesEdu[7]->clip = engine::AudioClip::tone("old", 0.1f, 200);
    s.module->_LoadDataFile();
    s.settle();
    EXPECT_FALSE(s.sets->thrdGrade.has_value());
    EXPECT_FALSE(s.sets->preeSchl.has_value());
    for (auto* source : s.titles) EXPECT_EQ(source->clip, nullptr);
    EXPECT_EQ(s.titlesEdu[7]->clip, nullptr);
    EXPECT_EQ(s.e.prefs().getInt("labeled"), -1);
    EXPECT_EQ(s.module->Variation, -1);
}

// Bodies of 10 bytes or fewer are failed transfers. A longer body is kept only when it is the pack:
// anything else (an error page, a cut-off file) leaves the stored copy, which is then installed.
TEST(VoiceOverLoading, ShortAndBrokenBodiesNeverReplaceTheStoredPack) {
    // Stored titles last 0.3 seconds and served ones 0.5, so the length of entry 0's title tells
    // which of the two packs was installed.
    const std::vector<PackEntry> stored = VoiceOverScene::catalogueEntries(0.3f, 0.6f);
    const std::vector<std::uint8_t> real =
        testing::packBytes("vo_korean_3rdgrade", VoiceOverScene::catalogueEntries(0.5f, 0.9f));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> body;
        bool replaces;
    };
    std::vector<std::uint8_t> cut(real.begin(), real.begin() + static_cast<long>(real.size() / 2));
    // The cases reach different stages of the check: the transfer's length, the bundle's framing,
    // its name, the keys of its list and the decoding of its clips. With a title and a description
    // per entry, clip 35 is the description of entry 17, so a check of the first clips would not
    // be enough.
    const Case cases[] = {
        {"a clip header overwritten", damagedClip(real, 0, "RIFF"), false},
        {"bytes overwritten in the middle of the file", damagedClip(real, 35, "fmt "), false},
        {"a manifest nested 50,000 levels deep", nestedManifest("vo_korean_3rdgrade", 50'000), false},
        {"the list's key renamed", renamed(real, "\"VoData\"", "\"VoDatb\""), false},
        {"an entry's title key renamed", renamed(real, "\"TitleName_AC\"", "\"TitleName_AD\""), false},
        {"an entry's description key renamed", renamed(real, "\"Desc_AC\"", "\"Desc_AD\""), false},
        {"an entry's name key renamed", renamed(real, "\"Name\"", "\"Nome\""), false},
        {"10 bytes", std::vector<std::uint8_t>(10, 'x'), false},
        {"11 bytes, not a pack", std::vector<std::uint8_t>(11, 'x'), false},
        {"an error page",
         std::vector<std::uint8_t>{'<', 'h', 't', 'm', 'l', '>', 'e', 'r', 'r', 'o', 'r', '<', '/', '>'}, false},
        {"a cut-off pack", cut, false},
        {"another bundle", testing::packBytes("vo_other", {{"Whale"}}), false},
        {"the whole pack", real, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoiceOverScene s;
        s.e.step();
        s.module->NameGradeContain = {"3rdGrade"};
        s.storePack("vo_korean_3rdgrade", stored);
        // Written to the folder the service hands out from, while storePack above filled the
        // module's sound folder. Both files have the same name, and the load has to choose between
        // them.
        testing::writeFile(s.storage.path / "vo_korean_3rdgrade", c.body);
        s.md->tempButton = *s.button;
        s.module->_LoadDataFile();
        s.settle();
        ASSERT_TRUE(s.sets->thrdGrade);
        ASSERT_FALSE(s.sets->thrdGrade->empty());  // a pack without its list would leave no titles
        EXPECT_FLOAT_EQ(length((*s.sets->thrdGrade)[0].TitleName_ThrdGrade), c.replaces ? 0.5f : 0.3f);
        EXPECT_EQ(s.e.prefs().getInt("labeled"), 1);
        EXPECT_FALSE(s.module->downloading);
        EXPECT_FALSE(fs::exists(s.soundFolder() / "vo_korean_3rdgrade.download"));
        // A failed transfer puts the badge's plain picture back; the installed pack hides the badge.
        engine::GameObject& look = s.button->child(2).child(0);
        // The picture is looked at below the badge, whose own activity is a separate matter: after
        // a failed transfer the image is enabled again and its child is off, even though the badge
        // around it ends up hidden.
        if (!c.replaces) {
            EXPECT_TRUE(look.getComponent<engine::Image>()->enabled());
            EXPECT_FALSE(look.child(0).activeSelf());
        }
        EXPECT_FALSE(s.button->child(2).activeSelf());  // a stored pack was installed either way
        // The log line is expected for a body that was long enough to be examined and then
        // refused. So 11 bytes of 'x' are logged, 10 bytes count as a failed transfer without this
        // line, and the whole pack is saved.
        EXPECT_EQ(s.e.log().containsPart("Failed To Save Data to: "), !c.replaces && c.body.size() > 10);
    }
}

// The signed-URL answer gives the file's size; a body of another size is a broken transfer.
TEST(VoiceOverLoading, ABodyOfAnotherSizeThanTheAnswerGaveIsNotSaved) {
    for (const long long announced : {-1LL, 0LL, 1LL}) {  // relative to the body; 0: the true size
        SCOPED_TRACE(announced);
        VoiceOverScene s;
        s.e.step();
        s.module->NameGradeContain = {"3rdGrade"};
        s.storePack("vo_korean_3rdgrade", VoiceOverScene::catalogueEntries(0.3f, 0.6f));
        // The body is a complete, valid pack in all three rounds, so the announced size alone
        // decides whether it is kept.
        const std::vector<std::uint8_t> body =
            testing::packBytes("vo_korean_3rdgrade", VoiceOverScene::catalogueEntries(0.5f, 0.9f));
        testing::writeFile(s.storage.path / "vo_korean_3rdgrade", body);
        const std::string storage = s.services.storageBase();
        const long long size = static_cast<long long>(body.size()) + announced;
        // The handler reads storage and size by reference while it answers. Both are declared
        // before the service, so they outlive it at the end of each round.
        testing::ScriptedService answers([&](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"code":200,"data":[{"url":")" + storage +
                                R"(/vo_korean_3rdgrade","metadata":{"Size":)" + std::to_string(size) + "}}]}",
                            "application/json");
        });
        // Redirects the signed-URL request to the scripted answers, while the address inside the
        // answer still leads to the scene's own storage for the body.
        s.client->serviceBase = answers.address();
        s.module->_LoadDataFile();
        s.settle();
        ASSERT_TRUE(s.sets->thrdGrade);
        EXPECT_FLOAT_EQ(length((*s.sets->thrdGrade)[0].TitleName_ThrdGrade), announced == 0 ? 0.5f : 0.3f);
        EXPECT_EQ(s.e.log().containsPart("the service announced " + std::to_string(size)), announced != 0);
        EXPECT_FALSE(fs::exists(s.soundFolder() / "vo_korean_3rdgrade.download"));
    }
}

// An object store's ETag of a single-part upload is the body's MD5: a body of the right size whose
// sample bytes were damaged on the way is not kept. Other ETags say nothing about the bytes.
TEST(VoiceOverLoading, ABodyThatDoesNotMatchAPlainMd5ETagIsNotSaved) {
    auto upper = [](std::string text) {
        // toupper is undefined for negative values other than EOF, so the character goes through
        // unsigned char first.
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    const std::vector<std::uint8_t> body =
        testing::packBytes("vo_korean_3rdgrade", VoiceOverScene::catalogueEntries(0.5f, 0.9f));
    const std::string digest = engine::crypto::md5Hex(body);
    // The first clip's samples: a few bytes past its "data" chunk header, still a valid clip.
    std::vector<std::uint8_t> damaged = body;
    const std::string format = "fmt ", marker = "data";
    // The search for "data" starts at the first "fmt " because the manifest in front of the clips
    // has keys that begin with the same letters; a search from the start would damage the manifest
    // and not the sound.
    const auto clip = std::search(damaged.begin(), damaged.end(), format.begin(), format.end());
    const auto at = std::search(clip, damaged.end(), marker.begin(), marker.end());
    ASSERT_NE(at, damaged.end());
    // The chunk header takes 8 bytes, so offset 20 is 12 bytes into the samples. XOR with a
    // non-zero value is sure to change the byte, and the file's size stays the same.
    at[20] = static_cast<std::uint8_t>(at[20] ^ 0x55);
    struct Case {
        const char* what;
        const std::vector<std::uint8_t>* served;
        std::string etag;
        bool replaces;
    };
    // The digest is compared without regard to quotes or letter case. The multipart tag contains
    // the right digest but ends in "-3", so it is not a plain MD5. In the last case the damage
    // goes unnoticed, because the clip still decodes and the size fits.
    const Case cases[] = {
        {"damaged samples, the MD5 of the pack", &damaged, "\"" + digest + "\"", false},
        {"damaged samples, the MD5 in capitals without quotes", &damaged, upper(digest), false},
        {"the pack, its MD5", &body, "\"" + digest + "\"", true},
        {"the pack, a multipart ETag", &body, "\"" + digest + "-3\"", true},
        {"damaged samples, a tag that is no digest", &damaged, "\"v7\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoiceOverScene s;
        s.e.step();
        s.module->NameGradeContain = {"3rdGrade"};
        s.storePack("vo_korean_3rdgrade", VoiceOverScene::catalogueEntries(0.3f, 0.6f));
        testing::writeFile(s.storage.path / "vo_korean_3rdgrade", *c.served);
        const std::string storage = s.services.storageBase();
        // The size of the body really served, so the size check passes in every case and the ETag
        // alone decides.
        const std::string size = std::to_string(c.served->size());
        const std::string etag = c.etag;
        testing::ScriptedService answers([&](const httplib::Request&, httplib::Response& res) {
            // The answer is built as JSON and not pasted together because the ETag may contain
            // quotes that need escaping. stoll turns the size back into a number, so it is not
            // sent as a string.
            nlohmann::json metadata{{"Size", std::stoll(size)}, {"ETag", etag}};
            nlohmann::json entry{{"url", storage + "/vo_korean_3rdgrade"}, {"metadata", metadata}};
            nlohmann::json answer{{"code", 200}, {"data", nlohmann::json::array({entry})}};
            res.set_content(answer.dump(), "application/json");
        });
        s.client->serviceBase = answers.address();
        s.module->_LoadDataFile();
        s.settle();
        ASSERT_TRUE(s.sets->thrdGrade);
        EXPECT_FLOAT_EQ(length((*s.sets->thrdGrade)[0].TitleName_ThrdGrade), c.replaces ? 0.5f : 0.3f);
        EXPECT_EQ(s.e.log().containsPart("other bytes than the service's digest"), !c.replaces);
        EXPECT_FALSE(fs::exists(s.soundFolder() / "vo_korean_3rdgrade.download"));
    }
}

// A stored pack is installed with what decodes; the clips that do not are named in the log.
TEST(VoiceOverLoading, AStoredClipThatDoesNotDecodeIsLoggedByName) {
    VoiceOverScene s("korean", false);
    s.e.step();
    s.module->NameGradeContain = {"3rdGrade"};
    // Clips lie in the order Ant title, Ant description, Bear title, so index 2 is Bear's title.
    // The file goes straight into the sound folder, since a download with this damage would be
    // refused and never be stored.
    testing::writeFile(s.soundFolder() / "vo_korean_3rdgrade",
                       damagedClip(testing::packBytes("vo_korean_3rdgrade", {{"Ant"}, {"Bear"}}), 2, "RIFF"));
    s.module->_LoadDataFile();
    s.settle();
    ASSERT_TRUE(s.sets->thrdGrade);
    EXPECT_EQ(s.e.prefs().getInt("labeled"), 1);
    EXPECT_FLOAT_EQ(length((*s.sets->thrdGrade)[0].TitleName_ThrdGrade), 0.1f);
    // The entry itself stays in the list with a null title, so the positions of the other entries
    // do not shift.
    EXPECT_EQ((*s.sets->thrdGrade)[1].TitleName_ThrdGrade, nullptr);
    EXPECT_TRUE(s.e.log().containsPart("vo_korean_3rdgrade: the clip Bear_title does not decode"));
    EXPECT_FALSE(s.e.log().containsPart("the clip Ant_title"));
}

// A data folder named with a space, "#" and "%" stores and reads its packs like any other.
TEST(VoiceOverLoading, PacksLoadFromADataFolderWithAStrangeName) {
    VoiceOverScene s;
    // Each character is a trap for a path used as an address: an unescaped "#" would start a
    // fragment, and "%41" would be decoded to "A" and lead to another folder.
    const fs::path strange = s.data.path / "my data #1 %41";
    fs::create_directories(strange);
    // Set before the first step, since the module works out its folders when it starts.
    s.e.application().dataPath = strange.string();
    s.e.step();
    s.servePack("vo_korean_3rdgrade", VoiceOverScene::catalogueEntries(0.3f, 0.6f));
    s.servePack("vo_korean_pre-school", VoiceOverScene::catalogueEntries(0.4f, 0.8f));
    s.module->_LoadDataFile();
    s.settle();
    EXPECT_TRUE(fs::exists(strange / "StreamingAssets" / "Resources" / "sound" / "vo_korean_3rdgrade"));
    ASSERT_TRUE(s.sets->thrdGrade && s.sets->preeSchl);
    EXPECT_FLOAT_EQ(length((*s.sets->preeSchl)[22].TitleName_PreeSchl), 0.4f);
    EXPECT_EQ(s.e.prefs().getInt("labeled"), 1);
}

TEST(VoiceOverLoading, ABodyOfElevenBytesOrMoreIsSavedWhenItIsThePack) {
    // With nothing stored, 10 bytes leave no pack ("labeled" -1) while the pack itself is saved.
    for (const bool whole : {false, true}) {
        VoiceOverScene s;
        s.e.step();
        s.module->NameGradeContain = {"3rdGrade"};
        const std::vector<std::uint8_t> pack = testing::packBytes("vo_korean_3rdgrade", {{"Whale"}});
        // Guards the slice below, which takes the first 10 bytes and would run past the end of a
        // shorter pack.
        ASSERT_GT(pack.size(), 10u);
        testing::writeFile(s.storage.path / "vo_korean_3rdgrade",
                           whole ? pack : std::vector<std::uint8_t>(pack.begin(), pack.begin() + 10));
        s.module->_LoadDataFile();
        s.settle();
        EXPECT_EQ(fs::exists(s.soundFolder() / "vo_korean_3rdgrade"), whole);
        EXPECT_EQ(s.e.prefs().getInt("labeled"), whole ? 1 : -1);
    }
}

TEST(VoiceOverLoading, AStoredFileWithoutTheTemplateIsNotInstalled) {
    VoiceOverScene s("korean", false);
    s.e.step();
    s.module->NameGradeContain = {"3rdGrade"};
    // This bundle is well formed and has the expected name, so it opens. What stops the
    // installation is the absence of the set inside it, and the log line differs from the one for
    // an unreadable file.
    engine::BundleWriter writer("vo_korean_3rdgrade");
    writer.addText("readme", "no template here");
    testing::writeFile(s.soundFolder() / "vo_korean_3rdgrade", writer.bytes());
    s.module->_LoadDataFile();
    s.settle();
    EXPECT_FALSE(s.sets->thrdGrade.has_value());
    EXPECT_EQ(s.e.prefs().getInt("labeled"), -1);
    EXPECT_TRUE(s.e.log().containsPart("holds no voice-over set"));
}

// A stored pack that is not a bundle (cut short, empty, something else) is named in the log and,
// as a missing pack does, leaves no set installed.
TEST(VoiceOverLoading, ADamagedStoredPackIsLoggedAndNotInstalled) {
    engine::BundleWriter pack("vo_korean_3rdgrade");
    ASSERT_TRUE(pack.addText("readme", std::string(4000, 'x')));
    const std::vector<std::uint8_t> whole = pack.bytes();
    // Three ways to fail at opening: a real bundle cut in half, a file of no bytes, and six bytes
    // of text that do not begin like a bundle.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)),
        {},
        {'<', 'h', 't', 'm', 'l', '>'},
    };
    for (const auto& bytes : damaged) {
        VoiceOverScene s("korean", false);
        s.e.step();
        testing::writeFile(s.soundFolder() / "vo_korean_3rdgrade", bytes);
        // The other series is stored intact, and the outcome is still -1: one unreadable pack is
        // enough to make the whole load count as failed.
        s.storePack("vo_korean_pre-school", VoiceOverScene::catalogueEntries(0.4f, 0.8f));
        s.module->_LoadDataFile();
        s.settle();
        EXPECT_FALSE(s.sets->thrdGrade.has_value()) << bytes.size();
        EXPECT_EQ(s.e.prefs().getInt("labeled"), -1) << bytes.size();
        EXPECT_TRUE(s.e.log().containsPart("The stored voice-over pack vo_korean_3rdgrade cannot be read"))
            << bytes.size();
    }
}

TEST(VoiceOverLoading, TheDownloadObjectGoesTwoSecondsAfterItFinishes) {
    VoiceOverScene s("korean", false);
    s.e.step();
    s.module->NameGradeContain = {"3rdGrade"};
    s.module->_LoadDataFile();
    // Steps by hand and not with settle(), to control how much engine time passes: the download
    // object, named "//" plus the pack, must still exist here, and the 2.1 seconds that follow
    // just exceed its two-second delay.
    for (int i = 0; i < 30; ++i) s.e.step();
    EXPECT_NE(s.e.findObject("//vo_korean_3rdgrade"), nullptr);
    s.e.runFor(2.1);
    EXPECT_EQ(s.e.findObject("//vo_korean_3rdgrade"), nullptr);
}

TEST(CheckSeriesTest, HidesTheOtherMarkerGroupsOnce) {
    engine::Engine e;
    CheckSeries* check = nullptr;
    std::vector<engine::GameObject*> groups;
    {
        // The objects are created inside the build scope, which closes before the first step;
        // after that step the component is expected to have made itself known as CurrentCheck.
        engine::Engine::BuildScope scope(e);
        engine::GameObject& host = e.activeScene().createObject("Check");
        check = &host.addComponent<CheckSeries>();
        for (const char* name : {"Animals", "Letters", "Foods"}) {
            engine::GameObject& g = e.activeScene().createObject(name);
            g.createChild("m1");
            g.createChild("m2");
            groups.push_back(&g);
            check->Parentmarker.push_back(g);
        }
    }
    e.step();
    EXPECT_EQ(CheckSeries::CurrentCheck.get(), check);
    EXPECT_FALSE(check->state);
    check->UpdateMarker("Letters");
    EXPECT_TRUE(check->state);
    EXPECT_FALSE(groups[0]->activeSelf());
    // activeSelf is the object's own flag and does not follow the parent, so this shows that the
    // markers inside a hidden group are switched off one by one as well.
    EXPECT_FALSE(groups[0]->child(1).activeSelf());
    EXPECT_TRUE(groups[1]->activeSelf());
    EXPECT_TRUE(groups[1]->child(0).activeSelf());
    EXPECT_FALSE(groups[2]->activeSelf());
    // Only once: a second call changes nothing.
    groups[0]->setActive(true);
    // Asking for "Animals" would hide "Letters" if the call still worked, so the group that stays
    // visible is the real proof; the state flag set by the first call blocks the second.
    check->UpdateMarker("Animals");
    EXPECT_TRUE(groups[0]->activeSelf());
    EXPECT_TRUE(groups[1]->activeSelf());
}

}  // namespace
}  // namespace faunix
