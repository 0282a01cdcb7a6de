#pragma once
// loadflag: a flag picture with a delayed scene change.
//   start          flag shows the picture named by the stored "Language" (no default) + "Flag",
//                  the whole texture, pivot in the centre.
//   GetScene(name) shows loadingPanel, waits 1.5 s, opens the scene `name`.

#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace faunix {

class loadflag : public engine::Component {
    ENGINE_COMPONENT(loadflag)

public:
    static constexpr float sceneDelay = 1.5f;

    engine::Ref<engine::Image> flag;
    engine::Ref<engine::GameObject> loadingPanel;

    void start() override;
    void GetScene(std::string nameScene);
};

}  // namespace faunix
