/*
 * Asks the older service for a file's address and passes it on through an event. OnLoadToken
 * starts requestRoutine, which posts the prefixed path, waits for the answer and raises
 * GetURLRunning only when every check has passed, so listeners are told of successes alone.
 */
#include "content/GetTokenURL.h"

#include "content/MakerServiceSettings.h"
#include "platform/core/Engine.h"
#include "platform/io/Json.h"
#include "platform/io/Web.h"
#include "services/DownloadLimits.h"

namespace faunix {

ENGINE_ACTIONS(GetTokenURL, OnLoadToken)

engine::ClassInstance<GetTokenURL> GetTokenURL::getTokenURL;

void GetTokenURL::awake() {
    getTokenURL = *this;
    if (pathstring.empty()) pathstring = engine().service<MakerServiceSettings>().fileUrlService;
}

void GetTokenURL::OnLoadToken(std::string nameFile) {
    startRoutine(requestRoutine(std::move(nameFile)), "OnLoadToken");
}

engine::Routine GetTokenURL::requestRoutine(std::string nameFile) {
    logDevice = pathPrefix;
    log().info(logDevice + nameFile);
    std::shared_ptr<engine::WebRequest> request = engine().web().postForm(
        pathstring, {{"filepath", logDevice + nameFile}}, {engine().service<DownloadLimits>().answerBytes});
    co_await request;

    log().info(request->text());
    if (!request->succeeded()) co_return;
    const engine::Json url = engine::Json::parse(request->text())["data"]["url"];
    // A missing entry and one of another type both end here, before asString is used.
    if (!url.isString()) co_return;
    log().info(url.asString());
    if (!GetURLRunning.empty()) GetURLRunning.raise(url.asString());
}

}  // namespace faunix
