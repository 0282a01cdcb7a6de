#pragma once
// voiceover_Module_Script: the voice-over module of the main scene. This half plays: the voice
// audio source, the two series buttons, the muting of the shown animal's own sounds while a
// series is read, and the availability covers. (Where the voice-over sets come from is the
// module's loading half.)
//
// Series numbers, as stored under "labeled": 1 = "3rdGrade", 0 = "PRE-SCHOOL", -1 = none.
// The shown animal's sounds are the audio sources on the root object of
// MD->Animals3D[MD->selection] (not those on its children).
//
// Looks of a series button (its three children): playing = child 0 on, 1 off, 2 on;
// idle = child 0 off, 1 on, 2 off.
//
// It is the catalogue's VoiceOverModule (MainDataAnimal::_vMc) and the language panel's
// VoiceOverLoader: those folders sit below it and reach it through these bases.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/VoiceOverModule.h"
#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace engine {
class Application;
class AudioSource;
class Button;
class GameObject;
}  // namespace engine

namespace faunix {

class DataVo;
class MainDataAnimal;

class voiceover_Module_Script : public VoiceOverModule {
    ENGINE_COMPONENT(voiceover_Module_Script)

public:
    // The instance created last; empty once its scene is gone.
    static engine::ClassInstance<voiceover_Module_Script> Instance;

    engine::Ref<DataVo> dataVo;                              // the voice-over sets
    int Variation = -1;                                      // series to read: 1 = "3rdGrade", else "PRE-SCHOOL"
    engine::Ref<engine::AudioSource> AS;                     // plays the title and description clips
    engine::Ref<engine::GameObject> BtnActive;               // child 0: "PRE-SCHOOL" button, child 1: "3rdGrade"
    engine::Ref<engine::GameObject> BtnOf;                   // covers: 0 "PRE-SCHOOL", 1 "3rdGrade", 2 Korean only
    std::vector<engine::Ref<engine::Button>> BtnboardStory;  // by series number
    engine::Ref<MainDataAnimal> MD;
    bool downloading = false;  // a pack download runs; series buttons are ignored meanwhile
    int hitungdata = 0;        // count of loaded series
    bool isPlay = false;       // a series was chosen and a reading may start

    // ---- loading half (voiceover_Module_ScriptLoading.cpp): where the voice-over sets come from ----
    std::vector<std::string> NameGradeContain;  // series names: 0 "PRE-SCHOOL", 1 "3rdGrade"
    engine::Ref<engine::GameObject> loader;     // shown while packs load
    engine::Prefab DownloadHandle;              // carries a DownloadBundle; one copy per pack request
    std::string absolutePath;                   // the voice-over root (ends with "/")
    std::string pathThumb;                      // "file://" address of the root
    std::string nameFile;                       // the last pack name requested

    void start() override;  // works out the folders
    // Loads the packs of MD's language: the built-in ones for "english", else downloads each series.
    void _LoadDataFile() override;
    // Writes a downloaded pack whole (or leaves the stored one); logs "Save Data to: " + the path.
    bool save(const std::vector<std::uint8_t>& data, const std::string& paths);
    // The same for a pack that arrived in a file in the folder of `paths`: it replaces the stored
    // pack only when it is this pack and every clip it lists decodes; otherwise it is removed.
    bool saveDownloaded(const std::string& downloaded, const std::string& paths);
    // The file of a stored pack: absolutePath + "sound/" + the name lower-cased.
    std::string packFile(const std::string& name) const;
    // The voice-over root and its address for a platform (see the loading half).
    static std::pair<std::string, std::string> voiceOverFolders(const engine::Application& application);

    void awake() override;

    // A series button was chosen; its object's name decides the series ("3rdGrade" or any other).
    void btnActif(const engine::Ref<engine::GameObject>& bObj);
    // Voice source unmuted; the shown animal's sounds stopped and muted.
    void pilihan();
    // Voice stopped, both series buttons idle, the shown animal's sounds playing again.
    void StopVoiceOver();
    // Shows or hides the availability covers for the animal named nameClip.
    void AudioCheck(std::string nameClip) override;
    // The loader object shown or hidden, when there is one.
    void showLoader(bool shown) override;
    // AS with no clip and enabled again; throws when AS is not set.
    void readyToRead() override;
    // PlayAudio::mPlayAudio's PlayAudioAction(grade); throws when there is no PlayAudio.
    void readSeries(int grade) override;

    // The two looks of a series button.
    static void setPlayingLook(engine::GameObject& button);
    static void setIdleLook(engine::GameObject& button);
    // True for the two animals that are never read out in their language.
    static bool isSilentPair(const std::string& language, const std::string& animal);
    // The audio sources on the root object of the catalogue's shown animal.
    static std::vector<engine::AudioSource*> shownAnimalSounds(const MainDataAnimal& catalogue);

private:
    engine::Routine GetSources();
    void GetFromSource();
    void FinishDownload();
};

}  // namespace faunix
