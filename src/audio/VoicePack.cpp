/*
 * Turns voice-over bundles into voData records and spreads them over the scene. The template
 * registered here builds a languageData component from a bundle's "VoData" list, and
 * registerBuiltInPacks uses it to load the two English packs as prefabs. fillVoiceSet takes such
 * records and works by position: entry i goes to slot i of the series' set and, depending on
 * series and origin, to source i of the catalogue. The remaining functions only inspect a pack and
 * report the first fault through why.
 */
#include "audio/VoicePack.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "audio/CardAnimalList.h"
#include "audio/DataVo.h"
#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "localisation/languageData.h"
#include "platform/core/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/io/Strings.h"
#include "platform/media/AudioSource.h"

namespace faunix {

namespace {

// Lower-case and with its trailing space, because it is searched in lower-cased names and the rest
// must equal the entry's name: "markereduseries ant" becomes "ant".
constexpr std::string_view cardPrefix = "markereduseries ";
constexpr std::size_t secondTitleSlot = 34;

// The clip a voData field names; nullptr and *why for a name the bundle cannot give. An empty or
// missing name is no clip, and no fault. A deferred clip shares the pack's bytes and decodes when it
// is first played (only its header is read now); otherwise the clip decodes at once.
std::shared_ptr<engine::AudioClip> clipOf(const engine::AssetBundle& bundle, const engine::Json& name, bool deferred,
                                          std::string* why = nullptr) {
    // Leaves *why untouched, which is how callers tell an absent name from a fault: both return
    // nullptr.
    if (!name.isString() || name.asString().empty()) return nullptr;
    const std::string clip = name.asString();
    if (bundle.kindOf(clip) != engine::AssetKind::Audio) {
        if (why) *why = "the clip " + clip + " is not in the pack";
        return nullptr;
    }
    std::string error;
    // The template asks for deferred clips to keep building a pack cheap; everyListedClipDecodes
    // asks for the full decode, since damage behind the header would not show here otherwise.
    std::shared_ptr<engine::AudioClip> loaded =
        deferred ? bundle.loadDeferredAudioClip(clip, &error) : bundle.loadAudioClip(clip, &error);
    if (!loaded && why) *why = "the clip " + clip + " does not decode: " + error;
    return loaded;
}

void setTitle(const std::vector<engine::Ref<engine::AudioSource>>& sources, std::size_t i,
              const std::shared_ptr<engine::AudioClip>& title) {
    // A pack may have more entries than the scene has sources, and a source may be unset; both are
    // skipped. A null title is not skipped: it clears the source's clip.
    if (i >= sources.size() || !sources[i]) return;
    sources[i]->clip = nullptr;
    sources[i]->clip = title;
}

}  // namespace

void registerVoicePackTemplate(engine::BundleTemplates& templates, engine::Log* log) {
    // The builder keeps the log pointer and uses it each time a pack is built, so the log must
    // live as long as the registered template.
    templates.addWithAssets(
        voicePackTemplate,
        [log](engine::GameObject& root, const engine::Json& data, const engine::AssetBundle& bundle) {
            auto clip = [&](const engine::Json& name) {
                std::string why;
                std::shared_ptr<engine::AudioClip> loaded = clipOf(bundle, name, true, &why);
                if (!why.empty() && log) log->warning("The voice-over pack " + bundle.name() + ": " + why);
                return loaded;
            };
            std::vector<voData> records;
            const engine::Json list = data["VoData"];
            records.reserve(list.size());
            for (std::size_t i = 0; i < list.size(); ++i) {
                const engine::Json item = list[i];
                // An entry whose clips are null still gets a record. Dropping it would shift every
                // later entry, and fillVoiceSet assigns slots by position.
                records.push_back({item["Name"].asString(), clip(item["TitleName_AC"]), clip(item["Desc_AC"])});
            }
            root.addComponent<languageData>().setVoData(std::move(records));
        });
}

// The search words must stay lower-case because the name is lowered first: "VO_english_PRE-SCHOOL"
// is searched as "vo_english_pre-school". A name containing both words counts as ThirdGrade.
PackSeries seriesOfPack(std::string_view name) {
    const std::string low = engine::toLower(name);
    if (low.find("3rdgrade") != std::string::npos) return PackSeries::ThirdGrade;
    if (low.find("pre-school") != std::string::npos) return PackSeries::PreSchool;
    return PackSeries::None;
}

void fillVoiceSet(voiceover_Module_Script& module, const std::vector<voData>& entries, PackSeries series,
                  PackOrigin origin) {
    if (series == PackSeries::None) return;
    DataVo& sets = *module.dataVo;
    MainDataAnimal& catalogue = *module.MD;
    const bool third = series == PackSeries::ThirdGrade;
    const bool downloaded = origin == PackOrigin::Downloaded;
    const int count = static_cast<int>(entries.size());
    // Must run before the loop below, which writes slot i without a bounds check and relies on one
    // slot per entry.
    if (third)
        sets.InsertData_ThrdGrade(count);
    else
        sets.InsertData_PreeSchl(count);

    std::vector<engine::GameObject*> cards;
    // False only for the built-in PRE-SCHOOL pack. The cards are gathered once, ahead of the loop
    // over the entries; without a current CardAnimalList the list stays empty and no card is
    // touched.
    const bool fillCards = third || downloaded;
    if (fillCards && CardAnimalList::current)
        for (const engine::Ref<engine::GameObject>& holder : CardAnimalList::current->AnimalObject())
            if (holder) cards.push_back(holder.get());

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const voData& entry = entries[i];
        if (third)
            (*sets.thrdGrade)[i] = {entry.Name, entry.TitleName_AC, entry.Desc_AC};
        else
            (*sets.preeSchl)[i] = {entry.Name, entry.TitleName_AC, entry.Desc_AC};

        if (third || !downloaded) {
            setTitle(catalogue.ASAnimal, i, entry.TitleName_AC);
            setTitle(catalogue.ASAnimalEdu, i, entry.TitleName_AC);
        }
        // Entry 1 also supplies the extra slot. In a pack of 35 or more entries, entry 34 sets
        // that slot again when its turn comes.
        if (third && downloaded && i == 1) {
            setTitle(catalogue.ASAnimal, secondTitleSlot, entry.TitleName_AC);
            setTitle(catalogue.ASAnimalEdu, secondTitleSlot, entry.TitleName_AC);
        }
        if (!fillCards) continue;
        const std::string wanted = engine::toLower(entry.Name);
        // There is no break after a match, so several cards with the same name all get the title.
        // A card without an audio source is passed over.
        for (engine::GameObject* card : cards) {
            std::string name = engine::toLower(card->name());
            // Each pass erases one occurrence and searches again from the start, so a repeated
            // prefix goes too; the name shrinks every time, which ends the loop.
            if (third && downloaded)
                for (std::size_t at = name.find(cardPrefix); at != std::string::npos; at = name.find(cardPrefix))
                    name.erase(at, cardPrefix.size());
            if (name != wanted) continue;
            if (auto* source = card->getComponent<engine::AudioSource>()) source->clip = entry.TitleName_AC;
        }
    }
}

int registerBuiltInPacks(engine::Engine& engine, const std::filesystem::path& folder) {
    engine::BundleTemplates& templates = engine.service<engine::BundleTemplates>();
    // Has to precede loadPrefab, which is given these templates to build the prefab. No log is
    // passed, so clips these packs cannot give end up null without a warning.
    registerVoicePackTemplate(templates);
    int registered = 0;
    for (const char* series : {"PRE-SCHOOL", "3rdGrade"}) {
        const std::string name = std::string("VO_english_") + series;
        engine::AssetBundleLoad load = engine::AssetBundle::loadFromFile(folder / name);
        std::string error;
        std::optional<engine::Prefab> prefab;
        if (load) prefab = load.bundle->loadPrefab(name, templates, &error);
        if (!prefab) {
            // When the file did not load, error is still empty and the reason is in load.error;
            // when only the prefab failed, it is in error. Either way the other series is still
            // tried.
            engine.log().error("The built-in voice-over pack " + name + " is missing: " + (load ? error : load.error));
            continue;
        }
        engine.service<engine::Resources>().registerPrefab(name, std::move(*prefab));
        ++registered;
    }
    return registered;
}

bool isVoicePack(const std::filesystem::path& file, const std::string& asset, std::string* why) {
    engine::AssetBundleLoad load = engine::AssetBundle::loadFromFile(file);
    if (!load) {
        if (why) *why = load.error;
        return false;
    }
    return isVoicePack(*load.bundle, asset, why);
}

bool isVoicePack(const engine::AssetBundle& bundle, const std::string& asset, std::string* why) {
    // Only the template's name is compared. Whether the clips are usable is left to
    // everyListedClipDecodes.
    if (bundle.prefabTemplate(asset) != std::string(voicePackTemplate)) {
        if (why) *why = "the bundle holds no " + std::string(voicePackTemplate) + " template named " + asset;
        return false;
    }
    return true;
}

bool everyListedClipDecodes(const engine::AssetBundle& bundle, const std::string& asset, std::string* why) {
    const engine::Json list = bundle.prefabData(asset)["VoData"];
    for (std::size_t i = 0; i < list.size(); ++i)
        for (const char* field : {"TitleName_AC", "Desc_AC"}) {
            std::string fault;
            // The decoded clip is dropped at once; only the fault matters. Empty or missing names
            // leave the fault empty and pass, and so does a list with no entries.
            clipOf(bundle, list[i][field], false, &fault);
            if (fault.empty()) continue;
            if (why) *why = fault;
            return false;
        }
    return true;
}

// The comparison runs one way: extra entries in the candidate do not matter, and its clip names
// may differ from the reference's. If the reference names only a title for "Ant", a candidate
// "Ant" without a description passes.
bool coversEveryEntryOf(const engine::Json& candidate, const engine::Json& reference, std::string* why) {
    auto named = [](const engine::Json& field) { return field.isString() && !field.asString().empty(); };
    std::unordered_map<std::string, engine::Json> byName;
    // For duplicate names emplace keeps the first entry, so a later one cannot make up for a clip
    // the first lacks. Names are matched with their case here, unlike in fillVoiceSet.
    for (std::size_t i = 0; i < candidate.size(); ++i)
        if (const engine::Json entry = candidate[i]; named(entry["Name"]))
            byName.emplace(entry["Name"].asString(), entry);
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const engine::Json wanted = reference[i];
        if (!named(wanted["Name"])) continue;
        const std::string name = wanted["Name"].asString();
        const auto found = byName.find(name);
        std::string fault;
        if (found == byName.end())
            fault = "the pack has no entry " + name;
        else
            for (const char* field : {"TitleName_AC", "Desc_AC"})
                if (named(wanted[field]) && !named(found->second[field])) {
                    fault = "the entry " + name + " names no " + field;
                    break;
                }
        if (fault.empty()) continue;
        if (why) *why = fault;
        return false;
    }
    return true;
}

}  // namespace faunix
