/*
 * Shows one model at a time from a list and lets touch and keys turn and scale objEdit. posObject
 * is the shared index: the next and previous steps change it, then CheckAvailableTap sets the tap
 * hint and CreateObject replaces the model and its pictures. The lists ObjectCreate,
 * istapavailables, buttonImage and titleImage are read with the same index, so each needs an entry
 * for every model. ActionAnim hides the same UITap on a press, and changing the model sets it
 * again from the list.
 */
#include "interaction/pinchzoomrotate.h"

#include <string>

#include "catalogue/ProductStore.h"
#include "interaction/TouchMath.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"

namespace faunix {

ENGINE_ACTIONS(pinchzoomrotate, NextObject, PrevObject, OpenLink, CheckAvailableTap, CreateObject, openUrlProduct)

namespace {

using engine::required;

template <class T>
std::size_t checkedIndex(const std::vector<T>& list, int index, const char* what) {
    // The sign is tested before the cast, because -1 would turn into a huge unsigned number.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw engine::IndexOutOfRange(std::string("pinchzoomrotate: no ") + what + " " + std::to_string(index) +
                                      " (there are " + std::to_string(list.size()) + ")");
    return static_cast<std::size_t>(index);
}

template <class T>
auto entry(const std::vector<T>& list, int index, const char* what) {
    return list[checkedIndex(list, index, what)];
}

}  // namespace

void pinchzoomrotate::start() {
    required(titleHeader, "titleHeader").sprite = entry(titleImage, 0, "title picture");
    required(btnLink, "btnLink").sprite = entry(buttonImage, 0, "button picture");
    posObject = 0;
    CheckAvailableTap(0);
    CreateObject();
}

void pinchzoomrotate::CheckAvailableTap(int id) {
    required(UITap, "UITap").setActive(entry(istapavailables, id, "tap flag"));
}

void pinchzoomrotate::CreateObject() {
    engine::GameObject& holder = required(ParentObject, "ParentObject");
    // The previous model (one already on its way out, from an earlier call this frame, is skipped).
    for (std::size_t i = 0; i < holder.childCount(); ++i) {
        if (holder.child(i).isDestroying()) continue;
        holder.child(i).destroy();
        // At most one model is removed per call, and the new one is added after this loop, so it
        // can't be taken for the old one.
        break;
    }
    // Indexed directly to bind a reference to the template in the list; entry() returns by value.
    const engine::Prefab& prefab = ObjectCreate[checkedIndex(ObjectCreate, posObject, "model template")];
    engine::GameObject& model = engine().instantiate(prefab, &holder);
    model.transform().setLocalScale({1, 1, 1});
    model.transform().setLocalPosition({0, 0, 0});
    model.transform().setLocalEulerAngles({0, 180, 0});
    required(btnLink, "btnLink").sprite = entry(buttonImage, posObject, "button picture");
    required(titleHeader, "titleHeader").sprite = entry(titleImage, posObject, "title picture");
}

void pinchzoomrotate::NextObject() {
    ++posObject;
    // With three templates, 2 steps to 3 and wraps to 0.
    if (posObject >= static_cast<int>(ObjectCreate.size())) posObject = 0;
    CheckAvailableTap(posObject);
    CreateObject();
}

void pinchzoomrotate::PrevObject() {
    --posObject;
    // With three templates, 0 steps to -1 and wraps to 2. An empty list leaves -1, which the index
    // check in CheckAvailableTap rejects.
    if (posObject < 0) posObject = static_cast<int>(ObjectCreate.size()) - 1;
    CheckAvailableTap(posObject);
    CreateObject();
}

void pinchzoomrotate::OpenLink() { openUrlProduct(posObject); }

void pinchzoomrotate::openUrlProduct(int product) {
    engine().service<ProductStore>().open(product, engine().application());
}

void pinchzoomrotate::update() {
    const engine::Input& in = input();
    if (in.touchCount() == 2) {
        engine::Transform& edited = required(objEdit, "objEdit").transform();
        // The width is cast to float, so nothing is rounded: on a 1000 pixel screen, fingers 100
        // pixels closer shrink the scale by 100 / 1000 * 5 = 0.5.
        const float step =
            pinchShrink(in.touch(0), in.touch(1)) / static_cast<float>(engine().application().screenWidth) * 5;
        edited.setLocalScale(edited.localScale() - engine::Vector3{step, step, step});
        clampUniformScale(edited, minsize, maxsize);
    }
    if (in.touchCount() == 1 && !doubleTouch) {
        const engine::Touch& t = in.touch(0);
        jarakMove = 0;
        // A new drag anchors at the finger, so its first frame gives no turn.
        if (!singleTouch) {
            singleTouch = true;
            TouchBegin = t.position.x;
        }
        if (t.phase == engine::TouchPhase::Moved) {
            TouchMove = t.position.x;
            // Half a degree per pixel: from 100 to 120 this is (100 - 120) * -0.5 = 10, and the
            // object turns by -10 degrees. The sideways movement is used whichever axis is chosen.
            jarakMove = (TouchBegin - t.position.x) * -0.5f;
            TouchBegin = t.position.x;
            engine::Transform& edited = required(objEdit, "objEdit").transform();
            if (axis == 0)
                edited.rotate({-jarakMove, 0, 0});
            else if (axis == 1)
                edited.rotate({0, -jarakMove, 0});
            else
                edited.rotate({0, 0, -jarakMove});
        }
        // Clearing the mark makes the next drag set its own anchor.
        if (t.phase == engine::TouchPhase::Ended) singleTouch = false;
    }
    // objEdit is asked for only while a key is held, so a frame without input doesn't fail when it
    // is unset.
    if (in.getKey(engine::KeyCode::R) || in.getKey(engine::KeyCode::T)) {
        engine::Transform& edited = required(objEdit, "objEdit").transform();
        if (in.getKey(engine::KeyCode::R)) edited.rotate({0, 0, -5});
        if (in.getKey(engine::KeyCode::T)) edited.rotate({0, 0, 5});
    }
}

}  // namespace faunix
