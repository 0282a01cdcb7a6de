#pragma once
// Voice-over packs: the "languageData" bundle template, the fill of a voice-over set from a pack,
// and the built-in (English) packs.
//
// A pack is an asset bundle whose prefab (template "languageData") carries a languageData with one
// voData per catalogue animal; the data names the clips of the same bundle:
//   {"VoData": [{"Name": "Ant", "TitleName_AC": "ant_title", "Desc_AC": "ant_desc"}, ...]}
// A clip name that is empty, missing or not an audio asset of the bundle gives no clip.
//
// Fill table, for entry i of a pack (series by name: "3rdGrade" / "PRE-SCHOOL"):
//                                             3rdGrade   3rdGrade    PRE-SCHOOL  PRE-SCHOOL
//                                             built-in   downloaded  built-in    downloaded
//   set slot i: Name, title, description        yes        yes         yes         yes
//   MD.ASAnimal[i] / ASAnimalEdu[i]: title      yes        yes         yes         no
//   i == 1: ASAnimal[34] / ASAnimalEdu[34]      no         yes         no          no
//   card animals named like the entry: title    yes        yes (*)     no          yes
// (*) after removing "markereduseries " from the card object's lower-cased name. Card animals are
// the scene's CardAnimalList (MainScript::_CurrentScript); names are compared lower-cased.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetBundle;
class Json;
class BundleTemplates;
class Engine;
class Log;
}  // namespace engine

namespace faunix {

class voiceover_Module_Script;
struct voData;

enum class PackOrigin { BuiltIn, Downloaded };
enum class PackSeries { None, ThirdGrade, PreSchool };

inline constexpr const char* voicePackTemplate = "languageData";

// Registers the "languageData" template with the bundle templates (replacing one of that name).
// With a log, each clip the data names that the pack cannot give (not in it, or not decoding) is
// logged by name as the pack is built.
void registerVoicePackTemplate(engine::BundleTemplates& templates, engine::Log* log = nullptr);

// Which set a pack fills, from a name that contains the series ("3rdgrade" / "pre-school" in any case).
PackSeries seriesOfPack(std::string_view name);

// Replaces the series' set by one with a slot per entry and fills it and the catalogue's audio
// sources by the table above.
void fillVoiceSet(voiceover_Module_Script& module, const std::vector<voData>& entries, PackSeries series,
                  PackOrigin origin);

// Loads the built-in packs "VO_english_<series>" from `folder` and registers them as built-in
// prefabs under those names (engine.service<Resources>()). Returns how many were registered; a
// missing or unreadable pack is logged.
int registerBuiltInPacks(engine::Engine& engine, const std::filesystem::path& folder);

// Whether bundle bytes on disk form a voice-over pack: a bundle with a prefab `asset` of the
// "languageData" template. *why says what is wrong otherwise.
bool isVoicePack(const std::filesystem::path& file, const std::string& asset, std::string* why = nullptr);
bool isVoicePack(const engine::AssetBundle& bundle, const std::string& asset, std::string* why = nullptr);

// The check a downloaded pack passes before it replaces the stored one: every clip its voice-over
// data names is an audio asset of the bundle and decodes. *why names the first clip that does not.
bool everyListedClipDecodes(const engine::AssetBundle& bundle, const std::string& asset, std::string* why = nullptr);

// The check against the pack it would replace: every entry of `reference` (a pack's "VoData") that
// has a name has an entry of that name in `candidate`, with a title clip and a description clip
// named wherever the reference names one. A manifest whose list, names or clip keys were damaged
// thus never takes the place of a good pack. *why names the first entry missing.
bool coversEveryEntryOf(const engine::Json& candidate, const engine::Json& reference, std::string* why = nullptr);

}  // namespace faunix
