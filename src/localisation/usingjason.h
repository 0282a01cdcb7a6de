#pragma once
// usingjason: the loading screen in front of the feeding AR scene.
//   start      TextVersion shows the stored "version".
//   GoMulai    hides the caution notice, sets the bar to 0.01 and loads
//              "CardBoardPlusNewAnimalFeeding" in the background.
//   update     while the load runs opengameprogress = its progress + 0.08; every frame the bar's
//              fill = opengameprogress + 0.01.

#include <memory>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "shell/SceneNames.h"

namespace engine {
class AsyncOperation;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace faunix {

class usingjason : public engine::Component {
    ENGINE_COMPONENT(usingjason)

public:
    static constexpr const char* feedingScene = feedingSceneName;

    engine::Ref<engine::GameObject> imgCaution;  // the notice shown before loading
    engine::Ref<engine::Text> TextVersion;
    float opengameprogress = 0;
    engine::Ref<engine::Image> loaderimage;  // the bar (fill amount)
    std::shared_ptr<engine::AsyncOperation> async;

    void start() override;
    void update() override;
    void GoMulai();
};

}  // namespace faunix
