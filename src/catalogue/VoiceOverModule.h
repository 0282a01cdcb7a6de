#pragma once
// VoiceOverModule: what the catalogue asks of the scene's voice-over module (MainDataAnimal::_vMc):
// load the language's packs when the language changes, and read the animal the library view
// opens. The audio folder's voiceover_Module_Script is the module; the catalogue sits below it
// and reaches it only through this base.

#include <string>

#include "localisation/VoiceOverLoader.h"

namespace faunix {

class VoiceOverModule : public VoiceOverLoader {
public:
    // Loads the voice-over packs of the catalogue's language.
    virtual void _LoadDataFile() = 0;
    // Shows or hides the availability covers for the animal named nameClip.
    virtual void AudioCheck(std::string nameClip) = 0;
    // The voice source with no clip and switched on again, for a new reading (closing the library
    // view switches it off). Throws when the module has no source.
    virtual void readyToRead() = 0;
    // Reads the shown animal in a series (1 = "3rdGrade", 0 = "PRE-SCHOOL", -1 = none) through the
    // scene's reader. Throws when there is none.
    virtual void readSeries(int grade) = 0;
};

}  // namespace faunix
