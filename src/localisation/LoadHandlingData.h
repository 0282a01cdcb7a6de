#pragma once
// LoadHandlingData: fetches one address as text. OnHandlingData(link) GETs it; a network or HTTP
// error ends there, an answer raises OnLoadHandlingDataRunning with its text.
//
// GetMyIp: the store-link fetch. When it starts it listens to its LoadHandlingData and asks for
// My_API_LINKSTORE (a scene setting; when none is set nothing is requested); on the answer it
// stops listening, stores the text under "link_store" and logs the stored value.

#include <memory>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class WebRequest;
}

namespace faunix {

class LoadHandlingData : public engine::Component {
    ENGINE_COMPONENT(LoadHandlingData)

public:
    std::shared_ptr<engine::WebRequest> www;
    engine::Event<LoadHandlingData, std::string> OnLoadHandlingDataRunning;

    void OnHandlingData(std::string link);

private:
    engine::Routine fetch(std::shared_ptr<engine::WebRequest> request);
};

class GetMyIp : public engine::Component {
    ENGINE_COMPONENT(GetMyIp)

public:
    engine::Ref<LoadHandlingData> _LoadHandlingData;
    std::string My_API_LINKSTORE;

    LoadHandlingData& mLoadHandlingData() const { return _LoadHandlingData.require(); }

    void start() override;

private:
    engine::ListenerId listener = 0;
};

}  // namespace faunix
