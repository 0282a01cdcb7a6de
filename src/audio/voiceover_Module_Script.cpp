/*
 * Hands the sound over between the voice-over and the shown animal's own audio sources. A press on
 * a series button stores the series in the preferences, copies it to Variation, swaps the looks of
 * the two buttons and quiets the animal through pilihan; StopVoiceOver gives the sound back to the
 * animal. Neither starts a clip: a press only leaves isPlay, Variation and hitungdata set, and
 * readSeries passes a reading on to PlayAudio.
 */
#include "audio/voiceover_Module_Script.h"

#include <string>

#include "audio/DataVo.h"
#include "audio/PlayAudio.h"
#include "catalogue/MainDataAnimal.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Prefs.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"

namespace faunix {

ENGINE_ACTIONS(voiceover_Module_Script, btnActif, pilihan, StopVoiceOver, AudioCheck)

engine::ClassInstance<voiceover_Module_Script> voiceover_Module_Script::Instance;

namespace {

constexpr const char* labeledKey = "labeled";
constexpr const char* thirdGradeButton = "3rdGrade";

}  // namespace

void voiceover_Module_Script::awake() {
    Instance = *this;
    VoiceOverLoader::current = *this;
}

void voiceover_Module_Script::showLoader(bool shown) {
    if (loader) loader->setActive(shown);
}

void voiceover_Module_Script::readyToRead() {
    engine::AudioSource& speaker = engine::required(AS, "the voice-over's audio source");
    speaker.clip = nullptr;
    speaker.setEnabled(true);
}

void voiceover_Module_Script::readSeries(int grade) {
    engine::required(PlayAudio::mPlayAudio, "PlayAudio.mPlayAudio").PlayAudioAction(grade);
}

// Both names are compared exactly, case included: "korean" with "Whale" is true, "korean" with
// "Orca" is false.
bool voiceover_Module_Script::isSilentPair(const std::string& language, const std::string& animal) {
    return (language == "korean" && animal == "Whale") || (language == "turkish" && animal == "Orca");
}

std::vector<engine::AudioSource*> voiceover_Module_Script::shownAnimalSounds(const MainDataAnimal& catalogue) {
    const int selection = catalogue.selection;
    // Both bounds are checked before the cast, because a negative selection would turn into a huge
    // unsigned index. With 3 models, selections 0 to 2 pass and 3 throws.
    if (selection < 0 || static_cast<std::size_t>(selection) >= catalogue.Animals3D.size())
        throw engine::IndexOutOfRange("no animal model at selection " + std::to_string(selection) + " (there are " +
                                      std::to_string(catalogue.Animals3D.size()) + ")");
    return catalogue.Animals3D[static_cast<std::size_t>(selection)]->getComponents<engine::AudioSource>();
}

void voiceover_Module_Script::setPlayingLook(engine::GameObject& button) {
    button.child(0).setActive(true);
    button.child(1).setActive(false);
    button.child(2).setActive(true);
}

void voiceover_Module_Script::setIdleLook(engine::GameObject& button) {
    button.child(0).setActive(false);
    button.child(1).setActive(true);
    button.child(2).setActive(false);
}

void voiceover_Module_Script::btnActif(const engine::Ref<engine::GameObject>& bObj) {
    // Runs before the guard, so a press that is then ignored still cuts off the current reading.
    AS->stop();
    if (downloading || !MainDataAnimal::current->viewData) return;

    engine::Prefs& prefs = engine().prefs();
    // Child of BtnActive that goes idle: "3rdGrade" is child 1, so pressing it idles child 0; any
    // other name idles child 1.
    std::size_t other = 1;
    if (bObj->name() == thirdGradeButton) {
        prefs.setInt(labeledKey, 1);
        if (isSilentPair(MD->language, MD->animalSelected)) {
            // No reading for this pair: the animal is only made quiet, the buttons keep their looks.
            log().info(MD->animalSelected);
            isPlay = true;
            Variation = prefs.getInt(labeledKey);
            hitungdata = 1;
            pilihan();
            return;
        }
        other = 0;
    } else {
        prefs.setInt(labeledKey, 0);
    }
    setPlayingLook(*bObj);
    setIdleLook(BtnActive->child(other));
    isPlay = true;
    Variation = prefs.getInt(labeledKey);
    hitungdata = 1;
    pilihan();
}

void voiceover_Module_Script::pilihan() {
    AS->mute = false;
    for (engine::AudioSource* sound : shownAnimalSounds(*MD)) {
        sound->stop();
        // Muting on top of the stop keeps a source inaudible if it is started again before
        // StopVoiceOver clears the flag.
        sound->mute = true;
    }
}

// The stored series and Variation stay as they were; isPlay alone is reset.
void voiceover_Module_Script::StopVoiceOver() {
    if (AS->clip) AS->stop();
    isPlay = false;
    setIdleLook(BtnActive->child(1));
    setIdleLook(BtnActive->child(0));
    for (engine::AudioSource* sound : shownAnimalSounds(*MD)) {
        sound->play();
        sound->mute = false;
    }
}

// A cover goes on when the matching entry's description tests false and off when it tests true. A
// name missing from a list leaves that list's cover as it was, and with duplicates the last match
// decides.
void voiceover_Module_Script::AudioCheck(std::string nameClip) {
    DataVo* sets = dataVo.get();
    if (sets && sets->thrdGrade)
        for (const ThrdGrade& entry : *sets->thrdGrade)
            if (entry.Name == nameClip) BtnOf->child(1).setActive(!entry.Desc_ThrdGrade);
    if (sets && sets->preeSchl) {
        for (const PreeSchl& entry : *sets->preeSchl)
            if (entry.Name == nameClip) BtnOf->child(0).setActive(!entry.Desc_PreeSchl);
    } else {
        BtnOf->child(0).setActive(true);
    }
    if (MD->language == "korean" && sets) {
        BtnOf->setActive(true);
        BtnOf->child(2).setActive(true);
    } else {
        BtnOf->child(2).setActive(false);
    }
}

}  // namespace faunix
