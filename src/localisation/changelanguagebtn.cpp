/*
 * Shows the current language's flag and fills a container with one button per entry of the
 * language list. At start only the two flag images are set, so they do not depend on the list
 * having been built. The list is built on request: the stored language is settled first, then the
 * list is read and checked, and last the buttons are created in list order, with one shared marker
 * moved onto the current one. A language name is the common key, as it gives the button's name,
 * the flag picture and the voice pack file.
 */
#include "localisation/changelanguagebtn.h"

#include <cctype>

#include "localisation/LanguageCatalogue.h"
#include "localisation/LanguageText.h"
#include "localisation/VoiceOverLoader.h"
#include "localisation/textData.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/io/Prefs.h"
#include "platform/io/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace faunix {

ENGINE_ACTIONS(changelanguagebtn, LoadDataFlag, updatelanguageflaglist)

void placeMarker(engine::GameObject& marker, engine::GameObject& parent, bool anchored) {
    marker.setParent(&parent, false);
    // Without a RectTransform there is no anchored position, so `anchored` makes no difference and
    // the plain transform is used.
    if (auto* rect = marker.getComponent<engine::RectTransform>()) {
        if (anchored)
            rect->anchoredPosition = {0, 0};
        else
            rect->setLocalPosition({0, 0, 0});
    } else {
        marker.transform().setLocalPosition({0, 0, 0});
    }
}

// Throws when the picture is missing, whereas start() just returns, so the list build stops at the
// first entry that has no flag.
std::shared_ptr<engine::Sprite> changelanguagebtn::flagSprite(const engine::Resources& resources,
                                                              const std::string& language) {
    std::shared_ptr<engine::Texture> texture = resources.loadTexture(language + "Flag");
    if (!texture) throw engine::ScriptError("there is no flag picture '" + language + "Flag'");
    return engine::Sprite::create(texture, 0, 0, texture->width(), texture->height(), 0, 0);
}

std::filesystem::path changelanguagebtn::voicePackFile(const engine::Application& app, std::string_view language) {
    std::string root;
    switch (app.platform) {
        case engine::Platform::Android:
        case engine::Platform::IPhonePlayer: root = app.persistentDataPath + "/Resources/"; break;
        case engine::Platform::OSXPlayer: root = app.dataPath + "/Data/StreamingAssets/Resources/"; break;
        case engine::Platform::Other: root = app.dataPath + "/StreamingAssets/Resources/"; break;
    }
    // Only the pack name is put in lower case, not the folders: "spanish" gives
    // "sound/vo_spanish_3rdgrade" under the root. The file has to be stored under exactly that
    // name where file names are case-sensitive.
    const std::string pack = engine::toLower("VO_" + std::string(language) + "_3rdGrade");
    return std::filesystem::path(root + "sound/" + pack);
}

void changelanguagebtn::start() {
    const std::string language = currentLanguage(engine().prefs());
    std::shared_ptr<engine::Texture> texture = engine().service<engine::Resources>().loadTexture(language + "Flag");
    if (!texture) return;  // the list shows what is missing when it is built
    std::shared_ptr<engine::Sprite> picture =
        engine::Sprite::create(texture, 0, 0, texture->width(), texture->height(), 0, 0);
    // Both images are optional here, while the list build requires them once it reaches the
    // current language.
    if (engine::Image* image = flag.get()) image->sprite = picture;
    if (engine::Image* image = flagbtn.get()) image->sprite = picture;
}

void changelanguagebtn::LoadDataFlag() {
    // updatelanguageflaglist() adds buttons without removing old ones, so a second build would
    // double the list.
    if (parLangbtn.require().childCount() > 0) return;
    updatelanguageflaglist();
}

namespace {

void showVoiceLoader(bool shown) {
    if (VoiceOverLoader* voice = VoiceOverLoader::current.get()) voice->showLoader(shown);
}

}  // namespace

void changelanguagebtn::updatelanguageflaglist() {
    engine::Engine& eng = engine();
    showVoiceLoader(true);
    engine::Prefs& prefs = eng.prefs();
    std::string current = prefs.getString("Language");
    // The default is stored as well as used, because the marker test in the loop reads the
    // preference again and would otherwise match no entry.
    if (current.empty()) {
        current = "english";
        prefs.setString("Language", current);
    }
    const engine::Resources& resources = eng.service<engine::Resources>();
    const std::optional<std::string> list = resources.loadText("listlanguage");
    if (!list) throw engine::ScriptError("the language list 'listlanguage' is missing");
    const engine::JsonResult<languagelistdata> read = engine::fromJson<languagelistdata>(*list);
    if (!read.ok) throw engine::ScriptError("the language list cannot be read: " + read.error);
    // The list and the prefab are checked before the loop, so these failures leave the container
    // without new buttons.
    if (!langBtn) throw engine::MissingReference("changelanguagebtn: langBtn is not set");

    // A catalogue on this object wins over the shared current one. With neither, the list is still
    // built but the marker stays where it is.
    LanguageCatalogue* data = getComponent<LanguageCatalogue>();
    if (!data) data = LanguageCatalogue::current.get();
    engine::GameObject& container = parLangbtn.require();
    const std::vector<std::string>& country = read.value.country;
    for (std::size_t i = 0; i < country.size(); ++i) {
        languageTmp = country[i];
        engine::GameObject& button = eng.instantiate(langBtn, &container);
        button.setName(languageTmp);
        button.transform().setLocalScale({1, 1, 1});
        btn = button.getComponent<engine::Button>();

        // sk_country may be shorter than country: with 5 countries and 3 labels, entries 3 and 4
        // get an empty label.
        std::string label = i < read.value.sk_country.size() ? read.value.sk_country[i] : std::string();
        // The cast matters because toupper is undefined for negative values, which bytes above 127
        // have where char is signed.
        for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (auto* text = button.child(0).getComponent<engine::Text>()) text->text = label;

        std::shared_ptr<engine::Sprite> picture = flagSprite(resources, languageTmp);
        if (auto* image = button.child(1).getComponent<engine::Image>()) image->sprite = picture;
        // This is a substring test, so an entry also matches when the stored value merely contains
        // its name; the marker below needs an exact match.
        if (current.find(languageTmp) != std::string::npos) {
            flag.require().sprite = picture;
            flagbtn.require().sprite = picture;
        }

        const bool packStored = std::filesystem::exists(voicePackFile(eng.application(), languageTmp));
        button.child(2).setActive(languageTmp != "english" && !packStored);

        if (prefs.getString("Language") == languageTmp && data) placeMarker(data->posLanguage.require(), button, false);
    }
    showVoiceLoader(false);
}

}  // namespace faunix
