/*
 * Starts a background scene load on request and shows its progress on a bar refreshed every frame.
 */
#include "localisation/usingjason.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace faunix {

ENGINE_ACTIONS(usingjason, GoMulai)

void usingjason::start() { TextVersion.require().text = engine().prefs().getString("version"); }

void usingjason::GoMulai() {
    imgCaution.require().setActive(false);
    loaderimage.require().fillAmount = 0.01f;
    opengameprogress = 0.01f;
    async = engine().scenes().loadSceneAsync(feedingScene);
}

void usingjason::update() {
    // A progress of 0.5 gives 0.58 here and a fill of 0.59 below. Once the load is done, the last
    // value stays.
    if (async && !async->isDone()) opengameprogress = async->progress() + 0.08f;
    loaderimage.require().fillAmount = opengameprogress + 0.01f;
}

}  // namespace faunix
