#pragma once
// languageData: the voice-over record of one voice-over set (the template inside a voice-over
// pack, or the built-in English one): one voData per animal, in the order of the catalogue's
// title audio sources.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Component.h"

namespace faunix {

struct voData {
    std::string Name;                                 // the animal's catalogue Name
    std::shared_ptr<engine::AudioClip> TitleName_AC;  // the spoken title
    std::shared_ptr<engine::AudioClip> Desc_AC;       // the spoken description
};

class languageData : public engine::Component {
    ENGINE_COMPONENT(languageData)

public:
    const std::vector<voData>& VoData() const { return _voData; }
    void setVoData(std::vector<voData> records) { _voData = std::move(records); }

private:
    std::vector<voData> _voData;
};

}  // namespace faunix
