// MainDataAnimal's language choice: the marker of the language panel, confirm and cancel, the
// switch back to English and the flag of the current language.
//
//   changelanguageBtn(btn)   tempButton = btn; the marker moves under it (nothing is stored yet).
//   confirmlanguageBtn       the marker's parent names the choice; the current language only
//                            closes the language panel; another one is stored under "Language",
//                            "SetupLanguage" = 1, and the catalogue reloads (getlistAnimal).
//   resetPosLanguage(obj)    the marker goes back to the current language's button,
//                            "SetupLanguage" = 1, obj is hidden.
//   checkLanguage            the marker goes back to the current language's button, if there is one.
//   resetLanguage            "english", stored; only the flag changes now, the texts at the next reload.
//   GetResetFlag             child 0 of flag shows language + "Flag"; once the list is built,
//                            flagbtn shows the flag of the button that holds the marker.

#include "catalogue/MainDataAnimal.h"

#include "localisation/InsertDataLanguage.h"
#include "localisation/TextUI.h"
#include "localisation/changelanguagebtn.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/io/Prefs.h"
#include "platform/ui/Image.h"

namespace faunix {

namespace {

engine::Image& imageOf(engine::GameObject& object) {
    engine::Image* image = object.getComponent<engine::Image>();
    if (!image) throw engine::MissingReference("MainDataAnimal: '" + object.path() + "' has no Image");
    return *image;
}

}  // namespace

void MainDataAnimal::changelanguageBtn(const engine::Ref<engine::GameObject>& btn) {
    engine::GameObject& button = btn.require();
    tempButton = btn;
    placeMarker(posLanguage.require(), button, true);
}

void MainDataAnimal::confirmlanguageBtn() {
    engine::GameObject* holder = posLanguage.require().parent();
    if (!holder) throw engine::MissingReference("MainDataAnimal: the language marker is not on a button");
    const std::string chosen = holder->name();
    if (chosen == language) {
        if (menu.size() <= 4) throw engine::IndexOutOfRange("MainDataAnimal: menu has no slot 4");
        panel(MenuSlot::LanguagePanel).setActive(false);
        return;
    }
    language = chosen;
    engine::Prefs& prefs = engine().prefs();
    prefs.setString("Language", language);
    prefs.setInt("SetupLanguage", 1);
    getlistAnimal();
}

void MainDataAnimal::resetPosLanguage(const engine::Ref<engine::GameObject>& closeObj) {
    engine::GameObject* button = engine().findObject("//" + language);
    if (!button) throw engine::MissingReference("MainDataAnimal: there is no language button '" + language + "'");
    placeMarker(posLanguage.require(), *button, false);
    engine().prefs().setInt("SetupLanguage", 1);
    closeObj.require().setActive(false);
}

void MainDataAnimal::checkLanguage() {
    if (engine::GameObject* button = engine().findObject("//" + language))
        placeMarker(posLanguage.require(), *button, true);
}

void MainDataAnimal::resetLanguage() {
    language = "english";
    engine().prefs().setString("Language", language);
    GetResetFlag();
}

void MainDataAnimal::GetResetFlag() {
    const std::shared_ptr<engine::Sprite> picture =
        changelanguagebtn::flagSprite(engine().service<engine::Resources>(), language);
    imageOf(flag.require().child(0)).sprite = picture;

    const changelanguagebtn* list = getComponent<changelanguagebtn>();
    if (!list || !list->parLangbtn || list->parLangbtn->childCount() == 0) return;
    engine::GameObject* holder = posLanguage.require().parent();
    if (!holder) throw engine::MissingReference("MainDataAnimal: the language marker is not on a button");
    imageOf(flagbtn.require()).sprite = imageOf(holder->child(1)).sprite;
}

void MainDataAnimal::reloadInterfaceTexts() {
    for (TextUI* label : engine().findObjectsOfType<TextUI>()) {
        if (!label->enabled()) continue;
        label->setEnabled(false);
        label->setEnabled(true);
    }
    // The animals' name labels (the library list's cells among them) take the new titles too.
    for (InsertDataLanguage* name : engine().findObjectsOfType<InsertDataLanguage>()) {
        if (!name->enabled()) continue;
        name->setEnabled(false);
        name->setEnabled(true);
    }
}

}  // namespace faunix
