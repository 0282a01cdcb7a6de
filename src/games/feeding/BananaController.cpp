/*
 * Switches two separate things: the renderers tagged "banana" below this object, driven by the two
 * actions and by enabling, and the `banana` object, driven by lateUpdate from the animator's state
 * hash. The two paths share no state. start has to fill `anim` before lateUpdate runs, since the
 * state is read through it.
 */
#include "games/feeding/BananaController.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/world/Animator.h"
#include "platform/world/Renderer.h"

namespace faunix {

ENGINE_ACTIONS(BananaController, activebanana, disablebanana)

const int BananaController::ambilPisang = engine::Animator::fullPathHash("diam_ambil_pisang");
const int BananaController::makanPisang = engine::Animator::fullPathHash("makan_pisang");

void BananaController::start() { anim = getComponent<engine::Animator>(); }

void BananaController::onEnable() { switchBananas(false); }

void BananaController::switchBananas(bool shown) {
    for (engine::Renderer* renderer : gameObject().getComponentsInChildren<engine::Renderer>(true))
        if (renderer->gameObject().compareTag("banana")) renderer->setEnabled(shown);
}

void BananaController::activebanana() { switchBananas(true); }

void BananaController::disablebanana() { switchBananas(false); }

void BananaController::lateUpdate() {
    cuurentBaseState = anim.require().currentStateHash();
    // bananaActive makes each block run once per change of state, not on every frame the state
    // lasts. It starts false, so this block does nothing until makan_pisang has been seen once.
    if (cuurentBaseState == ambilPisang && bananaActive) {
        bananaActive = false;
        banana.require().setActive(false);
    }
    if (cuurentBaseState == makanPisang && !bananaActive) {
        bananaActive = true;
        engine::GameObject& fruit = banana.require();
        fruit.setActive(true);
        engine::Animator* player = fruit.getComponent<engine::Animator>();
        if (!player)
            throw engine::MissingReference("BananaController: the banana '" + fruit.path() + "' has no Animator");
        const engine::AnimatorController& clips = player->controller;
        // An empty defaultState falls back to the first listed state; a controller without states
        // plays nothing, which keeps front() off an empty list.
        if (!clips.states.empty())
            player->play(clips.defaultState.empty() ? clips.states.front().name : clips.defaultState);
        fruit.setActive(false);
    }
}

}  // namespace faunix
