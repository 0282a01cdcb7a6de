/*
 * Puts a menu's labels and title clips into the current language and handles its panel buttons. At
 * start a routine measures the first label, adapts to the device, assigns the clips, then loads
 * the language file and fills the labels from it. Clips are set before the request, so a failed
 * load still leaves them in the chosen language while the labels keep their old texts. The button
 * handlers do not depend on the routine.
 */
#include "catalogue/menuBtnAnimal.h"

#include <cmath>

#include "localisation/LanguageText.h"
#include "localisation/textData.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Json.h"
#include "platform/io/Prefs.h"
#include "platform/io/Utf8.h"
#include "platform/io/Web.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace faunix {

ENGINE_ACTIONS(menuBtnAnimal, closePanel, openMenu, closeMenu, backToMain, toolsbtnfcn)

namespace {

using engine::required;

engine::RectTransform& rectOf(const engine::Text& label) {
    auto* rect = label.gameObject().getComponent<engine::RectTransform>();
    if (!rect)
        throw engine::MissingReference("menuBtnAnimal: the label '" + label.gameObject().path() +
                                       "' has no RectTransform");
    return *rect;
}

// Characters (code points) of a UTF-8 text.
std::size_t characters(const std::string& text) { return engine::utf8::length(text); }

// Gives the rectangle a height, keeping its anchors (and so its width).
void setHeight(engine::RectTransform& rect, float height) { rect.sizeDelta.y += height - rect.rect().height; }

}  // namespace

// Returns a reference to the member list, not a copy. A name without a branch here gets the
// English clips, so a new language needs its own line.
const menuBtnAnimal::Clips& menuBtnAnimal::clipsFor(const std::string& lang) const {
    if (lang == "spanish") return ACSpanish;
    if (lang == "french") return ACFrench;
    if (lang == "german") return ACGerman;
    if (lang == "turkish") return ACTurkish;
    if (lang == "chinese") return ACChinese;
    if (lang == "bahasa") return ACBahasa;
    if (lang == "korean") return ACKorean;
    if (lang == "japanese") return ACJapanese;
    if (lang == "arabic") return ACArabic;
    if (lang == "hebrew") return ACHebrew;
    if (lang == "thai") return ACThai;
    if (lang == "persian") return ACPersian;
    if (lang == "italian") return ACItalian;
    return ACEnglish;
}

// Only a text longer than longLabel shrinks; one of exactly that length keeps the full height. A
// start height of 50 becomes 20. Counting code points keeps multi-byte scripts from looking longer
// than they are.
float menuBtnAnimal::labelHeight(const std::string& text, float startHeight) {
    return characters(text) > longLabel ? startHeight * 0.4f : startHeight;
}

void menuBtnAnimal::start() { startRoutine(Start(), "Start"); }

engine::Routine menuBtnAnimal::Start() {
    rtllanguage = false;
    if (textEditObj.empty()) throw engine::IndexOutOfRange("menuBtnAnimal: textEditObj has no label 0");
    // Measured before any label is resized; labels 0 and 1 both take their height from this value.
    sizebtntools = rectOf(required(textEditObj[0], "textEditObj[0]")).rect().height;

    engine::Application& app = engine().application();
    // A substring test, so the model name may carry more than "iPad". vrbtn and rectTools must be
    // set only on such devices.
    if (app.deviceModel.find("iPad") != std::string::npos) {
        required(vrbtn, "vrbtn").setActive(false);
        required(rectTools, "rectTools").setEnabled(true);
    }

    language = currentLanguage(engine().prefs());
    const Clips& clips = clipsFor(language);
    // Too few clips throw at the first source without one; surplus clips are ignored.
    for (std::size_t i = 0; i < ASAnimal.size(); ++i) {
        if (i >= clips.size())
            throw engine::IndexOutOfRange("menuBtnAnimal: no title clip " + std::to_string(i) + " for " + language);
        required(ASAnimal[i], "ASAnimal[" + std::to_string(i) + "]").clip = clips[i];
    }

    const std::string address = languageDataAddress(app, language);
    std::shared_ptr<engine::WebRequest> request = engine().web().get(address);
    co_await request;
    // A failed request, like an unreadable file below, is logged and ends the routine with
    // rtllanguage still false.
    if (!request->succeeded()) {
        log().warning("menuBtnAnimal: " + address + ": " + request->error());
        co_return;
    }
    engine::JsonResult<textData> read = engine::fromJson<textData>(request->text());
    if (!read.ok) {
        log().warning("menuBtnAnimal: " + address + " is not a language data file: " + read.error);
        co_return;
    }
    const textData& data = read.value;
    rtllanguage = data.rtl;
    // Checks each index, so a file with too few texts throws at the first missing one; labels
    // filled before that keep their new text.
    auto ui = [&data](std::size_t index) -> const std::string& {
        if (index >= data.ui.size())
            throw engine::IndexOutOfRange("menuBtnAnimal: the language data file has no \"ui\"[" +
                                          std::to_string(index) + "]");
        return data.ui[index];
    };
    engine::RtlShaper& shaper = engine().service<engine::RtlShaper>();

    for (std::size_t k = 0; k < textEditObj.size(); ++k) {
        // An empty slot is skipped but still uses up its index, so the later labels keep their own
        // texts.
        engine::Text* label = textEditObj[k].get();
        if (!label) continue;
        const std::string& source = ui(firstIndex + k);
        if (rtllanguage) {
            // Both the tag and its mirrored spelling become line breaks before shaping, so the
            // shaper receives real newlines.
            const std::string lines = replaceAll(replaceAll(source, "<br>", "\n"), ">br<", "\n");
            if (k == 2) {
                // Only an upper-left alignment is mirrored; any other setting stays.
                if (label->alignment == engine::TextAnchor::UpperLeft)
                    label->alignment = engine::TextAnchor::UpperRight;
                const float width = rectOf(*label).rect().width;
                // Rounded down to a whole size: a screen 1100 high gives 27.5, so 27. Set before
                // the conversion below, which takes this style.
                arabicStyle.fontSize = static_cast<int>(std::floor(static_cast<float>(app.screenHeight) * 0.025f));
                const float scale = required(cnvs, "cnvs").screenScale(app.screenWidth, app.screenHeight);
                // The wrap width is the label's width times the canvas scale, less 15 %: 400 at
                // scale 2 gives 680.
                label->text = shaper.convertWithWordWrap(lines, width * scale * 0.85f, arabicStyle);
            } else {
                label->text = shaper.convert(lines);
            }
        } else {
            // The length is taken from the raw text, where a "<br>" counts as four characters.
            if (k == 0 || k == 1) setHeight(rectOf(*label), labelHeight(source, sizebtntools));
            label->text = replaceAll(source, "<br>", "\n");
            if (k == 12) label->alignment = engine::TextAnchor::UpperLeft;
        }
    }
}

// Destroys the panel, whereas closeMenu only hides its object, which openMenu can show again.
void menuBtnAnimal::closePanel(const engine::Ref<engine::GameObject>& pnlObj) {
    required(pnlObj, "the panel").destroy();
}

void menuBtnAnimal::openMenu(const engine::Ref<engine::GameObject>& gm) { required(gm, "the menu").setActive(true); }

void menuBtnAnimal::closeMenu(const engine::Ref<engine::GameObject>& gm) { required(gm, "the menu").setActive(false); }

void menuBtnAnimal::backToMain() {
    // panelChain may be unset, but a missing panelInteraction throws before the scene is loaded.
    if (panelChain) panelChain->destroy();
    required(panelInteraction, "panelInteraction").setActive(true);
    engine().scenes().loadScene(mainScene);
}

// Toggles one of two tools. 0 picks slot 1, any other value slot 2, and 3 - t is the remaining
// slot. The same number indexes the tool in panelAR and its indicator among the bar's children.
void menuBtnAnimal::toolsbtnfcn(int which) {
    const std::size_t t = which != 0 ? 2 : 1;
    const std::size_t o = 3 - t;
    if (panelAR.size() < 3) throw engine::IndexOutOfRange("menuBtnAnimal: panelAR needs the tool bar and two tools");
    // All objects are fetched before any is switched, so an unset panelAR entry throws with the
    // panels unchanged.
    engine::GameObject& bar = required(panelAR[0], "panelAR[0]");
    engine::GameObject& tool = required(panelAR[t], "panelAR[" + std::to_string(t) + "]");
    engine::GameObject& other = required(panelAR[o], "panelAR[" + std::to_string(o) + "]");
    engine::GameObject& indicator = bar.child(t);
    engine::GameObject& otherIndicator = bar.child(o);
    // The indicator decides, not the tool panel. Under a hidden parent it counts as off, so the
    // tool is opened. Either way the other tool and its indicator end up off.
    if (indicator.activeInHierarchy()) {
        tool.setActive(false);
        other.setActive(false);
        otherIndicator.setActive(false);
        indicator.setActive(false);
    } else {
        tool.setActive(true);
        other.setActive(false);
        otherIndicator.setActive(false);
        indicator.setActive(true);
    }
}

}  // namespace faunix
