/*
 * Turns a file name into a plain storage address and passes it to a fresh download object. GetAPI
 * admits one request at a time and starts requestRoutine, which posts the form, waits, and leaves
 * the reading of the answer to the static helpers fileFromAnswer and storageAddress. The routine
 * then stores the result in the fields, starts the download, raises the event and becomes idle, in
 * that order. awake has to fill the settings before the first request.
 */
#include "content/APIGetFileSample.h"

#include <cctype>

#include "audio/DownloadBundle.h"
#include "audio/voiceover_Module_Script.h"
#include "content/MakerServiceSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Uri.h"
#include "platform/io/Web.h"
#include "services/DownloadLimits.h"

namespace faunix {

ENGINE_ACTIONS(APIGetFileSample, GetAPI)

engine::ClassInstance<APIGetFileSample> APIGetFileSample::apiGetFileSample;

namespace {

// A value already in the field wins, so a base address set in the scene is kept over the engine's
// setting.
void fillIfEmpty(std::string& field, const std::string& value) {
    if (field.empty()) field = value;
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
    // An empty cdnBase would match at every position and the loop would never end, so the
    // replacement is skipped for it.
    if (!cdnBase.empty()) {
        // The search resumes behind the inserted text, so a storageBase that itself contains
        // cdnBase is not replaced again. With cdnBase "C" and storageBase "SC", "C/a?k=1" becomes
        // "SC/a?k=1", the search goes on at index 2, and the cut below leaves "SC/a".
        for (std::size_t at = signedUrl.find(cdnBase); at != std::string::npos;
             at = signedUrl.find(cdnBase, at + storageBase.size())) {
            signedUrl.replace(at, cdnBase.size(), storageBase);
        }
    }
    const std::size_t query = signedUrl.find('?');
    if (query != std::string::npos) signedUrl.resize(query);
    return signedUrl;
}

std::optional<APIGetFileSample::SignedFile> APIGetFileSample::fileFromAnswer(const std::string& body,
                                                                             const std::string& cdnBase,
                                                                             const std::string& storageBase,
                                                                             std::string* failure, Response* response) {
    auto refuse = [failure](std::string why) -> std::optional<SignedFile> {
        if (failure) *failure = std::move(why);
        return std::nullopt;
    };
    engine::JsonResult<Response> parsed = engine::fromJson<Response>(body);
    if (!parsed.ok) return refuse("the answer is not a response record (" + parsed.error + ")");
    // Copied before the code is checked, so the caller also gets the record of an answer that is
    // refused below.
    if (response) *response = parsed.value;
    if (parsed.value.code != 200) return refuse("the service answered code " + std::to_string(parsed.value.code));
    if (parsed.value.data.empty()) return refuse("the service listed no file");
    const Data& first = parsed.value.data.front();
    SignedFile file{storageAddress(first.url, cdnBase, storageBase), first.metadata.Size, first.metadata.ETag};
    // An address from the answer may only point at the web, never at this device's files.
    if (!engine::uri::isWebAddress(file.address))
        return refuse("the service gave an address that is not http or https");
    return file;
}

void APIGetFileSample::GetAPI(std::string filename) {
    if (_IsRunning) return;
    // Set before the routine starts, so a second call is turned away from here on and _FileName
    // cannot change during the wait.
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
    std::optional<SignedFile> file;
    if (!request->succeeded()) {
        failure = request->error();
    } else {
        // Reached only after a successful transfer; when the transfer itself fails, response()
        // still returns the record of an earlier answer.
        file = fileFromAnswer(request->text(), contentCdnBase, storageBase, &failure, &_Response);
    }
    std::string etag;
    if (file) {
        datas = file->address;
        expectedSize = file->size;
        etag = file->etag;
    } else {
        datas = "null";
        expectedSize = 0;
        log().warning("No address for " + _FileName + ": " + failure);
    }

    engine::GameObject& copy = engine().instantiate(voiceover_Module_Script::Instance->DownloadHandle);
    copy.setName(_FileName);
    if (DownloadBundle* downloader = copy.getComponent<DownloadBundle>()) {
        // Size and ETag are set first so that they are in place when the action is called.
        downloader->expectedSize = expectedSize;
        downloader->expectedETag = etag;
        downloader->DownloadBundleAction(datas);
    } else {
        log().error("The download object for " + _FileName + " has no DownloadBundle");
    }

    if (!ResponseRunning.empty()) raiseResponseRunning();
    // Cleared last: a GetAPI call made while ResponseRunning is being raised is still ignored.
    _IsRunning = false;
}

}  // namespace faunix
