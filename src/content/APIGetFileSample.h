#pragma once
// APIGetFileSample: asks the maker's signed-URL service for the address of one downloadable file
// (a voice-over pack), one request at a time, and hands the plain storage address to a new copy of
// the voice-over module's download object.
//
//   GetAPI(name)   ignored while a request runs. Otherwise posts the form "app" = "Faunix",
//                  "version" = "V1", "device" = "Android", "key" = the API key, "filepath" = name to
//                  API_DATA() and, when the answer is done (or the engine's web time-out ends it):
//                  datas = the first "data" url with the CDN base replaced by the storage base and the
//                  query cut off, or "null" on any failure (no answer, an HTTP error, a body that is
//                  not a Response, a code other than 200, an empty "data" list, an address that
//                  is not http or https, an answer over DownloadLimits::answerBytes); then a copy of
//                  voiceover_Module_Script::Instance->DownloadHandle named `name` gets
//                  DownloadBundleAction(datas) (on failure too) with the answer's Size as its
//                  expectedSize and its ETag as its expectedETag, ResponseRunning is raised and the
//                  client is idle again.
//
// It is the audio folder's FileAddressClient, through which the voice-over loader reaches it.
//
// The settings (service base, API key, CDN and storage bases) are copied from the engine's
// MakerServiceSettings when the component is created, for each one left empty. The key is never
// written to the log.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/FileAddressClient.h"
#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/io/Json.h"

namespace faunix {

struct MetaOwner {
    std::string DisplayName;
    std::string ID;
};
ENGINE_JSON(MetaOwner, DisplayName, ID)

struct MetaData {
    std::string Key;
    std::string LastModified;
    std::string ETag;
    long long Size = 0;
    std::string StorageClass;
    MetaOwner Owner;
};
ENGINE_JSON(MetaData, Key, LastModified, ETag, Size, StorageClass, Owner)

struct Data {
    std::string url;
    MetaData metadata;
};
ENGINE_JSON(Data, url, metadata)

struct Response {
    int code = 0;
    bool success = false;
    std::string message;
    std::vector<Data> data;
};
ENGINE_JSON(Response, code, success, message, data)

class APIGetFileSample : public FileAddressClient {
    ENGINE_COMPONENT(APIGetFileSample)

public:
    static constexpr const char* servicePath = "/os/api/v2/get-file-signed-url";

    // The instance created last; empty once its scene is gone.
    static engine::ClassInstance<APIGetFileSample> apiGetFileSample;

    // ResponseRunning (FileAddressClient) is raised once per finished request, after its download
    // object got its address.

    // Settings (see above).
    std::string serviceBase;
    std::string apiKey;
    std::string contentCdnBase;
    std::string storageBase;

    std::string logDevice;       // device value sent with the request
    std::string datas;           // the address worked out from the last answer, or "null"
    long long expectedSize = 0;  // the file's size from the last answer (metadata Size), 0 after a failure

    std::string API_DATA() const { return serviceBase + servicePath; }
    const Response& response() const { return _Response; }
    bool IsRunning() const override { return _IsRunning; }
    const std::string& fileName() const { return _FileName; }

    void awake() override;

    void GetAPI(std::string filename) override;

    // The storage address for a signed address: every cdnBase replaced by storageBase, then cut at
    // the first "?".
    static std::string storageAddress(std::string signedUrl, const std::string& cdnBase,
                                      const std::string& storageBase);

    // What an answer says of the file asked for: the storage address of its first "data" entry
    // (storageAddress), its Size and ETag. nullopt and *failure for a body that is not a Response,
    // a code other than 200, an empty list or an address that is not http or https. *response,
    // when given, gets the parsed answer as soon as it is one.
    struct SignedFile {
        std::string address;
        long long size = 0;
        std::string etag;
    };
    static std::optional<SignedFile> fileFromAnswer(const std::string& body, const std::string& cdnBase,
                                                    const std::string& storageBase, std::string* failure,
                                                    Response* response = nullptr);

private:
    engine::Routine requestRoutine(std::string filename);

    Response _Response;
    bool _IsRunning = false;
    std::string _FileName;
};

}  // namespace faunix
