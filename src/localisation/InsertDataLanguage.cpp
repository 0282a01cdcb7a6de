/*
 * Fills the Text beside it with a catalogue title looked up by the parent object's name, so the
 * model's name in the scene decides what the label says.
 */
#include "localisation/InsertDataLanguage.h"

#include <algorithm>

#include "localisation/LanguageCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace faunix {

ENGINE_ACTIONS(InsertDataLanguage, InsertData)

void InsertDataLanguage::InsertData() {
    engine::GameObject* parent = gameObject().parent();
    if (!parent) throw engine::MissingReference("InsertDataLanguage: the label has no parent object");
    std::string name = parent->name();
    if (name == "Dog2") name = "Dog";
    const LanguageCatalogue& catalogue = engine::required(LanguageCatalogue::current, "MainDataAnimal.current");
    const std::string* found = catalogue.animalTitle(name);
    // An animal without a title leaves the label's present text in place.
    if (!found) return;
    engine::Text* label = getComponent<engine::Text>();
    if (!label) throw engine::MissingReference("InsertDataLanguage: '" + gameObject().path() + "' has no Text");
    std::string title = *found;
    // Edits a copy, as the found string belongs to the catalogue; "Sea_\nLion" becomes "Sea Lion".
    std::replace(title.begin(), title.end(), '_', ' ');
    std::erase(title, '\n');
    label->text = std::move(title);
}

}  // namespace faunix
