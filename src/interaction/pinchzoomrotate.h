#pragma once
// pinchzoomrotate: the product showcase screen. A carousel of 3D models, one per product, each with
// a title picture and a store button; the shown model is turned by one finger and scaled by two.
//
//   start           product 0: its title picture and store button, its tap hint, its model.
//   CreateObject    the holder's first child (the previous model) is destroyed and a copy of
//                   ObjectCreate[posObject] made under ParentObject, at scale 1, position 0 and
//                   rotation (0, 180, 0); the product's pictures are shown.
//   NextObject / PrevObject   the next / previous product, wrapping at both ends.
//   OpenLink        the store page of the shown product (ProductStore).
//   update          two touches: step = (previous - current finger distance) / screen width * 5;
//                   objEdit's scale shrinks by the step, then is held within minsize..maxsize
//                   (judged by x, set on every axis). One touch: a drag starts on its first frame
//                   (TouchBegin = x); each moved frame, jarakMove = (TouchBegin - x) * -0.5 and
//                   objEdit turns by -jarakMove degrees about x (axis 0), y (axis 1) or z (any
//                   other axis); lifting the finger ends the drag.
//                   Keys held: R turns objEdit by (0, 0, -5), T by (0, 0, 5).

#include <memory>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Texture.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace faunix {

class pinchzoomrotate : public engine::Component {
    ENGINE_COMPONENT(pinchzoomrotate)

public:
    float jarakMove = 0;   // rotation step of the last drag frame
    float TouchBegin = 0;  // last x position of the drag
    float TouchMove = 0;
    engine::Vector2 doubleTouchBegin, doubleTouchMove, jarakPan;  // not read
    float maxsize = 2;                                            // scale bounds (set with the scene)
    float minsize = 0.5f;
    engine::Ref<engine::GameObject> objEdit;                   // the object turned and scaled
    engine::Ref<engine::Component> _eventSystem;               // not read
    bool doubleTouch = false;                                  // never set: one-finger turning always applies
    bool singleTouch = false;                                  // a one-finger drag is under way
    int axis = 1;                                              // 0 turns about x, 1 about y, any other value about z
    std::vector<engine::Prefab> ObjectCreate;                  // one model template per product
    std::vector<bool> istapavailables;                         // per product: its tap hint is shown
    int posObject = 0;                                         // the shown product
    engine::Ref<engine::GameObject> ParentObject;              // holder of the shown model
    engine::Ref<engine::GameObject> UITap;                     // the tap hint
    std::vector<std::shared_ptr<engine::Sprite>> buttonImage;  // per product
    std::vector<std::shared_ptr<engine::Sprite>> titleImage;   // per product
    engine::Ref<engine::Image> btnLink;                        // the store button
    engine::Ref<engine::Image> titleHeader;                    // the title picture

    void start() override;
    void update() override;

    void NextObject();
    void PrevObject();
    void OpenLink();
    void CheckAvailableTap(int id);
    void CreateObject();
    void openUrlProduct(int product);
};

}  // namespace faunix
