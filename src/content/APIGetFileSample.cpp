#include "content/APIGetFileSample.h"

#include <cctype>

#include "audio/DownloadBundle.h"
#include "audio/voiceover_Module_Script.h"
#include "content/MakerServiceSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Web.h"
#include "services/DownloadLimits.h"

namespace faunix {

ENGINE_ACTIONS(APIGetFileSample, GetAPI)

engine::ClassInstance<APIGetFileSample> APIGetFileSample::apiGetFileSample;

namespace {

void fillIfEmpty(std::string& field, const std::string& value) {
    if (field.empty()) field = value;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool isWebAddress(std::string_view address) {
    return startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://");
}

}  // namespace

void APIGetFileSample::awake() {
    apiGetFileSample = *this;
    FileAddressClient::current = *this;
    const MakerServiceSettings& settings = engine().service<MakerServiceSettings>();
    fillIfEmpty(serviceBase, settings.signedUrlServiceBase);
    fillIfEmpty(apiKey, settings.apiKey);
    fillIfEmpty(contentCdnBase, settings.contentCdnBase);
    fillIfEmpty(storageBase, settings.storageBase);
}

std::string APIGetFileSample::storageAddress(std::string signedUrl, const std::string& cdnBase,
                                             const std::string& storageBase) {
    if (!cdnBase.empty()) {
        for (std::size_t at = signedUrl.find(cdnBase); at != std::string::npos;
             at = signedUrl.find(cdnBase, at + storageBase.size())) {
            signedUrl.replace(at, cdnBase.size(), storageBase);
        }
    }
    const std::size_t query = signedUrl.find('?');
    if (query != std::string::npos) signedUrl.resize(query);
    return signedUrl;
}

void APIGetFileSample::GetAPI(std::string filename) {
    if (_IsRunning) return;
    _IsRunning = true;
    startRoutine(requestRoutine(std::move(filename)), "GetAPI");
}

engine::Routine APIGetFileSample::requestRoutine(std::string filename) {
    _FileName = std::move(filename);
    logDevice = "Android";
    std::shared_ptr<engine::WebRequest> request = engine().web().postForm(
        API_DATA(),
        {{"app", "Faunix"}, {"version", "V1"}, {"device", logDevice}, {"key", apiKey}, {"filepath", _FileName}},
        {engine().service<DownloadLimits>().answerBytes});
    co_await request;

    std::string failure;
    if (!request->succeeded()) {
        failure = request->error();
    } else {
        engine::JsonResult<Response> parsed = engine::fromJson<Response>(request->text());
        if (!parsed.ok) {
            failure = "the answer is not a response record (" + parsed.error + ")";
        } else {
            _Response = std::move(parsed.value);
            if (_Response.code != 200)
                failure = "the service answered code " + std::to_string(_Response.code);
            else if (_Response.data.empty())
                failure = "the service listed no file";
        }
    }
    if (failure.empty()) {
        datas = storageAddress(_Response.data.front().url, contentCdnBase, storageBase);
        // An address from the answer may only point at the web, never at this device's files.
        if (!isWebAddress(datas)) failure = "the service gave an address that is not http or https";
    }
    if (failure.empty()) {
        expectedSize = _Response.data.front().metadata.Size;
    } else {
        datas = "null";
        expectedSize = 0;
        log().warning("No address for " + _FileName + ": " + failure);
    }

    engine::GameObject& copy = engine().instantiate(voiceover_Module_Script::Instance->DownloadHandle);
    copy.setName(_FileName);
    if (DownloadBundle* downloader = copy.getComponent<DownloadBundle>()) {
        downloader->expectedSize = expectedSize;
        downloader->DownloadBundleAction(datas);
    } else {
        log().error("The download object for " + _FileName + " has no DownloadBundle");
    }

    if (!ResponseRunning.empty()) raiseResponseRunning();
    _IsRunning = false;
}

}  // namespace faunix
