#pragma once
// InsertDataLanguage: the name label under an animal model. Each time it is enabled (InsertData)
// it shows the catalogue title of the animal named like its parent object ("Dog2" counts as
// "Dog"), with underscores as spaces and line feeds removed. Needs the catalogue hub
// (LanguageCatalogue::current, the scene's MainDataAnimal).

#include "platform/core/Actions.h"
#include "platform/core/Component.h"

namespace faunix {

class InsertDataLanguage : public engine::Component {
    ENGINE_COMPONENT(InsertDataLanguage)

public:
    void onEnable() override { InsertData(); }
    void InsertData();
};

}  // namespace faunix
