#pragma once
// playSound: plays one clip of a list on its audio source, for controls and animation events of
// the scene (playaudio(i)).

#include <memory>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class AudioSource;
}

namespace faunix {

class playSound : public engine::Component {
    ENGINE_COMPONENT(playSound)

public:
    std::vector<std::shared_ptr<engine::AudioClip>> AC;
    engine::Ref<engine::AudioSource> AS;

    // Puts AC[i] on AS and plays it; an index outside AC fails the call and changes nothing.
    void playaudio(int i);
};

}  // namespace faunix
