/*
 * Starts a background scene load and turns its progress into a bar fill; async links GoMulai to
 * update.
 */
#include "localisation/usingjason.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"

namespace faunix {

ENGINE_ACTIONS(usingjason, GoMulai)

void usingjason::start() {
    TextVersion.require().text = engine().prefs().getString("version");
}

void usingjason::GoMulai() {
    imgCaution.require().setActive(false);
    loaderimage.require().fillAmount = 0.01f;
    opengameprogress = 0.01f;
    async = engine().scenes().loadSceneAsync(feedingScene);
}

void usingjason::update() {
    // Progress 0.5 gives 0.58 here and a fill of 0.59; once loading is done the last value stays.
    if (async && !async->isDone()) opengameprogress = async->progress() + 0.08f;
    loaderimage.require().fillAmount = opengameprogress + 0.01f;
}

}  // namespace faunix
