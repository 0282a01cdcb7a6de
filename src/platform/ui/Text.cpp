#include "platform/ui/Text.h"

namespace engine {

ENGINE_NO_ACTIONS(Text)

Vector2 anchorFractions(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    return {(i % 3) * .5f, (i / 3) * .5f};
}

}  // namespace engine
