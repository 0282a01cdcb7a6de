#include "platform/ui/Mask.h"

namespace engine {

ENGINE_NO_ACTIONS(Mask)

}  // namespace engine
