/*
 * Builds the language panel as a tree of objects and ties it to two components on one object: the
 * catalogue data, which handles choice, confirm and cancel, and the list, which gets the button
 * template and the container for it. A tap on the menu's language button calls the list's loading
 * and the data's check, and opens the panel. Both components reach the panel's objects through the
 * references stored here, so a change to the nesting affects them too. The two helpers outside the
 * builder make single labels follow the language.
 */
#include "app/scenes/LanguagePanel.h"

#include <memory>

#include "app/scenes/InterfaceBuilders.h"
#include "catalogue/MainDataAnimal.h"
#include "localisation/ChangeFont.h"
#include "localisation/ShapedRtl.h"
#include "localisation/TextUI.h"
#include "localisation/changelanguagebtn.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RtlShaper.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* defaultFont = "DejaVuSans";  // Latin, Arabic, Persian and Hebrew
constexpr const char* thaiFont = "Loma";

// Reuses a RectTransform the object already has, because the panel may be the scene's own slot
// panel, which can bring one; its anchors, position and size are overwritten.
engine::RectTransform& place(engine::GameObject& object, engine::Vector2 anchor, engine::Vector2 position,
                             engine::Vector2 size) {
    auto* rect = object.getComponent<engine::RectTransform>();
    if (!rect) rect = &object.addComponent<engine::RectTransform>();
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return *rect;
}

engine::Text& label(engine::GameObject& object, int size, engine::TextAnchor alignment) {
    auto& text = object.addComponent<engine::Text>();
    text.font = defaultFont;
    text.fontSize = size;
    text.alignment = alignment;
    text.raycastTarget = false;
    return text;
}

// One language button: the button itself, 0 its short label, 1 its flag, 2 the download badge.
engine::Prefab languageButton(const engine::Ref<faunix::MainDataAnimal>& data) {
    // The lambda keeps its own Ref to the data because the list stores this template and uses it
    // after buildLanguagePanel has returned.
    return {"LanguageButton", [data](engine::GameObject& root) {
                place(root, {.5f, .5f}, {0, 0}, {160, 140});
                root.addComponent<engine::Image>().color = engine::Color::white();
                auto& button = root.addComponent<engine::Button>();
                // Each button passes itself as the argument, so one action can serve the whole
                // list and tell the languages apart by the object pressed.
                button.addCall(*data, "changelanguageBtn", engine::Ref<engine::GameObject>(root));
                // Creation order sets the child indices given above, so a further child belongs
                // after the badge.
                engine::GameObject& text = root.createChild("Label");
                place(text, {.5f, 0}, {0, 20}, {150, 36});
                label(text, 24, engine::TextAnchor::MiddleCenter);
                engine::GameObject& picture = root.createChild("Flag");
                place(picture, {.5f, 1}, {0, -50}, {96, 64});
                picture.addComponent<engine::Image>().raycastTarget = false;
                // The badge's look: its picture, and as its child the mark shown during a transfer.
                engine::GameObject& badge = root.createChild("Badge");
                place(badge, {1, 1}, {-16, -16}, {28, 28});
                engine::GameObject& look = badge.createChild("Look");
                place(look, {.5f, .5f}, {0, 0}, {28, 28});
                look.addComponent<engine::Image>().color = engine::Color{0.95f, 0.55f, 0.1f, 1};
                engine::GameObject& progress = look.createChild("Progress");
                place(progress, {.5f, .5f}, {0, 0}, {28, 28});
                progress.addComponent<engine::Image>().color = engine::Color::white();
                // Hidden separately from the badge: switching the badge on shows its picture alone
                // until this mark is switched on too.
                progress.setActive(false);
                badge.setActive(false);
            }};
}

engine::Button& button(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                       engine::Vector2 position, faunix::InterfaceText text) {
    engine::GameObject& object = parent.createChild(name);
    place(object, anchor, position, {220, 70});
    object.addComponent<engine::Image>();
    auto& result = object.addComponent<engine::Button>();
    engine::GameObject& caption = object.createChild("Label");
    place(caption, {.5f, .5f}, {0, 0}, {210, 60});
    label(caption, 28, engine::TextAnchor::MiddleCenter);
    addInterfaceText(caption, text, 28);
    return result;
}

}  // namespace

faunix::TextUI& addInterfaceText(engine::GameObject& object, faunix::InterfaceText shown, int fontSize) {
    // An existing Text keeps its alignment and colour. A bare object gets a centred Text here, so
    // its colour can only be set after this call.
    if (!object.getComponent<engine::Text>()) label(object, fontSize, engine::TextAnchor::MiddleCenter);
    auto& text = object.addComponent<faunix::TextUI>();
    text.idx = faunix::textIndex(shown);
    text._fontSize = fontSize;
    text._fontDefSize = fontSize;
    text.Fdefault = {defaultFont, thaiFont};
    return text;
}

// Sets fonts and sizes only: it adds no Text and stores no text index, so the words stay with
// whoever fills the label.
faunix::ChangeFont& addFontSwitch(engine::GameObject& object, int fontSize) {
    auto& font = object.addComponent<faunix::ChangeFont>();
    font._fontSize = fontSize;
    font._fontDefSize = fontSize;
    font.Fdefault = {defaultFont, thaiFont};
    return font;
}

void buildLanguagePanel(engine::GameObject& canvas, faunix::MainDataAnimal& data) {
    engine::Engine& engine = canvas.engine();
    data.rtlConverter = std::make_shared<faunix::ShapedRtl>(engine.service<engine::RtlShaper>());

    auto& list = data.gameObject().addComponent<faunix::changelanguagebtn>();
    list.langBtn = languageButton(engine::Ref<faunix::MainDataAnimal>(data));

    // The menu's language button with the current flag.
    engine::GameObject& menuButton = canvas.createChild("LanguageMenuButton");
    place(menuButton, {1, 1}, {-70, -60}, {96, 64});
    auto& menuFlag = menuButton.addComponent<engine::Image>();
    data.flagbtn = menuButton;
    list.flagbtn = menuFlag;
    builders::addCaption(menuButton, faunix::InterfaceText::Language, 0);  // no wider: the corner is near

    // The panel: menu slot 4 when the scene has made it, else a new one. Opaque: the screen
    // behind must not show through its list.
    engine::GameObject* slot = data.panelIfSet(faunix::MenuSlot::LanguagePanel);
    // A slot panel is adapted in place: it keeps the children it has, and the ones below are added
    // to them.
    engine::GameObject& panel = slot ? *slot : canvas.createChild("LanguagePanel");
    place(panel, {.5f, .5f}, {0, 70}, {900, 700});  // above the AR menu's bottom row
    if (!panel.getComponent<engine::Image>()) panel.addComponent<engine::Image>();
    panel.getComponent<engine::Image>()->color = engine::Color::white();
    engine::GameObject& title = panel.createChild("Title");
    place(title, {.5f, 1}, {0, -50}, {800, 60});
    addInterfaceText(title, faunix::InterfaceText::ChooseLanguage, 36);

    // The current language's flag, in the panel's title row: at the top of the screen the menu's
    // language button already shows it (and is the one that opens the panel).
    engine::GameObject& flag = panel.createChild("Flag");
    place(flag, {0, 1}, {70, -50}, {96, 64});
    engine::GameObject& flagPicture = flag.createChild("Picture");
    place(flagPicture, {.5f, .5f}, {0, 0}, {96, 64});
    list.flag = flagPicture.addComponent<engine::Image>();
    data.flag = flag;

    engine::GameObject& container = panel.createChild("ListLanguage");
    place(container, {.5f, .5f}, {0, 20}, {860, 480});
    auto& grid = container.addComponent<engine::GridLayoutGroup>();
    grid.cellSize = {160, 140};
    grid.spacing = {10, 10};
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // Five columns take 5 x 160 + 4 x 10 = 840 of the container's 860 units, and three rows take 3
    // x 140 + 2 x 10 = 440 of its 480. A sixteenth language would start a fourth row, and four
    // rows need 590.
    grid.constraintCount = 5;
    list.parLangbtn = container;

    // The marker is a child of the panel, not of the list, so the grid does not lay it out as a
    // cell. At 170 x 150 it exceeds a 160 x 140 button by 5 units on each side, and with
    // raycastTarget off it leaves taps to the button it covers.
    engine::GameObject& marker = panel.createChild("PosLanguage");
    place(marker, {.5f, .5f}, {0, 0}, {170, 150});
    marker.addComponent<engine::Image>().color = engine::Color{0.2f, 0.6f, 1, 0.4f};
    marker.getComponent<engine::Image>()->raycastTarget = false;
    data.posLanguage = marker;

    button(panel, "ConfirmButton", {.5f, 0}, {130, 60}, faunix::InterfaceText::Ok).addCall(data, "confirmlanguageBtn");
    button(panel, "CancelButton", {.5f, 0}, {-130, 60}, faunix::InterfaceText::Cancel)
        .addCall(data, "resetPosLanguage", engine::Ref<engine::GameObject>(panel));
    panel.setActive(false);
    data.setPanel(faunix::MenuSlot::LanguagePanel, panel);

    auto& open = menuButton.addComponent<engine::Button>();
    // The list loads first so that its buttons exist when checkLanguage puts the marker on the
    // current one.
    open.addCall(list, "LoadDataFlag");
    open.addCall(data, "checkLanguage");
    // Captures a Ref because `panel` is a local reference and the handler runs after this function
    // has returned.
    open.onClick.add(panel, [panelRef = engine::Ref<engine::GameObject>(panel)] { panelRef->setActive(true); });
}
