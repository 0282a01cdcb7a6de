#pragma once
// selfiesControl: selfie mode. One animal (a child of objEdit3) at a time, stepped with the next
// and previous controls through the animals of the stored card deck; moved with two fingers
// (objEdit2, kept within x -9..9 and y -5..5), scaled by pinching (objEdit, within minsize and
// maxsize), turned by dragging (objEdit3 about its own up axis, objEdit about the world's x axis),
// tilted with the keys R and T. The fixed texts come from the language file (ui 38 on).
//
// Decks skip animals: deck 0 skips 4, 5, 12, 18, 20, 23, 25, 30; deck 1 skips 3, 5, 11, 17, 19,
// 22, 24, 29; deck 2 skips 3, 4, 11, 17, 19, 22, 24, 29; other decks do not step (only the wrap
// from the last child to the first and back moves). A step that would land past the last child
// (the last ones skipped) wraps to the first, as next from the last child does.
// Pinch and pan divide by the screen width / 200 and / 100 (whole numbers), at least 1.

#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace faunix {

class selfiesControl : public engine::Component {
    ENGINE_COMPONENT(selfiesControl)

public:
    int posAnimal = 0;
    int typeLib = 1;
    engine::Vector2 jarakMove, TouchBegin, TouchMove;
    engine::Vector2 doubleTouchBegin, doubleTouchMove, jarakPan;
    float maxsize = 200;
    float minsize = 40;
    // The three holders (their transforms are what moves).
    engine::Ref<engine::GameObject> objEdit, objEdit2, objEdit3;
    engine::Ref<engine::Camera> cam;
    bool doubleTouch = false;
    bool singleTouch = false;
    std::vector<engine::Ref<engine::Text>> textEditObj;

    static constexpr float panLimitX = 9;
    static constexpr float panLimitY = 5;

    void start() override;
    void update() override;

    void nextAnimal(int direction);
    // The stepping rule: forwards (0) or backwards (else) from posAnimal, over the deck's skips.
    void nextGenerator(int direction);
    void backToMainScene();

    // Whether the deck skips this child index.
    static bool skipped(int typeLib, int index);

private:
    void twoFingers();
    void oneFinger();
    void resetHolders();
    engine::Transform& outer() const;
    engine::Transform& middle() const;
    engine::Transform& inner() const;
};

}  // namespace faunix
