#include "platform/ui/Text.h"

namespace engine {

ENGINE_NO_ACTIONS(Text)

Vector2 anchorFractions(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    return {static_cast<float>(i % 3) * .5f, static_cast<float>(i / 3) * .5f};
}

}  // namespace engine
