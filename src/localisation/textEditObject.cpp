/*
 * Only states, through the macro, that textEditObject offers no actions.
 */
#include "localisation/textEditObject.h"

#include "platform/ui/Text.h"

namespace faunix {

ENGINE_NO_ACTIONS(textEditObject)

}  // namespace faunix
