/*
 * Loads animal titles and descriptions in the chosen language, passes them to the catalogue and
 * labels, and switches the bar buttons and side-bar picture to the current card deck. start
 * settles the language first, because getlistAnimal builds the resource name from it;
 * getlistAnimal then fills the titles before the marker label reads one. textTmpUi and textTmpDesc
 * are shared scratch fields: a loader writes the raw text there, SetRTL or SetRTLDesc replaces it
 * with the converted text, and the loader copies the result on.
 */
#include "catalogue/MainDataAnimal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "platform/ar/ImageTargetTracker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/io/Json.h"
#include "platform/io/Prefs.h"
#include "platform/io/Strings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace faunix {

ENGINE_ACTIONS(MainDataAnimal, getlistAnimal, updatelanguageapp, GetTextList, changeCardLib, GetTextureSidebar, SetRTL,
               SetRTLDesc, changelanguageBtn, confirmlanguageBtn, resetPosLanguage, checkLanguage, resetLanguage,
               GetResetFlag, SelectItemObj, GetPostSelect, destroyGameObject, openUrlProduct)

engine::ClassInstance<MainDataAnimal> MainDataAnimal::current;

namespace {

// These numbers index both SidebarBtn and BottomBarBtn, so each must stay below the length of both
// lists; at() in changeCardLib throws otherwise.
constexpr std::array<int, 7> deck0{1, 4, 6, 8, 10, 12, 14};
constexpr std::array<int, 7> deck1{0, 3, 5, 7, 9, 11, 14};
constexpr std::array<int, 7> deck2{2, 3, 5, 7, 9, 11, 14};
constexpr std::array<int, 7> deck3{0, 3, 5, 7, 9, 11, 13};

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, as an empty one matches at every position.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A stored title as a right-to-left text wants it: line breaks for "<br>" and ">br<", no tabs.
std::string rtlTitleSource(std::string title) {
    replaceAll(title, "<br>", "\n");
    replaceAll(title, ">br<", "\n");
    std::erase(title, '\t');
    return title;
}

// Applied when a label is filled; TitleName itself keeps its underscores.
std::string shownTitle(std::string title) {
    std::replace(title.begin(), title.end(), '_', ' ');
    return title;
}

using engine::required;

}  // namespace

// The spans view constant arrays that live for the whole run, so callers may keep them. An unknown
// deck gives an empty span, which leaves both bars hidden.
std::span<const int> MainDataAnimal::deckSlots(int deck) {
    switch (deck) {
        case 0: return deck0;
        case 1: return deck1;
        case 2: return deck2;
        case 3: return deck3;
        default: return {};
    }
}

// Decks 0 and 1 have their pictures swapped in the list. Other values pass through unchecked,
// negative ones included, so GetTextureSidebar tests the range.
int MainDataAnimal::sidebarPicture(int deck) {
    if (deck == 0) return 1;
    if (deck == 1) return 0;
    return deck;
}

bool MainDataAnimal::isRtlLanguage(std::string_view language) {
    return language == "arabic" || language == "persian" || language == "hebrew";
}

engine::GameObject& MainDataAnimal::panel(MenuSlot slot) const {
    return engine::requiredSlot(menu, static_cast<std::size_t>(slot), "MainDataAnimal.menu");
}

engine::GameObject* MainDataAnimal::panelIfSet(MenuSlot slot) const {
    return engine::slotIfSet(menu, static_cast<std::size_t>(slot));
}

void MainDataAnimal::setPanel(MenuSlot slot, engine::Ref<engine::GameObject> panel) {
    engine::setSlot(menu, static_cast<std::size_t>(slot), std::move(panel));
}

void MainDataAnimal::awake() {
    rtlLanguage = false;
    current = *this;
    // The same object is registered under its base type too, so code that knows just
    // LanguageCatalogue reaches animalTitle here.
    LanguageCatalogue::current = *this;
}

const std::string* MainDataAnimal::animalTitle(std::string_view animal) const {
    const std::string* title = nullptr;
    // The loop runs on after a match, so the last of several equal names wins. The pointer refers
    // into _animData and is valid until the records are replaced or resized; it is null when no
    // name matches.
    for (const AnimData& record : _animData)
        if (record.Name == animal) title = &record.TitleName;
    return title;
}

void MainDataAnimal::start() {
    if (engine().application().deviceModel.find("iPad") != std::string::npos) required(vrbtn, "vrbtn").setActive(false);
    engine::Prefs& prefs = engine().prefs();
    language = prefs.getString("Language");
    if (language.empty()) language = "english";
    prefs.setString("Language", language);
    imageTargetFrameFilter = engine().findService<engine::ImageTargetTracker>();
    getlistAnimal();
}

void MainDataAnimal::onDestroy() {
    if (!imageTargetFrameFilter) return;
    // The tracker is looked up afresh instead of using the stored raw pointer, which may outlive
    // the service it points to.
    if (auto* tracker = engine().findService<engine::ImageTargetTracker>(); tracker && !tracker->trackerEnabled())
        tracker->setTrackerEnabled(true);
}

// A missing resource and invalid JSON are logged separately, but both return a default Json
// instead of throwing.
engine::Json MainDataAnimal::loadDescriptions() const {
    const std::string name = "animal_" + language + "_desc";
    std::optional<std::string> text = engine().service<engine::Resources>().loadText(name);
    if (!text) {
        log().error("MainDataAnimal: the description resource '" + name + "' is missing");
        return {};
    }
    std::string error;
    engine::Json document = engine::Json::parse(*text, &error);
    if (!document.isValid()) {
        log().error("MainDataAnimal: the description resource '" + name + "' is not valid JSON: " + error);
        return {};
    }
    return document;
}

engine::Text& MainDataAnimal::markerLabel() const {
    engine::GameObject& label = required(PosObj, "PosObj").child(0).child(0);
    engine::Text* text = label.getComponent<engine::Text>();
    if (!text) throw engine::MissingReference("MainDataAnimal: the marker label '" + label.path() + "' has no Text");
    return *text;
}

void MainDataAnimal::getlistAnimal() {
    engine().prefs().setString("Language", language);
    if (language == "japanese") {
        // The deck must be set before changeCardLib, which takes it from typeLib to store it and
        // to choose the slots.
        typeLib = 3;
        classAnimal = "japanese";
        changeCardLib();
    }
    // The voice-over module shows its loading indicator until the language's packs are in.
    VoiceOverModule* voice = _vMc.get();
    if (voice) voice->showLoader(true);

    const engine::Json data = loadDescriptions()["data"];
    const bool rtl = isRtlLanguage(language);
    for (std::size_t i = 0; i < _animData.size(); ++i) {
        const engine::Json entry = data[i];
        // Titles are matched by position and then checked by name: a record named "Ant" at index 0
        // takes entry 0 if that says "ant". On a mismatch the record keeps the title it had.
        if (entry["item_name"].asString() != engine::toLower(_animData[i].Name)) continue;
        textTmpUi = entry["items"][0]["value"].asString();
        textTmpDesc = entry["items"][3]["value"].asString();
        if (rtl) SetRTL(rtlTitleSource(textTmpUi));
        // Must follow SetRTL, which leaves the converted title in textTmpUi rather than returning
        // it.
        _animData[i].TitleName = textTmpUi;
    }

    reloadInterfaceTexts();
    refreshMarkerLabel();

    if (voice) voice->_LoadDataFile();
    if (flag) GetResetFlag();  // scenes without the language panel have no flag to show
}

void MainDataAnimal::refreshMarkerLabel() {
    engine::Text& label = markerLabel();
    label.gameObject().setActive(false);
    label.gameObject().setActive(true);
    // An empty catalogue also ends here, since even selection 0 is then out of range.
    if (selection < 0 || static_cast<std::size_t>(selection) >= _animData.size())
        throw engine::IndexOutOfRange("MainDataAnimal: selection " + std::to_string(selection) +
                                      " is outside the catalogue of " + std::to_string(_animData.size()));
    label.text = shownTitle(_animData[static_cast<std::size_t>(selection)].TitleName);
}

void MainDataAnimal::GetTextList(const std::string& animal) {
    const engine::Json data = loadDescriptions()["data"];
    const std::string wanted = engine::toLower(animal);
    const bool rtl = isRtlLanguage(language);
    for (int i = 0; i < searchedEntries; ++i) {
        const engine::Json entry = data[i];
        // Unlike getlistAnimal, this searches by name, so the entry's position does not matter.
        // The object test passes over indexes that hold no entry.
        if (!entry.isObject() || entry["item_name"].asString() != wanted) continue;
        textTmpUi = entry["items"][0]["value"].asString();
        textTmpDesc = entry["items"][3]["value"].asString();
        if (rtl) {
            SetRTL(rtlTitleSource(textTmpUi));
            SetRTLDesc(textTmpDesc);
        }
        // If either text is empty, all three labels keep what they showed before, though the
        // scratch fields have already changed.
        if (!textTmpUi.empty() && !textTmpDesc.empty()) {
            required(TitleAnimal, "TitleAnimal").text = shownTitle(textTmpUi);
            required(DescAnimal, "DescAnimal").text = textTmpDesc;
            markerLabel().text = shownTitle(textTmpUi);
        }
    }
}

void MainDataAnimal::changeCardLib() {
    engine().prefs().setInt("typeLib", typeLib);
    // Everything is hidden first, so the previous deck need not be known. Deck 0 then shows slots
    // 1, 4, 6, 8, 10, 12 and 14 on both bars.
    for (const auto& slot : SidebarBtn) required(slot, "a side-bar slot").setActive(false);
    for (const auto& slot : BottomBarBtn) required(slot, "a bottom-bar slot").setActive(false);
    const std::span<const int> shown = deckSlots(typeLib);
    for (int slot : shown) required(SidebarBtn.at(static_cast<std::size_t>(slot)), "a side-bar slot").setActive(true);
    for (int slot : shown)
        required(BottomBarBtn.at(static_cast<std::size_t>(slot)), "a bottom-bar slot").setActive(true);
    GetTextureSidebar(typeLib);
}

void MainDataAnimal::GetTextureSidebar(int typeTesture) {
    const int k = sidebarPicture(typeTesture);
    if (k < 0 || static_cast<std::size_t>(k) >= sideBarTexture.size())
        throw engine::IndexOutOfRange("MainDataAnimal: no side-bar picture " + std::to_string(k) + " (there are " +
                                      std::to_string(sideBarTexture.size()) + ")");
    engine::GameObject& picture = panel(MenuSlot::SideBar).child(0);
    engine::Image* image = picture.getComponent<engine::Image>();
    if (!image) throw engine::MissingReference("MainDataAnimal: '" + picture.path() + "' has no Image");
    image->sprite = sideBarTexture[static_cast<std::size_t>(k)];
}

void MainDataAnimal::SetRTL(const std::string& value) {
    // Without a converter the text passes through unchanged.
    textTmpUi = rtlConverter ? rtlConverter->convert(value) : value;
}

// GetTextList passes textTmpDesc itself, so value and the member are the same string; the member
// must not be changed before the conversion has read it.
void MainDataAnimal::SetRTLDesc(const std::string& value) {
    if (!rtlConverter) {
        textTmpDesc = value;
        return;
    }
    // A description runs over several lines: broken here, to the width of its label.
    const engine::Text* label = DescAnimal.get();
    const engine::RectTransform* rect = label ? label->getComponent<engine::RectTransform>() : nullptr;
    // Lines are broken at 95 % of the label's width, so a label 400 wide gets lines of up to 380.
    // Without a label or rectangle there is no width to break to, and the text is converted whole.
    textTmpDesc = rect ? rtlConverter->convertToWidth(value, rect->rect().width * .95f, label->fontSize)
                       : rtlConverter->convert(value);
}

}  // namespace faunix
