#pragma once
// VoiceOverLoader: what the language panel needs of the voice-over module, its loading indicator,
// shown while the language list is built. The audio folder's voiceover_Module_Script is the loader;
// it registers itself here as it registers itself as voiceover_Module_Script::Instance.

#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace faunix {

class VoiceOverLoader : public engine::Component {
public:
    // The loader created last; empty once its scene is gone.
    static inline engine::ClassInstance<VoiceOverLoader> current;

    // Shows or hides the loading indicator (nothing when the scene gave the module none).
    virtual void showLoader(bool shown) = 0;
};

}  // namespace faunix
