/*
 * Gives languageData an empty action table: nothing is callable by name.
 */
#include "localisation/languageData.h"

namespace faunix {

ENGINE_NO_ACTIONS(languageData)

}  // namespace faunix
