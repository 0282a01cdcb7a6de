#pragma once
// BananaController: the monkey's banana, on the monkey's model.
//
//   onEnable    every renderer under the model (inactive ones included) on an object tagged
//               "banana" off: the monkey starts without a banana in its hand.
//   activebanana / disablebanana   those renderers on / off.
//   lateUpdate  (after the frame's updates) cuurentBaseState = the animator's current state;
//               in "Base Layer.diam_ambil_pisang" with bananaActive: bananaActive off and `banana`
//               hidden; in "Base Layer.makan_pisang" without it: bananaActive on, and `banana`
//               shown, its default animation started and hidden again in the same step.
//
// `banana` (a scene setting) plays its animation through its Animator: "the default clip" is the
// controller's default state. A banana without an Animator fails that step, logged.

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace faunix {

class BananaController : public engine::Component {
    ENGINE_COMPONENT(BananaController)

public:
    static const int ambilPisang;  // "Base Layer.diam_ambil_pisang"
    static const int makanPisang;  // "Base Layer.makan_pisang"

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> banana;  // scene setting
    int cuurentBaseState = 0;
    bool bananaActive = false;

    void start() override;
    void onEnable() override;
    void lateUpdate() override;

    void activebanana();
    void disablebanana();

private:
    void switchBananas(bool shown);
};

}  // namespace faunix
