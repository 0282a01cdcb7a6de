// Interface pointer: ray cast order and filters, pointer over the interface, taps on buttons and
// toggles, drags (with drop on the target under the pointer) and scroll views.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace engine {
namespace {

// Public actions for buttons to call.
class UiProbe : public Component {
    ENGINE_COMPONENT(UiProbe)

public:
    // Actions append here in call order, so a test can check which calls ran, with what argument
    // and in what sequence.
    std::vector<std::string> seen;
    void count(int n) { seen.push_back("count " + std::to_string(n)); }
    void say(const std::string& text) { seen.push_back("say " + text); }
    // A null object is recorded as "pick none" and not dereferenced.
    void pick(GameObject* object) { seen.push_back("pick " + (object ? object->name() : std::string("none"))); }
    // Throws to show that one failing call is logged while the calls after it still run.
    void explode() { throw ScriptError("boom"); }
};
// Actions are looked up by these names at run time: addCall(probe, "count", 3) finds count here,
// while "fly" is not listed and ends up as a log error.
ENGINE_ACTIONS(UiProbe, count, say, pick, explode)

// Records the pointer events it receives into a shared list.
class PointerLog : public Component {
    ENGINE_COMPONENT(PointerLog)

public:
    // Borrowed, and has to be set before the first event arrives, because add() dereferences it
    // unchecked. Tile and slot point at the same vector, which makes the order of events between
    // different objects visible.
    std::vector<std::string>* events = nullptr;
    // Optional reactions to a drag. Each runs after its event has been recorded, and an empty one
    // is skipped.
    std::function<void(PointerLog&, const PointerEvent&)> onBegin, onMove, onEnd;

    // Turns off drops alone: with false the object still receives the other pointer events, but a
    // drop has to look for another taker.
    bool takesDrops = true;
    bool receivesPointerEvents() const override { return true; }
    bool receivesDrops() const override { return takesDrops; }
    void onPointerDown(const PointerEvent&) override { add("down"); }
    void onPointerUp(const PointerEvent&) override { add("up"); }
    void onPointerClick(const PointerEvent&) override { add("click"); }
    void onBeginDrag(const PointerEvent& e) override {
        add("begin");
        if (onBegin) onBegin(*this, e);
    }
    void onDrag(const PointerEvent& e) override {
        add("drag");
        if (onMove) onMove(*this, e);
    }
    void onEndDrag(const PointerEvent& e) override {
        add("end");
        if (onEnd) onEnd(*this, e);
    }
    // Names the dragged object as well as the receiver, giving "Slot drop Tile"; a drop without a
    // dragged object is written with "?".
    void onDrop(const PointerEvent& e) override { add("drop " + (e.dragged ? e.dragged->name() : std::string("?"))); }

private:
    void add(const std::string& what) { events->push_back(name() + " " + what); }
};
ENGINE_NO_ACTIONS(PointerLog)

GameObject& makeCanvas(Scene& scene, const char* name, int sortingOrder = 0) {
    // The canvas is a root object of the scene. Its order among the roots is the order of
    // creation, which matters when two canvases have the same sortingOrder or when a test shows
    // that sortingOrder wins over it.
    GameObject& canvas = scene.createObject(name);
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>().sortingOrder = sortingOrder;
    return canvas;
}

// A child with a centred rectangle (screen 1920 x 1080, scale factor 1).
GameObject& box(GameObject& parent, const char* name, Vector2 offset, Vector2 size) {
    GameObject& o = parent.createChild(name);
    RectTransform& rt = o.addComponent<RectTransform>();
    // Anchors and pivot keep their defaults, so the offset runs from the parent's centre to this
    // box's centre. An offset of {400, 0} directly under the canvas puts the centre at 960 + 400 =
    // 1360 on screen.
    rt.anchoredPosition = offset;
    rt.sizeDelta = size;
    return o;
}

std::vector<std::string> names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    out.reserve(objects.size());
    for (const GameObject* o : objects) out.push_back(o->name());
    return out;
}

// Press and release are given a step each, so the event system handles them in separate frames.
// The two points may differ, which lets a test release somewhere other than where it pressed.
void tap(Engine& e, Vector2 down, Vector2 up) {
    e.input().touchBegin(0, down);
    e.step();
    e.input().touchEnd(0, up);
    e.step();
}

const Vector2 centre{960, 540};

// Back (order 0): Panel{Card{Badge}}, Label. Front (order 5, made first): Popup.
struct RayScene {
    Engine e;
    GameObject *front, *back, *panel, *card, *badge, *label, *popup;

    RayScene() {
        // The scope lasts until the constructor returns, so the whole tree is in place before a
        // test casts a ray or steps the engine.
        Engine::BuildScope build(e);
        // Made before Back on purpose: by creation order alone Front would lie behind, so Popup
        // can come first only through the sorting order of 5.
        front = &makeCanvas(e.activeScene(), "Front", 5);
        back = &makeCanvas(e.activeScene(), "Back", 0);
        panel = &box(*back, "Panel", {0, 0}, {800, 600});
        panel->addComponent<Image>();
        card = &box(*panel, "Card", {0, 0}, {200, 200});
        card->addComponent<Image>();
        // Card spans x 860 to 1060. Badge is centred at 960 + 150 = 1110 and spans 1085 to 1135,
        // so it is a child of Card that lies wholly outside Card's rectangle but inside Panel's.
        badge = &box(*card, "Badge", {150, 0}, {50, 50});  // sticks out of the card on the right
        badge->addComponent<Image>();
        // A later sibling of Panel, so it lies in front of Panel and everything below Panel, Card
        // included.
        label = &box(*back, "Label", {0, 0}, {100, 100});
        label->addComponent<Text>();
        popup = &box(*front, "Popup", {0, 0}, {100, 100});
        popup->addComponent<Image>();
    }
    EventSystem& events() { return e.service<EventSystem>(); }
};

TEST(UiRaycastTest, FrontMostFirstAcrossCanvasesAndHierarchy) {
    RayScene s;
    // Popup leads by canvas order, Label by sibling order, and Card precedes Panel because a child
    // lies in front of its parent. Badge starts at x 1085 and is missed at 960.
    EXPECT_EQ(names(s.events().raycastAll(centre)), (std::vector<std::string>{"Popup", "Label", "Card", "Panel"}));
    // x 1100 is past Card's right edge at 1060 yet still hits its child Badge: without a mask, a
    // parent's rectangle does not limit its children.
    EXPECT_EQ(names(s.events().raycastAll({1100, 540})), (std::vector<std::string>{"Badge", "Panel"}));
    // Panel starts at x 560 and y 240, so nothing with a graphic covers this point. The canvases
    // fill the screen but carry no graphic and give no hit.
    EXPECT_TRUE(s.events().raycastAll({10, 10}).empty());
    EXPECT_TRUE(s.events().hitsAnything(centre));
    EXPECT_FALSE(s.events().hitsAnything({10, 10}));
}

TEST(UiRaycastTest, FiltersTargetsGroupsMasksAndInactiveObjects) {
    struct Case {
        const char* name;
        // Applied to a fresh scene before the ray is cast, so the cases cannot influence one
        // another.
        std::function<void(RayScene&)> change;
        Vector2 point;
        std::vector<std::string> expected;
    };
    // The point {1100, 540} lies in Badge and Panel but not in Card, so losing Badge there shows
    // that a setting on Card reached its child. At the centre the cases test order and the loss of
    // single objects. The nested canvas has order 9, above Front's 5, and Panel still stays behind
    // Popup: sortingOrder counts on the outer canvas.
    const Case cases[] = {
        {"label not a ray target",
         [](RayScene& s) { s.label->getComponent<Text>()->raycastTarget = false; },
         centre,
         {"Popup", "Card", "Panel"}},
        {"image disabled",
         [](RayScene& s) { s.popup->getComponent<Image>()->setEnabled(false); },
         centre,
         {"Label", "Card", "Panel"}},
        {"card inactive hides its subtree", [](RayScene& s) { s.card->setActive(false); }, {1100, 540}, {"Panel"}},
        {"group lets rays through its subtree",
         [](RayScene& s) { s.card->addComponent<CanvasGroup>().blocksRaycasts = false; },
         {1100, 540},
         {"Panel"}},
        {"disabled group blocks as usual",
         [](RayScene& s) {
             CanvasGroup& g = s.card->addComponent<CanvasGroup>();
             g.blocksRaycasts = false;
             // Disabling the component cancels its blocksRaycasts = false, so Badge is hit again.
             g.setEnabled(false);
         },
         {1100, 540},
         {"Badge", "Panel"}},
        {"mask clips what sticks out", [](RayScene& s) { s.card->addComponent<Mask>(); }, {1100, 540}, {"Panel"}},
        {"mask keeps what is inside",
         [](RayScene& s) { s.card->addComponent<Mask>(); },
         centre,
         {"Popup", "Label", "Card", "Panel"}},
        {"canvas disabled",
         [](RayScene& s) { s.front->getComponent<Canvas>()->setEnabled(false); },
         centre,
         {"Label", "Card", "Panel"}},
        {"an object with two graphics is one hit",
         [](RayScene& s) { s.card->addComponent<Text>(); },
         centre,
         {"Popup", "Label", "Card", "Panel"}},
        {"a nested canvas keeps the outer order",
         [](RayScene& s) { s.panel->addComponent<Canvas>().sortingOrder = 9; },
         centre,
         {"Popup", "Label", "Card", "Panel"}},
        {"sorting order beats hierarchy order",
         [](RayScene& s) { s.back->getComponent<Canvas>()->sortingOrder = 9; },
         centre,
         {"Label", "Card", "Panel", "Popup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RayScene s;
        c.change(s);
        // No step comes between the change and the ray: the cast has to read the current state of
        // the objects and not a result kept from an earlier frame.
        EXPECT_EQ(names(s.events().raycastAll(c.point)), c.expected);
        // The yes-or-no query has to agree with the full list for each case, including the
        // filters.
        EXPECT_EQ(s.events().hitsAnything(c.point), !c.expected.empty());
    }
}

TEST(UiRaycastTest, PointerOverInterfaceForMouseAndFingers) {
    RayScene s;
    EventSystem& events = s.events();
    // Mouse and finger 1 start on opposite sides of the question, one over empty space and one
    // over the interface, and swap places later. An answer taken from the wrong pointer would fail
    // in both halves.
    s.e.input().mouseMove({5, 5});
    s.e.input().touchBegin(1, centre);
    s.e.step();
    EXPECT_FALSE(events.isPointerOverUI());
    EXPECT_TRUE(events.isPointerOverUI(1));
    EXPECT_FALSE(events.isPointerOverUI(2));  // no such finger

    s.e.input().mouseMove(centre);
    s.e.input().touchMove(1, {5, 5});
    s.e.step();
    EXPECT_TRUE(events.isPointerOverUI());
    EXPECT_FALSE(events.isPointerOverUI(1));

    // Switching Panel off takes Card and Badge with it, so no graphic is left under the mouse. The
    // answer must change without another step, although the mouse has not moved.
    s.popup->setActive(false);
    s.label->setActive(false);
    s.panel->setActive(false);
    EXPECT_FALSE(events.isPointerOverUI());
}

// ---- buttons and toggles -----------------------------------------------------------------------

struct ButtonScene {
    Engine e;
    UiProbe* probe = nullptr;
    GameObject* target = nullptr;
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    // Counts the listener added in code, separately from the calls stored on the button, which
    // report through probe->seen.
    int clicks = 0;

    ButtonScene() {
        Engine::BuildScope build(e);
        probe = &e.activeScene().createObject("Probe").addComponent<UiProbe>();
        target = &e.activeScene().createObject("Target");
        canvas = &makeCanvas(e.activeScene(), "Canvas");
        GameObject& play = box(*canvas, "Play", {0, 0}, {200, 100});
        play.addComponent<Image>();
        GameObject& icon = box(play, "Icon", {0, 0}, {50, 50});  // a hit on the icon reaches the button
        icon.addComponent<Image>();
        button = &play.addComponent<Button>();
        // The listener captures this, so a ButtonScene must stay where it was built; a copy would
        // leave the listener counting in the original.
        button->onClick.add([this] { ++clicks; });
    }
};

TEST(UiButtonTest, TapRunsPersistentCallsAndLogsBrokenOnes) {
    ButtonScene s;
    // Six calls are queued in this order: count, explode, fly, count with a string, say, pick. The
    // three bad ones sit between good ones, so a button that stopped at the first failure would
    // lose "say hello" and "pick Target".
    s.button->addCall(*s.probe, "count", 3);
    s.button->addCall(*s.probe, "explode");
    // Calls that do not fit are refused by addCall; pushed in by hand, the press still logs them.
    s.button->calls.push_back({Ref<Component>(*s.probe), "fly", {}});
    s.button->calls.push_back({Ref<Component>(*s.probe), "count", std::string("three")});
    s.button->addCall(*s.probe, "say", std::string("hello"));
    s.button->addCall(*s.probe, "pick", Ref<GameObject>(s.target));

    // Pressed on Icon and released 40 pixels to the right. Icon ends at x 985, but Play reaches to
    // 1060, so the release is still on the button and the tap counts as a click.
    tap(s.e, centre, {1000, 550});
    EXPECT_EQ(s.probe->seen, (std::vector<std::string>{"count 3", "say hello", "pick Target"}));
    // The code listener runs once for the tap, whatever happened in the stored calls.
    EXPECT_EQ(s.clicks, 1);
    Log& log = s.e.log();
    EXPECT_TRUE(log.contains("ScriptError in UiProbe.explode on 'Probe': boom"));
    EXPECT_TRUE(log.contains("Button 'Canvas/Play': UiProbe has no action 'fly'"));
    EXPECT_TRUE(log.contains("Button 'Canvas/Play': UiProbe.count takes an int, not a string"));
    // One error for each broken call: the exception, the unknown action and the wrong argument
    // type.
    EXPECT_EQ(log.count(LogLevel::Error), 3u);

    // The runner's tap goes the same way; a call whose target is gone is logged and skipped.
    s.e.log().clear();
    s.probe->seen.clear();
    GameObject& gone = s.e.activeScene().createObject("Gone");
    // Empties the stored calls but leaves the onClick listener, which is why clicks goes on to 2
    // below.
    s.button->calls = {};
    // The call is added while its target still exists, so addCall has nothing to refuse. The
    // target disappears afterwards, and the button finds that out when it is pressed.
    s.button->addCall(gone.addComponent<UiProbe>(), "count", 1);
    s.button->addCall(*s.probe, "count", 2);
    gone.destroy();
    s.e.step();
    // The click is sent to Icon, which has no button of its own. It returns true because the
    // button on the parent, Play, takes it.
    EXPECT_TRUE(s.e.service<EventSystem>().click(*s.canvas->find("Play/Icon")));
    EXPECT_EQ(s.probe->seen, (std::vector<std::string>{"count 2"}));
    EXPECT_TRUE(s.e.log().contains("Button 'Canvas/Play': the target of 'count' is missing"));
    EXPECT_EQ(s.clicks, 2);
}

TEST(UiButtonTest, NoClickWhenNotInteractableOrReleasedElsewhere) {
    struct Case {
        const char* name;
        std::function<void(ButtonScene&)> change;
        Vector2 release;
        // Also decides the number of calls expected from press(): one when it returns true, none
        // when it returns false.
        bool pressable;  // what press() from code does afterwards
    };
    // Play ends at x 1060, so x 1300 is well outside. That case leaves the button itself usable
    // and press() still works, while in the other three the button refuses both the tap and
    // press(). The group sits on the canvas, so its setting has to reach down to the button.
    const Case cases[] = {
        {"released outside", [](ButtonScene&) {}, {1300, 540}, true},
        {"not interactable", [](ButtonScene& s) { s.button->interactable = false; }, centre, false},
        {"group not interactable", [](ButtonScene& s) { s.canvas->addComponent<CanvasGroup>().interactable = false; },
         centre, false},
        {"button disabled", [](ButtonScene& s) { s.button->setEnabled(false); }, centre, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonScene s;
        s.button->addCall(*s.probe, "count", 1);
        c.change(s);
        tap(s.e, centre, c.release);
        EXPECT_TRUE(s.probe->seen.empty());
        EXPECT_EQ(s.clicks, 0);
        // Called after the failed tap, on the same button: this tells a click lost by the pointer
        // from a button that cannot be pressed at all.
        EXPECT_EQ(s.button->press(), c.pressable);
        EXPECT_EQ(s.probe->seen.size(), c.pressable ? 1u : 0u);
    }
}

TEST(UiToggleTest, ClickFlipsAndRaisesOnChangeOnly) {
    Engine e;
    Toggle* toggle = nullptr;
    {
        Engine::BuildScope build(e);
        GameObject& canvas = makeCanvas(e.activeScene(), "Canvas");
        GameObject& box1 = box(canvas, "Check", {0, 0}, {60, 60});
        box1.addComponent<Image>();
        toggle = &box1.addComponent<Toggle>();
    }
    std::vector<bool> changes;
    toggle->onValueChanged.add([&](bool on) { changes.push_back(on); });
    // A toggle starts switched on. The flips below are counted from there, so the test stops here
    // if that does not hold.
    ASSERT_TRUE(toggle->isOn);
    tap(e, centre, centre);
    EXPECT_FALSE(toggle->isOn);
    toggle->setIsOn(false);  // no change, no event
    tap(e, centre, centre);
    EXPECT_TRUE(toggle->isOn);
    // Two taps give two entries. A third would mean that setIsOn(false) on a toggle already off
    // had raised the event.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    toggle->interactable = false;
    tap(e, centre, centre);
    EXPECT_TRUE(toggle->isOn);
}

// ---- drag and drop -----------------------------------------------------------------------------

struct DragScene {
    Engine e;
    std::vector<std::string> events;
    PointerLog *tile = nullptr, *slot = nullptr;
    // The screen centres of the two boxes: 960 + 400 = 1360 for the tile and 960 - 400 = 560 for
    // the slot. They must be changed together with the offsets below.
    Vector2 tileAt{1360, 540}, slotAt{560, 540};

    DragScene() {
        Engine::BuildScope build(e);
        GameObject& canvas = makeCanvas(e.activeScene(), "Canvas");
        GameObject& slotObject = box(canvas, "Slot", {-400, 0}, {200, 200});
        slotObject.addComponent<Image>();
        slot = &slotObject.addComponent<PointerLog>();
        slot->events = &events;
        // Made after the slot, so the tile lies in front of it once they overlap. The ray at the
        // drop point would meet the tile first if its group did not let rays through.
        GameObject& tileObject = box(canvas, "Tile", {400, 0}, {100, 100});
        tileObject.addComponent<Image>();
        tileObject.addComponent<CanvasGroup>();
        tile = &tileObject.addComponent<PointerLog>();
        tile->events = &events;
        // Like a letter tile: it follows the pointer and lets rays through while dragged.
        tile->onBegin = [](PointerLog& p, const PointerEvent&) {
            p.getComponent<CanvasGroup>()->blocksRaycasts = false;
        };
        tile->onMove = [](PointerLog& p, const PointerEvent& ev) {
            // Puts the tile's pivot on the pointer in screen pixels, so at the drop the tile
            // covers the very point where the target is looked for.
            p.getComponent<RectTransform>()->setPosition({ev.position.x, ev.position.y, 0});
        };
        tile->onEnd = [](PointerLog& p, const PointerEvent&) { p.getComponent<CanvasGroup>()->blocksRaycasts = true; };
    }

    // Five steps, one for each input. Dragging to the slot goes through x 1360, 1355, 960 and 560
    // and is released at 560. The first small move records nothing, the halfway move records both
    // begin and drag, and the next one a second drag.
    void drag(Vector2 to) {
        e.input().touchBegin(0, tileAt);
        e.step();
        e.input().touchMove(0, tileAt + Vector2{-5, 0});  // under the drag threshold
        e.step();
        e.input().touchMove(0, (tileAt + to) * .5f);
        e.step();
        e.input().touchMove(0, to);
        e.step();
        // Released where the last move ended, so no further drag is recorded before the up.
        e.input().touchEnd(0, to);
        e.step();
    }
};

TEST(UiDragTest, DropGoesToTheTargetUnderThePointer) {
    DragScene s;
    s.drag(s.slotAt);
    // The drop comes between up and end. At that moment the tile still lets rays through; its end
    // handler then makes it block again. No click is recorded after a drag.
    EXPECT_EQ(s.events,
              (std::vector<std::string>{"Tile down", "Tile begin", "Tile drag", "Tile drag", "Tile up",
                                        "Slot drop Tile", "Tile end"}));
    EXPECT_FLOAT_EQ(s.tile->getComponent<RectTransform>()->position().x, s.slotAt.x);
}

TEST(UiDragTest, ADropPassesThroughWhatDoesNotTakeDropsToItsParent) {
    DragScene s;
    {
        Engine::BuildScope build(s.e);
        // A child of the slot with the same centre, so it is the front-most hit at the drop point
        // once the tile lets rays through.
        GameObject& lying = box(s.slot->gameObject(), "Lying", {0, 0}, {100, 100});
        lying.addComponent<Image>();
        auto& log = lying.addComponent<PointerLog>();
        // Shares the common list, so a drop wrongly delivered here would show up as "Lying drop
        // Tile".
        log.events = &s.events;
        log.takesDrops = false;
    }
    s.drag(s.slotAt);
    EXPECT_EQ(s.events,
              (std::vector<std::string>{"Tile down", "Tile begin", "Tile drag", "Tile drag", "Tile up",
                                        "Slot drop Tile", "Tile end"}));
}

TEST(UiDragTest, DropOnEmptySpaceOnlyEndsTheDrag) {
    DragScene s;
    // The slot covers y 440 to 640, so nothing lies under this point. Up and end still arrive,
    // which lets the tile restore its state even when nobody takes the drop.
    s.drag({960, 100});
    EXPECT_EQ(s.events,
              (std::vector<std::string>{"Tile down", "Tile begin", "Tile drag", "Tile drag", "Tile up", "Tile end"}));
}

TEST(UiDragTest, ShortMoveStaysAClick) {
    DragScene s;
    s.e.input().touchBegin(0, s.tileAt);
    s.e.step();
    // A move of 3 pixels on each axis stays under the drag threshold: neither begin nor drag is
    // recorded, and the release becomes a click after the up.
    s.e.input().touchMove(0, s.tileAt + Vector2{3, 3});
    s.e.step();
    s.e.input().touchEnd(0, s.tileAt + Vector2{3, 3});
    s.e.step();
    EXPECT_EQ(s.events, (std::vector<std::string>{"Tile down", "Tile up", "Tile click"}));
}

TEST(UiScrollTest, DragOnAButtonScrollsTheViewInsteadOfClicking) {
    Engine e;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    UiProbe* probe = nullptr;
    {
        Engine::BuildScope build(e);
        probe = &e.activeScene().createObject("Probe").addComponent<UiProbe>();
        GameObject& canvas = makeCanvas(e.activeScene(), "Canvas");
        GameObject& view = box(canvas, "View", {0, 0}, {200, 200});  // x 860..1060
        view.addComponent<Image>();
        scroll = &view.addComponent<ScrollRect>();
        scroll->movementType = ScrollRect::MovementType::Clamped;
        scroll->vertical = false;
        // Without inertia the content stops with the finger, so the exact positions checked below
        // do not depend on further frames.
        scroll->inertia = false;
        GameObject& list = view.createChild("Content");
        content = &list.addComponent<RectTransform>();
        // Anchors and pivot at the middle of the left edge make the content start flush with the
        // view's left edge, at x 860.
        content->anchorMin = content->anchorMax = content->pivot = {0, .5f};
        // Twice the view's width, which leaves 400 - 200 = 200 pixels to scroll. The normalized
        // positions below are shares of this distance.
        content->sizeDelta = {400, 200};
        scroll->content = *content;
        GameObject& item = box(list, "Item", {0, 0}, {80, 80});
        RectTransform& itemRect = *item.getComponent<RectTransform>();
        itemRect.anchorMin = itemRect.anchorMax = {0, .5f};
        itemRect.anchoredPosition = {40, 0};  // centre at screen x 900
        item.addComponent<Image>();
        item.addComponent<Button>().addCall(*probe, "count", 1);
    }
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    // The move to 880 begins the drag and the next one scrolls. The distance is counted from 880
    // and not from the press at 900, so dragTo(780) shifts the content by 100.
    const auto dragTo = [&](float x) {
        e.input().touchBegin(0, {900, 540});
        e.step();
        e.input().touchMove(0, {880, 540});
        e.step();
        e.input().touchMove(0, {x, 540});
        e.step();
        e.input().touchEnd(0, {x, 540});
        e.step();
    };
    dragTo(780);  // 100 pixels past the drag threshold
    // 860 - 100 = 760, which is 100 of the 200 scrollable pixels and so a normalized position of
    // .5.
    EXPECT_FLOAT_EQ(content->screenRect().x, 760);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), .5f);
    // The press was on the button, yet its call did not run: the button takes no drags, so the
    // drag went up to the scroll view and the release was no click.
    EXPECT_TRUE(probe->seen.empty());

    // Asks for 380 more pixels where 100 are left. Item now spans x 760 to 840, so this press at
    // 900 lands on the view's own image and scrolls from there.
    dragTo(500);  // clamped at the right end
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
    // A quarter of 200 is 50, so the content's left edge moves to 860 - 50 = 810.
    scroll->setHorizontalNormalizedPosition(.25f);
    EXPECT_FLOAT_EQ(content->screenRect().x, 810);
    EXPECT_TRUE(probe->seen.empty());
}

}  // namespace
}  // namespace engine
