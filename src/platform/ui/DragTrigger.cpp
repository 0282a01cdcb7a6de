#include "platform/ui/DragTrigger.h"

namespace engine {

ENGINE_NO_ACTIONS(DragTrigger)

}  // namespace engine
