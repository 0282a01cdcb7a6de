#include "platform/ui/Image.h"

namespace engine {

ENGINE_NO_ACTIONS(Image)

}  // namespace engine
