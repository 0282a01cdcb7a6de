#include "platform/ui/Text.h"

namespace engine {

ENGINE_NO_ACTIONS(Text)

Vector2 anchorFractions(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    const int column = i % 3, row = i / 3;  // the anchors run across, then down, three to a row
    return {static_cast<float>(column) * .5f, static_cast<float>(row) * .5f};
}

}  // namespace engine
