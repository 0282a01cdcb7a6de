/*
 * Shows one child of a holder at a time and turns touches into scale, position and rotation on
 * three holders. nextAnimal hides the current child, lets nextGenerator pick an index by deck,
 * wraps it, shows the new child and resets the holders. update chooses twoFingers or oneFinger by
 * touch count. The flags singleTouch and doubleTouch mark a gesture in progress, and each handler
 * clears the other's flag when it begins, so the next gesture starts from fresh positions.
 */
#include "capture/selfiesControl.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "localisation/LanguageText.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/io/Prefs.h"
#include "shell/SceneNames.h"

namespace faunix {

ENGINE_ACTIONS(selfiesControl, nextAnimal, nextGenerator, backToMainScene)

namespace {

constexpr std::array<std::array<int, 8>, 3> skips{{
    {4, 5, 12, 18, 20, 23, 25, 30},
    {3, 5, 11, 17, 19, 22, 24, 29},
    {3, 4, 11, 17, 19, 22, 24, 29},
}};

// Screen width / parts in whole numbers, at least 1 (narrow screens would give 0).
float divisor(int screenWidth, int parts) { return static_cast<float>(std::max(1, screenWidth / parts)); }

}  // namespace

bool selfiesControl::skipped(int deck, int index) {
    // Guards the table lookup below, which has a row for decks 0 to 2.
    if (deck < 0 || deck > 2) return false;
    const auto& list = skips[static_cast<std::size_t>(deck)];
    return std::find(list.begin(), list.end(), index) != list.end();
}

void selfiesControl::start() {
    posAnimal = 0;
    startRoutine(readLanguageData(*this, 38, textEditObj, nullptr), "LoadTexts");
    engine::Prefs& prefs = engine().prefs();
    // Reads the deck that MainDataAnimal::changeCardLib stores under the same key.
    typeLib = prefs.hasKey("typeLib") ? prefs.getInt("typeLib") : 1;
}

void selfiesControl::nextGenerator(int direction) {
    if (typeLib < 0 || typeLib > 2) return;
    const int step = direction == 0 ? 1 : -1;
    // On deck 0, a forward step from 3 tries 4 and 5, both skipped, and settles on 6. The child
    // count is not known here, so the result can lie past the last child; nextAnimal wraps it.
    int next = posAnimal + step;
    while (skipped(typeLib, next)) next += step;
    posAnimal = next;
}

engine::Transform& selfiesControl::outer() const { return objEdit->transform(); }
engine::Transform& selfiesControl::middle() const { return objEdit2->transform(); }
engine::Transform& selfiesControl::inner() const { return objEdit3->transform(); }

void selfiesControl::nextAnimal(int direction) {
    engine::GameObject& holder = *objEdit3;
    const int count = static_cast<int>(holder.childCount());
    if (count == 0) return;
    // The old child must be hidden before posAnimal changes, as nothing else remembers which one
    // was showing. The range test covers an index that no longer fits the holder.
    if (posAnimal >= 0 && posAnimal < count) holder.child(static_cast<std::size_t>(posAnimal)).setActive(false);
    if (direction != 0) {
        if (posAnimal <= 0)
            posAnimal = count - 1;
        else
            nextGenerator(direction);
    } else {
        if (posAnimal < count - 1)
            nextGenerator(direction);
        else
            posAnimal = 0;
    }
    if (posAnimal >= count) posAnimal = 0;  // the skipped last ones: wrap to the first
    if (posAnimal < 0) posAnimal = count - 1;
    holder.child(static_cast<std::size_t>(posAnimal)).setActive(true);
    resetHolders();
}

// Gives the newly shown animal a neutral pose, so the previous one's pinch, pan and turns do not
// carry over.
void selfiesControl::resetHolders() {
    outer().setLocalPosition({0, 0, 50});
    outer().setLocalScale({100, 100, 100});
    outer().setLocalRotation(engine::Quaternion::identity());
    for (engine::Transform* t : {&middle(), &inner()}) {
        t->setLocalPosition({0, 0, 0});
        t->setLocalScale({1, 1, 1});
        t->setLocalRotation(engine::Quaternion::identity());
    }
}

void selfiesControl::backToMainScene() { engine().scenes().loadScene(mainSceneName); }

void selfiesControl::twoFingers() {
    const engine::Input& input = engine().input();
    const engine::Touch& t0 = input.touch(0);
    const engine::Touch& t1 = input.touch(1);
    const int screenWidth = engine().application().screenWidth;

    // Subtracting each finger's last movement recovers where it was before, so the pinch compares
    // two finger distances without storing one between frames.
    const engine::Vector2 before0 = t0.position - t0.deltaPosition;
    const engine::Vector2 before1 = t1.position - t1.deltaPosition;
    const float before = (before0 - before1).magnitude();
    const float now = (t0.position - t1.position).magnitude();
    // The divisor is cut to a whole number: on a screen 1080 wide it is 5, so fingers moving 50
    // further apart add 10 to the scale.
    const float grow = (now - before) / divisor(screenWidth, 200);
    engine::Vector3 scale = outer().localScale();
    scale = {scale.x + grow, scale.y + grow, scale.z + grow};
    // The same amount is added to every axis, so a uniform scale stays uniform and one component
    // is enough for each limit.
    if (scale.x > maxsize)
        scale = {maxsize, maxsize, maxsize};
    else if (scale.z < minsize)
        scale = {minsize, minsize, minsize};
    outer().setLocalScale(scale);

    const engine::Vector2 centre = (t0.position + t1.position) * 0.5f;
    // The first frame of a gesture takes the current centre as its start; otherwise the pan would
    // jump from where an earlier gesture ended.
    if (!doubleTouch) {
        doubleTouchBegin = doubleTouchMove = centre;
        doubleTouch = true;
        singleTouch = false;
    }
    if (t0.phase == engine::TouchPhase::Moved && t1.phase == engine::TouchPhase::Moved) {
        doubleTouchMove = centre;
        jarakPan = centre - doubleTouchBegin;
        const float dt = engine().time().deltaTime;
        const float d = divisor(screenWidth, 100);
        // With a screen 1080 wide d is 10, so a centre that moved 20 in a frame of 0.05 s shifts
        // the holder by 0.1.
        middle().translate({dt * jarakPan.x / d, dt * jarakPan.y / d, 0}, engine::Space::Self);
        engine::Vector3 p = middle().localPosition();
        p.x = std::clamp(p.x, -panLimitX, panLimitX);
        p.y = std::clamp(p.y, -panLimitY, panLimitY);
        middle().setLocalPosition(p);
        // Moving the start along makes jarakPan the movement since the last pan step, not since
        // the gesture began.
        doubleTouchBegin = centre;
    }
    // Once one finger lifts, the remaining one may start a turn on the next update, where
    // oneFinger takes a new TouchBegin.
    if (t0.phase == engine::TouchPhase::Ended || t1.phase == engine::TouchPhase::Ended ||
        t0.phase == engine::TouchPhase::Canceled || t1.phase == engine::TouchPhase::Canceled)
        doubleTouch = false;
}

void selfiesControl::oneFinger() {
    const engine::Touch& t = engine().input().touch(0);
    jarakMove = {0, 0};
    if (!singleTouch) {
        singleTouch = true;
        TouchBegin = t.position;
        doubleTouch = false;
    }
    if (t.phase == engine::TouchPhase::Moved) {
        TouchMove = t.position;
        jarakMove = t.position - TouchBegin;
        TouchBegin = t.position;
        // A sideways drag turns one holder and a vertical drag another, so spinning the animal
        // does not change the axis it tilts about.
        inner().rotate({0, -jarakMove.x, 0}, engine::Space::Self);
        outer().rotate({jarakMove.y, 0, 0}, engine::Space::World);
    }
    if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) singleTouch = false;
}

void selfiesControl::update() {
    const engine::Input& input = engine().input();
    // A single touch while doubleTouch is still set does nothing; the flag is cleared by an ended
    // or cancelled touch in twoFingers or by a frame without touches.
    if (input.touchCount() >= 2)
        twoFingers();
    else if (input.touchCount() == 1 && !doubleTouch)
        oneFinger();
    else if (input.touchCount() == 0) {
        singleTouch = false;
        doubleTouch = false;
    }
    if (input.getKey(engine::KeyCode::R)) outer().rotate({0, 0, -5}, engine::Space::Self);
    if (input.getKey(engine::KeyCode::T)) outer().rotate({0, 0, 5}, engine::Space::Self);
}

}  // namespace faunix
