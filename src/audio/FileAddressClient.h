#pragma once
// FileAddressClient: the signed-address client as the voice-over loader uses it. The loader asks it
// for one pack at a time (GetAPI with the pack's name), waits while a request runs, and hears
// ResponseRunning when the pack's download object got its address. The content folder's
// APIGetFileSample is the client; it registers itself here as it registers itself as
// APIGetFileSample::apiGetFileSample.

#include <string>

#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace faunix {

class FileAddressClient : public engine::Component {
public:
    // The client created last; empty once its scene is gone.
    static inline engine::ClassInstance<FileAddressClient> current;

    // Raised once per finished request, after its download object got its address.
    engine::Event<FileAddressClient> ResponseRunning;

    virtual bool IsRunning() const = 0;
    // Ignored while a request runs.
    virtual void GetAPI(std::string filename) = 0;

protected:
    // The client's side of ResponseRunning.
    void raiseResponseRunning() { ResponseRunning.raise(); }
};

}  // namespace faunix
