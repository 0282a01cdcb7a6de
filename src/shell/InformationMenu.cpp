/*
 * Turns a tap in the animal list into a selection in the shared MainDataAnimal and opens that
 * animal after a delay. Click stores the selection at once and voiceOver reads it when the timer
 * fires, so several quick taps open only the last one.
 */
#include "shell/InformationMenu.h"

#include <algorithm>
#include <cctype>

#include "audio/voiceover_Module_Script.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/core/GameObject.h"
#include "platform/io/Strings.h"
#include "platform/media/AudioSource.h"
#include "services/FirebaseManager.h"

namespace faunix {

ENGINE_ACTIONS(InformationMenu, Click, voiceOver)

void InformationMenu::Click(const engine::Ref<engine::GameObject>& obj) {
    MainDataAnimal& data = *MD;
    voiceover_Module_Script& voice = *voiceover_Module_Script::Instance;
    const std::string name = obj->name();
    if (data.animalSelected == name && !voice.AS->isPlaying()) return;

    // Without this, the timer of an earlier tap would still fire and open the new selection too
    // early.
    cancelInvoke("voiceOver");
    voice.StopVoiceOver();

    data.animalSelected = name;
    for (const auto& child : m_ChildBtn) child->setActive(false);
    if (obj->childCount() > 0 && data.language != "japanese") obj->child(0).setActive(true);

    const std::size_t count = data.animalname.size();
    if (count > data.animData().size())
        throw engine::IndexOutOfRange("InformationMenu: the catalogue has fewer records than animalname");
    // The loop runs on after a match, so for "Owl", "Fox", "Owl" a tap on "Owl" selects 2. With no
    // match, selection keeps its old value.
    for (std::size_t i = 0; i < count; ++i)
        if (data.animData()[i].Name == name) data.selection = static_cast<int>(i);

    invoke("voiceOver", voiceOverDelay, [this] { voiceOver(); });

    if (FirebaseManager::instance) {
        FirebaseManager::instance->analytics().AnalyticsSelectObjectLibraryMode(engine::toLower(name));
    }
}

void InformationMenu::voiceOver() {
    MainDataAnimal& data = *MD;
    // The list opens its animal as a button does: the AR screen makes way and the cards wait.
    data.makeWayForLibrary();
    data.GetPostSelect(data.selection);
    data.startRoutine(data.SelectItem(), "SelectItem");
}

}  // namespace faunix
