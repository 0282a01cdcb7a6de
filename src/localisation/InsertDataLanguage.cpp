#include "localisation/InsertDataLanguage.h"

#include <algorithm>

#include "catalogue/MainDataAnimal.h"
#include "platform/GameObject.h"
#include "platform/Text.h"

namespace faunix {

ENGINE_ACTIONS(InsertDataLanguage, InsertData)

void InsertDataLanguage::InsertData() {
    engine::GameObject* parent = gameObject().parent();
    if (!parent) throw engine::MissingReference("InsertDataLanguage: the label has no parent object");
    std::string name = parent->name();
    if (name == "Dog2") name = "Dog";
    const MainDataAnimal& catalogue = MainDataAnimal::current.require();
    engine::Text* label = getComponent<engine::Text>();
    for (const AnimData& record : catalogue.animData()) {
        if (record.Name != name) continue;
        std::string title = record.TitleName;
        std::replace(title.begin(), title.end(), '_', ' ');
        std::erase(title, '\n');
        if (!label) throw engine::MissingReference("InsertDataLanguage: '" + gameObject().path() + "' has no Text");
        label->text = std::move(title);
    }
}

}  // namespace faunix
