#pragma once
// GetTokenURL: the older file-address client. OnLoadToken(name) posts "filepath" =
// "ZentrikApps/Faunix/V1/Android/" + name to `pathstring` and raises GetURLRunning with the string at
// "data" / "url" of the JSON answer. A failed transfer, an HTTP error, or an answer without that
// string ends the request without raising the event. The path and the answer body are logged.
//
// `pathstring` is copied from the engine's MakerServiceSettings when the component is created,
// if the scene left it empty.

#include <string>

#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace faunix {

class GetTokenURL : public engine::Component {
    ENGINE_COMPONENT(GetTokenURL)

public:
    static constexpr const char* pathPrefix = "ZentrikApps/Faunix/V1/Android/";

    // The instance created last; empty once its scene is gone.
    static engine::ClassInstance<GetTokenURL> getTokenURL;

    std::string pathstring;  // the service address
    std::string logDevice;   // the path prefix, set by each request
    engine::Event<GetTokenURL, std::string> GetURLRunning;

    bool IsRunning() const { return _IsRunning; }  // kept for callers; requests do not change it

    void awake() override;
    void OnLoadToken(std::string nameFile);

private:
    engine::Routine requestRoutine(std::string nameFile);

    bool _IsRunning = false;
};

}  // namespace faunix
