#pragma once
// LanguageCatalogue: what the language components need of the catalogue hub: the animals' titles
// in the current language (for the name labels under the models) and the selection marker of the
// language list. The catalogue folder's MainDataAnimal is the hub; it registers itself here as it
// registers itself as MainDataAnimal::current.

#include <string>
#include <string_view>

#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

namespace faunix {

class LanguageCatalogue : public engine::Component {
public:
    // The hub created last; empty once its scene is gone.
    static inline engine::ClassInstance<LanguageCatalogue> current;

    engine::Ref<engine::GameObject> posLanguage;  // selection marker of the language list

    // The title of the last catalogue record named `animal`, or nullptr when there is none.
    virtual const std::string* animalTitle(std::string_view animal) const = 0;
};

}  // namespace faunix
