/*
 * Passes a web answer from a coroutine to listeners through an event; GetMyIp is such a listener
 * and keeps the answer in the preferences.
 */
#include "localisation/LoadHandlingData.h"

#include "services/DownloadLimits.h"

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/io/Prefs.h"
#include "platform/io/Web.h"

namespace faunix {

ENGINE_ACTIONS(LoadHandlingData, OnHandlingData)
ENGINE_NO_ACTIONS(GetMyIp)

engine::Routine LoadHandlingData::fetch(std::shared_ptr<engine::WebRequest> request) {
    co_await request;
    if (!request->succeeded()) co_return;
    OnLoadHandlingDataRunning.raise(request->text());
}

void LoadHandlingData::OnHandlingData(std::string link) {
    www = engine().web().get(std::move(link), {engine().service<DownloadLimits>().answerBytes});
    // The routine gets its own share of the request, so a later call may replace www while this
    // one is pending.
    startRoutine(fetch(www), "OnHandlingData");
}

void GetMyIp::start() {
    if (My_API_LINKSTORE.empty()) return;
    LoadHandlingData& loader = mLoadHandlingData();
    // Registered before the request is made, so the id is set when the answer arrives.
    listener = loader.OnLoadHandlingDataRunning.add(*this, [this](const std::string& answer) {
        _LoadHandlingData.require().OnLoadHandlingDataRunning.remove(listener);
        engine::Prefs& prefs = engine().prefs();
        prefs.setString("link_store", answer);
        log().info(prefs.getString("link_store"));
    });
    loader.OnHandlingData(My_API_LINKSTORE);
}

}  // namespace faunix
