/*
 * Follows a voice pack from catalogue text to installed prefab. Descriptions are cut to their
 * first sentence, spoken by espeak-ng or replaced by a fallback tone, packed into an asset bundle,
 * and rebuilt as a languageData component through a template registered with the engine. Most
 * tests take one stage of that path with small made-up input; the last one generates whole packs
 * on disk and checks when they are reused.
 */
#include <gtest/gtest.h>

#include "catalogue/CatalogueContent.h"
#include "content/VoiceOverScene.h"
#include "localisation/languageData.h"
#include "voices/VoicePacks.h"

namespace faunix {
namespace {

namespace fs = std::filesystem;

TEST(VoicePacks, FirstSentence) {
    struct Case {
        const char* text;
        const char* first;
    };
    // A full stop inside a number doesn't end the sentence: "3.5 cm long. Yes" is cut after
    // "long.". The Japanese full stop ends it with no space following, and Thai text without a
    // stop comes back whole.
    const Case cases[] = {
        {"Ants live together. A tiny ant can carry things!", "Ants live together."},
        {"Is it big? Yes.", "Is it big?"},
        {"It is 3.5 cm long. Yes", "It is 3.5 cm long."},
        {"고래는 바다에 살아요. 아주 커요.", "고래는 바다에 살아요."},
        {"パンダです。かわいいです。", "パンダです。"},
        {"ช้างตัวใหญ่ มีงวงยาว", "ช้างตัวใหญ่ มีงวงยาว"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(voices::firstSentence(c.text), c.first) << c.text;
}

TEST(VoicePacks, NamesAndVoices) {
    EXPECT_EQ(voices::packName("korean", "3rdGrade"), "VO_korean_3rdGrade");
    // Lower-casing covers the whole name, prefix and level included; the storage packs further
    // down carry names of this form.
    EXPECT_EQ(voices::lowerCase(voices::packName("korean", "PRE-SCHOOL")), "vo_korean_pre-school");
    EXPECT_EQ(voices::languages().size(), 14u);
    for (const std::string& language : voices::languages())
        EXPECT_FALSE(voices::espeakVoice(language).empty()) << language;
    // An unknown language gives an empty voice name, not an error.
    EXPECT_EQ(voices::espeakVoice("klingon"), "");
}

// The result follows the list of names passed in, not the order in the JSON, and names match
// regardless of case: "JellyFish" finds "jellyfish".
TEST(VoicePacks, CatalogueTextsFollowTheCatalogueOrder) {
    testing::TempFolder assets{"assets"};
    fs::create_directories(assets.path / "Resources");
    // The first item's value is the title and the fourth's the description. Underscores in a title
    // become spaces, and the description is cut to its first sentence.
    std::ofstream(assets.path / "Resources" / "animal_korean_desc.json") << R"({"data": [
        {"item_name": "whale", "items": [{"value": "고래"}, {}, {}, {"value": "고래는 커요. 바다에 살아요."}]},
        {"item_name": "jellyfish", "items": [{"value": "해_파리"}, {}, {}, {"value": "물에 떠요"}]},
        {"item_name": "short", "items": [{"value": "x"}]}
    ]})";
    const auto entries = voices::catalogueTexts(assets.path, "korean", {"JellyFish", "Ant", "Whale"});
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "JellyFish");
    EXPECT_EQ(entries[0].title, "해 파리");
    EXPECT_EQ(entries[1].title, "");  // not in the resource: this animal gets the tone
    EXPECT_EQ(entries[2].description, "고래는 커요.");
    // No resource file for the language gives an empty list, unlike an animal missing from an
    // existing file, which still gets an entry with empty texts.
    EXPECT_TRUE(voices::catalogueTexts(assets.path, "thai", {"Ant"}).empty());
}

TEST(VoicePacks, APackInstallsThroughTheTemplateWithItsClips) {
    const voices::Speaker speaker;
    voices::PackSummary summary;
    const std::vector<voices::SpokenEntry> entries = {{"Whale", "whale", "Whales are big."}, {"Ant", "", ""}};
    const auto bytes = voices::buildPack("vo_english_test", "english", "3rdGrade", entries, speaker, &summary, 2);
    // Two entries with a title and a description clip apiece make four. The split isn't fixed,
    // because Whale's clips are tones too when espeak-ng can't speak them.
    EXPECT_EQ(summary.spokenClips + summary.toneClips, 4);
    EXPECT_GE(summary.toneClips, 2);  // the entry without texts

    engine::AssetBundleLoad load = engine::AssetBundle::loadFromMemory(bytes);
    ASSERT_TRUE(load) << load.error;
    engine::Engine e;
    // The template must be registered before loadPrefab, which is handed the same BundleTemplates
    // service to build the prefab.
    registerVoicePackTemplate(e.service<engine::BundleTemplates>());
    auto prefab = load.bundle->loadPrefab("vo_english_test", e.service<engine::BundleTemplates>());
    ASSERT_TRUE(prefab);
    load.bundle.reset();  // the prefab outlives the bundle
    engine::GameObject& instance = e.instantiate(*prefab);
    const languageData* data = instance.getComponent<languageData>();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->VoData().size(), 2u);
    EXPECT_EQ(data->VoData()[0].Name, "Whale");
    ASSERT_TRUE(data->VoData()[0].TitleName_AC && data->VoData()[0].Desc_AC);
    EXPECT_EQ(data->VoData()[0].TitleName_AC->name(), "english_whale_title");
    // The fallback tone for an entry without texts.
    EXPECT_FLOAT_EQ(data->VoData()[1].Desc_AC->length(), voices::Speaker::fallbackTone("x", true)->length());
}

TEST(VoicePacks, EspeakSpeaksEveryLanguage) {
    const voices::Speaker speaker;
    if (!speaker.available()) GTEST_SKIP() << "espeak-ng is not installed (scripts/install-deps installs it)";
    const std::pair<const char*, const char*> samples[] = {{"korean", "고래"},    {"arabic", "حوت"},
                                                           {"hebrew", "לווייתן"}, {"thai", "ปลาวาฬ"},
                                                           {"chinese", "鲸鱼"},   {"english", "whale"}};
    for (const auto& [language, text] : samples) {
        bool spoken = false;
        const auto clip = speaker.say(text, language, "3rdGrade", "t", false, &spoken);
        EXPECT_TRUE(spoken) << language;
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frequency(), 22050) << language;
        EXPECT_GT(clip->length(), 0.2f) << language;
        // Speech, not the tone: the samples vary in loudness over time.
        EXPECT_NE(clip->length(), voices::Speaker::fallbackTone("t", false)->length()) << language;
    }
    // Starts true, so the check below passes only if say() itself writes false for a language it
    // has no voice for.
    bool spoken = true;
    speaker.say("whale", "klingon", "3rdGrade", "t", false, &spoken);
    EXPECT_FALSE(spoken);
}

// Generates packs for two languages three times: fresh, with unchanged input, and after a resource
// file has appeared.
TEST(VoicePacks, GenerateWritesEachPackOnceAndReusesIt) {
    testing::TempFolder assets{"assets"};
    testing::TempFolder out{"content"};
    fs::create_directories(assets.path / "Resources");
    // No description resources: every clip is the tone, which keeps this fast.
    const auto first = voices::generatePacks(out.path, assets.path, {"english", "korean"});
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_FALSE(first.reused);
    // Two languages, two levels and two clips for each sound name: ten names would make 80 tones.
    EXPECT_EQ(first.summary.toneClips, 2 * 2 * 2 * static_cast<int>(content::soundNames().size()));
    // The English packs go to builtin with their mixed-case names, the Korean ones to storage in
    // lower case.
    for (const char* file : {"builtin/VO_english_3rdGrade", "builtin/VO_english_PRE-SCHOOL",
                             "storage/vo_korean_3rdgrade", "storage/vo_korean_pre-school"})
        EXPECT_TRUE(fs::exists(out.path / file)) << file;
    EXPECT_TRUE(isVoicePack(out.path / "storage/vo_korean_3rdgrade", "vo_korean_3rdgrade"));
    EXPECT_TRUE(isVoicePack(out.path / "builtin/VO_english_PRE-SCHOOL", "VO_english_PRE-SCHOOL"));

    const auto second = voices::generatePacks(out.path, assets.path, {"english", "korean"});
    EXPECT_TRUE(second.ok);
    EXPECT_TRUE(second.reused);
    // A changed text makes them again.
    std::ofstream(assets.path / "Resources" / "animal_korean_desc.json") << R"({"data": []})";
    // The new file holds no animals, so its mere appearance is enough to stop the old packs being
    // reused.
    EXPECT_FALSE(voices::generatePacks(out.path, assets.path, {"english", "korean"}).reused);
}

}  // namespace
}  // namespace faunix
