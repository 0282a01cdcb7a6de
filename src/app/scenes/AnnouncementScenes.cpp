/*
 * Builds the announcement objects in code: a root object that pairs the data loader with its
 * manager, and a pop-up that lays announcements out as pages side by side behind a mask. Pages and
 * dots are not created here; they are described by templates, whose functions fill in the root
 * object they are given. The pop-up's visible parts are made first, and the handler then receives
 * references to them, so it is the point where the pager, the dots, the check box and the
 * templates meet. Drags on the strip of pages go to the pager, while the buttons call the
 * handler's methods by name.
 */
#include "app/scenes/AnnouncementScenes.h"

#include <string>

#include "announcements/AnnounceDataHandler.h"
#include "announcements/AnnouncementManager.h"
#include "announcements/AnnouncementUIHandler.h"
#include "app/scenes/InterfaceBuilders.h"
#include "app/scenes/LanguagePanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/DragTrigger.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace {

using namespace builders;
using engine::GameObject;

// Shared by the page template, the mask's viewport and the grid cell. They must stay equal so that
// exactly one page fills the viewport.
constexpr float pageWidth = 900;
constexpr float pageHeight = 560;
// Added to the width this gives the step between pages: 900 + 40 = 940 units, so page k starts 940
// * k from the strip's left edge.
constexpr float pageSpacing = 40;

// Interface texts of the language data.
constexpr faunix::InterfaceText newsText = faunix::InterfaceText::News;
constexpr faunix::InterfaceText dontShowAgainText = faunix::InterfaceText::DontShowAgain;

// The function stored in the prefab outlives this call, so it captures its own copy of the Ref
// instead of pointing at the parameter. The handler is resolved with require() only when a page is
// built.
engine::Prefab pageTemplate(const engine::Ref<faunix::AnnouncementUIHandler>& handler) {
    return engine::Prefab{
        "AnnouncementPage", [handler](GameObject& root) {
            root.setName("AnnouncementPage");
            place(root, {0, 1}, {0, 1}, {}, {pageWidth, pageHeight});
            root.addComponent<engine::Image>().color = {1, 1, 1, 1};
            // The whole page is a button. The method is given as a string, so renaming it in the
            // handler does not fail at compile time here.
            root.addComponent<engine::Button>().addCall(handler.require(), "OpenNotifURL");
            auto& content = root.addComponent<faunix::AnnouncementUIContent>();
            content._UITextTitle =
                label(uiObject(root, "Title", {.5f, 1}, {.5f, 1}, {0, -40}, {pageWidth - 60, 60}), "", 40);
            GameObject& picture = uiObject(root, "Picture", {.5f, 1}, {.5f, 1}, {0, -170}, {320, 180});
            auto& image = picture.addComponent<engine::Image>();
            // Keeps the picture from catching touches, so a tap on it reaches the page's button.
            image.raycastTarget = false;
            content._UIImage = image;
            for (int k = 0; k < announcementLineLabels; ++k) {
                GameObject& line = uiObject(root, "Line" + std::to_string(k), {.5f, 1}, {.5f, 1},
                                            {0, -290 - 36.f * static_cast<float>(k)}, {pageWidth - 80, 34});
                content._UITextDescription.emplace_back(label(line, "", 26));
                // Hidden lines are still in _UITextDescription, where index k is "Line" k.
                line.setActive(false);
            }
            GameObject& ok = uiObject(root, "OkButton", {.5f, 0}, {.5f, 0}, {0, 50}, {260, 72});
            ok.addComponent<engine::Image>().color = {0.2f, 0.6f, 0.9f, 1};
            ok.addComponent<engine::Button>().addCall(handler.require(), "SeeNextAnnouncement");
            content._UITextButtonOk = label(uiObject(ok, "Label", {0, 0}, {1, 1}), "", 32);
        }};
}

engine::Prefab dotTemplate() {
    return engine::Prefab{"AnnouncementDot", [](GameObject& root) {
                              root.setName("Dot");
                              place(root, {0, 1}, {0, 1}, {}, {24, 24});
                              auto& image = root.addComponent<engine::Image>();
                              image.color = {0.5f, 0.5f, 0.5f, 1};
                              image.raycastTarget = false;
                          }};
}

}  // namespace

void buildAnnouncementManager(engine::Scene& scene) {
    GameObject& holder = scene.createObject("AnnouncementManager");
    auto& loader = holder.addComponent<faunix::AnnounceDataHandler>();
    // The loader is added before the manager because the manager's field refers to it.
    holder.addComponent<faunix::AnnouncementManager>()._AnnounceDataHandler = loader;
}

faunix::AnnouncementUIHandler& buildAnnouncementPopUp(GameObject& canvas) {
    GameObject& popUp = uiObject(canvas, "AnnouncementPopUp", {0, 0}, {1, 1});
    popUp.addComponent<engine::Image>().color = {0, 0, 0, 0.6f};
    GameObject& container =
        uiObject(popUp, "Container", {.5f, .5f}, {.5f, .5f}, {}, {pageWidth + 80, pageHeight + 300});
    container.addComponent<engine::Image>().color = {0.95f, 0.95f, 0.9f, 1};
    addInterfaceText(uiObject(container, "Header", {.5f, 1}, {.5f, 1}, {0, -50}, {600, 70}), newsText, 44);

    GameObject& viewport = uiObject(container, "Viewport", {.5f, .5f}, {.5f, .5f}, {0, 20}, {pageWidth, pageHeight});
    // Only the page in the middle shows and takes touches; its neighbours wait beside it.
    viewport.addComponent<engine::Mask>().showMaskGraphic = false;
    GameObject& center = uiObject(viewport, "Center", {.5f, .5f}, {.5f, .5f}, {}, {10, 10});
    GameObject& panel = uiObject(viewport, "Panel", {0, .5f}, {0, .5f}, {}, {pageWidth, pageHeight});
    // With the pivot and anchor on the left edge, the strip starts flush with the viewport and the
    // first page fills it.
    panel.getComponent<engine::RectTransform>()->pivot = {0, .5f};
    auto& grid = panel.addComponent<engine::GridLayoutGroup>();
    grid.cellSize = {pageWidth, pageHeight};
    grid.spacing = {pageSpacing, 0};
    // The panel is only one page wide, so without a fixed single row the grid would wrap further
    // pages downwards.
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
    grid.constraintCount = 1;
    auto& pager = viewport.addComponent<faunix::UIScrollSnap>();
    pager._Center = *center.getComponent<engine::RectTransform>();
    pager._Panel = *panel.getComponent<engine::RectTransform>();
    pager._LerpSpeed = 10;
    auto& drags = panel.addComponent<engine::DragTrigger>();
    // The drag callbacks run after this function has returned, so they carry a Ref by value.
    engine::Ref<faunix::UIScrollSnap> pagerRef(pager);
    drags.beginDrag.add(pager, [pagerRef](const engine::PointerEvent&) { pagerRef->StartDrag(); });
    drags.endDrag.add(pager, [pagerRef](const engine::PointerEvent&) { pagerRef->EndDrag(); });

    GameObject& dots = uiObject(container, "Dots", {.5f, 0}, {.5f, 0}, {0, 110}, {400, 30});
    auto& dotRow = dots.addComponent<engine::GridLayoutGroup>();
    // Matches the size set in dotTemplate. Ten dots take 10 * 24 + 9 * 16 = 384 of the row's 400
    // units; an eleventh would overhang.
    dotRow.cellSize = {24, 24};
    dotRow.spacing = {16, 0};
    dotRow.constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
    dotRow.constraintCount = 1;
    dotRow.childAlignment = engine::TextAnchor::MiddleCenter;

    GameObject& checkBox = uiObject(container, "CheckBox", {.5f, 0}, {.5f, 0}, {-200, 50}, {48, 48});
    checkBox.addComponent<engine::Image>();
    auto& toggle = checkBox.addComponent<engine::Toggle>();
    toggle.isOn = false;
    addInterfaceText(uiObject(container, "CheckBoxLabel", {.5f, 0}, {.5f, 0}, {60, 50}, {420, 48}), dontShowAgainText,
                     28);

    GameObject& loader = uiObject(container, "Loader", {.5f, .5f}, {.5f, .5f}, {}, {120, 120});
    loader.addComponent<engine::Image>();
    loader.setActive(false);

    // The handler sits beside the pop-up, not inside it: the pop-up is deactivated below, and a
    // component on an inactive object would not get its start.
    GameObject& owner = canvas.createChild("Announcements");
    auto& handler = owner.addComponent<faunix::AnnouncementUIHandler>();
    handler._IsShowOnStart = true;
    handler._PopUpObject = popUp;
    handler._PopUpContainer = container;
    // Ticked means "don't show again", as the label says, although the field's name reads the
    // other way round.
    handler._UICheckBoxShowAgainToday = toggle;
    handler._Loader = loader;
    handler._UIScrollContent = pager;
    handler._UIContentParent = panel;
    handler._UIContentTemplate = pageTemplate(handler);
    handler._UIDotParent = dots;
    handler._Dot = dotTemplate();
    // A visible way out besides the last page's button and the back key.
    faceButton(container, "Close", iconFace("close", faunix::InterfaceText::Close), {1, 1}, {-50, -50}, {72, 72},
               handler, "CloseNotif");
    // One call hides the whole subtree, while each child keeps its own active flag for when the
    // pop-up opens.
    popUp.setActive(false);
    return handler;
}
