/*
 * Gives textEditObject an empty action table: nothing is callable by name.
 */
#include "localisation/textEditObject.h"

#include "platform/Text.h"

namespace faunix {

ENGINE_NO_ACTIONS(textEditObject)

}  // namespace faunix
