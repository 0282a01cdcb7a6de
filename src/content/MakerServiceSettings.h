#pragma once
// MakerServiceSettings: the addresses of the maker's web services and the API key, settings of the
// build (an engine service: engine.service<MakerServiceSettings>()). The app's runs point them at
// the loopback services (tools/MakerServices.h) unless told to use others; the clients copy them
// when they are created.
//
// The API key is a secret of the build: it is sent to the signed-URL service and never logged.

#include <string>

namespace faunix {

struct MakerServiceSettings {
    // Base address of the signed-URL service (its path is added by the client).
    std::string signedUrlServiceBase = "https://api.faunix.invalid";
    // Sent as the "key" form field of the signed-URL service.
    std::string apiKey = "_Pw4nTc8HbLm2QxR6vYz9KsD3jWe7GuA";
    // Signed addresses begin with contentCdnBase; the storage serves the same files under storageBase.
    std::string contentCdnBase = "https://cdn.faunix.invalid";
    std::string storageBase = "https://storage.faunix.invalid";
    // The store-link service (answers the store page address as text); empty: no request.
    std::string storeLinkAddress;
    // The content service's asset folder (ends with "/"); MainPath adds the platform folder.
    std::string assetAddress = "https://content.faunix.example/assetbundles/";
    // The content service's folder of tracking dataset files (ends with "/"), for the new cards.
    std::string datasetAddress = "https://content.faunix.example/datasets/";
    // The older file-address service posted to by GetTokenURL.
    std::string fileUrlService;
    // The read-out service of the library view (streamAudio); empty: no request and no control.
    std::string readOutUrl;
};

}  // namespace faunix
