#pragma once
// Voice-over packs, generated from the catalogue's texts: for each language and series one engine
// asset bundle holding the "languageData" template (one voData per catalogue animal, in catalogue
// order) and its clips, a title clip of the animal's title and a description clip of the first
// sentence of its description.
//
// Speech comes from espeak-ng (the Debian package espeak-ng), run once per clip with the language's
// voice; the series differ in voice settings ("PRE-SCHOOL" slower and higher). The fallback: when
// espeak-ng is not installed, has no voice for the language, fails on a text, or the language has no
// description resource, the clip is a short tone instead (0.4 s at 660 Hz for a title, 0.8 s at
// 440 Hz for a description) and the generator says so in its summary. Nothing is fetched from
// anywhere; the texts are the app's own resources "animal_" + language + "_desc".
//
// Pack file layout (what the loader reads):
//   downloadable packs   <out>/storage/<pack name lower-cased>      e.g. storage/vo_korean_3rdgrade
//   built-in packs       <out>/builtin/<pack name as built>         e.g. builtin/VO_english_3rdGrade
// Inside a pack: a prefab asset named like the file, template "languageData", data
//   {"VoData": [{"Name": "Ant", "TitleName_AC": "ant_title", "Desc_AC": "ant_desc"}, ...]}
// where each clip field names an audio asset of the same bundle ("" or missing: no clip).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AssetBundle.h"
#include "platform/core/AudioClip.h"

namespace faunix::voices {

inline constexpr const char* templateName = "languageData";

// The series, in the order of the voice-over module's NameGradeContain.
const std::vector<std::string>& seriesNames();  // {"PRE-SCHOOL", "3rdGrade"}
// Every language of the app.
const std::vector<std::string>& languages();

// "VO_" + language + "_" + series, as built (not lower-cased).
std::string packName(std::string_view language, std::string_view series);
std::string lowerCase(std::string_view text);
// The espeak-ng voice for a language identifier, "" when there is none.
std::string espeakVoice(std::string_view language);

struct SpokenEntry {
    std::string name;         // catalogue Name ("Whale")
    std::string title;        // spoken title
    std::string description;  // spoken description
};

// The catalogue's entries for a language from <assets>/Resources/animal_<language>_desc.json, in
// catalogue order (`names`); empty when the resource is missing or unreadable. Titles have "_" as
// spaces; descriptions are cut after their first sentence.
std::vector<SpokenEntry> catalogueTexts(const std::filesystem::path& assetsFolder, std::string_view language,
                                        const std::vector<std::string>& names);
// The first sentence of a text (up to and with the first ".", "!", "?", "。", "！" or "？" that ends a
// sentence), or the whole text.
std::string firstSentence(std::string_view text);

// Makes a clip of speech. `spoken` tells whether it is speech (false: the fallback tone).
class Speaker {
public:
    Speaker();  // looks for espeak-ng once
    bool available() const { return espeakFound; }
    std::shared_ptr<engine::AudioClip> say(std::string_view text, std::string_view language, std::string_view series,
                                           std::string name, bool description, bool* spoken = nullptr) const;
    static std::shared_ptr<engine::AudioClip> fallbackTone(std::string name, bool description);

private:
    bool espeakFound = false;
};

struct PackSummary {
    int spokenClips = 0;
    int toneClips = 0;
};

// One pack as bundle bytes: a prefab asset `assetName` with the template and the clips. Clips are
// made on up to `threads` threads.
std::vector<std::uint8_t> buildPack(const std::string& assetName, std::string_view language, std::string_view series,
                                    const std::vector<SpokenEntry>& entries, const Speaker& speaker,
                                    PackSummary* summary = nullptr, unsigned threads = 0);

struct GenerateResult {
    bool ok = false;
    bool reused = false;  // the packs on disk already matched the inputs
    std::string error;
    PackSummary summary;
    std::vector<std::string> notes;  // languages that got the fallback tone, and why
};

// Writes every pack of `languageList` (English to builtin/, the others to storage/) under
// `outFolder`, unless a stamp shows they were made from the same texts and the same speaker; safe
// against other processes generating into the same folder at the same time (a lock file).
GenerateResult generatePacks(const std::filesystem::path& outFolder, const std::filesystem::path& assetsFolder,
                             const std::vector<std::string>& languageList = languages());

// The read-out recording the loopback services offer: speech of the lion's English description,
// as a WAV in <outFolder>/storage/readout.wav; made once and reused. False and *error on failure.
bool generateReadOut(const std::filesystem::path& outFolder, const std::filesystem::path& assetsFolder,
                     std::string* error = nullptr);

// Where generated content goes: $FAUNIX_CONTENT when set, else "content" beside the running program
// (the build tree).
std::filesystem::path defaultContentFolder();

}  // namespace faunix::voices
