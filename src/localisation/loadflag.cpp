/*
 * Shows the stored language's flag at start and, on request, puts up a loading panel and changes
 * scene after a pause held in a routine.
 */
#include "localisation/loadflag.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Routine.h"
#include "platform/io/Prefs.h"
#include "platform/ui/Image.h"

namespace faunix {

ENGINE_ACTIONS(loadflag, GetScene)

namespace {

// The scene name is taken by value so that the routine still owns it after the wait.
engine::Routine openAfterPause(engine::Engine& engine, std::string nameScene) {
    co_await engine::seconds(loadflag::sceneDelay);
    engine.scenes().loadScene(nameScene);
}

}  // namespace

void loadflag::start() {
    const std::string name = engine().prefs().getString("Language") + "Flag";
    std::shared_ptr<engine::Texture> texture = engine().service<engine::Resources>().loadTexture(name);
    // An empty stored language makes the name just "Flag", which ends here unless such a picture
    // exists.
    if (!texture) throw engine::ScriptError("loadflag: there is no flag picture '" + name + "'");
    flag.require().sprite = engine::Sprite::create(texture, 0, 0, texture->width(), texture->height(), .5f, .5f);
}

void loadflag::GetScene(std::string nameScene) {
    loadingPanel.require().setActive(true);
    startRoutine(openAfterPause(engine(), std::move(nameScene)), "GetScene");
}

}  // namespace faunix
