#include "platform/ui/RawImage.h"

namespace engine {

ENGINE_NO_ACTIONS(RawImage)

}  // namespace engine
