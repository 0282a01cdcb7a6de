#pragma once
// textEditObject: holds a list of labels for others to fill; no behaviour of its own.

#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}

namespace faunix {

class textEditObject : public engine::Component {
    ENGINE_COMPONENT(textEditObject)

public:
    std::vector<engine::Ref<engine::Text>> textObject;
};

}  // namespace faunix
