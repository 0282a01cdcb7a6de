#pragma once
// GetSupportPopupMenu: the support pop-up. Each time it is shown (onEnable) UpdateIcon picks the
// icon and the address of its button for MainDataAnimal::current->language:
//   "korean"    sprite[1], Link[2]
//   "japanese"  sprite[0], Link[1]
//   otherwise   sprite[0], Link[0]
// The address goes to ObjectLink->linkStore.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Texture.h"

namespace engine {
class Image;
}

namespace faunix {

class objectLink;

class GetSupportPopupMenu : public engine::Component {
    ENGINE_COMPONENT(GetSupportPopupMenu)

public:
    std::vector<std::shared_ptr<engine::Sprite>> sprite;  // 0 the default icon, 1 the Korean icon
    engine::Ref<engine::Image> image;                     // the icon
    engine::Ref<objectLink> ObjectLink;                   // the pop-up's button
    std::vector<std::string> Link;                        // 0 default, 1 Japanese, 2 Korean

    void onEnable() override;

    void UpdateIcon();
};

}  // namespace faunix
