#pragma once
// LocalTools: what a run of the app (faunix run / demo / play) needs from the development tools: the
// generated voice-over packs and the maker's services on loopback. The tools implement it
// (tools/LocalServices.cpp, in the faunix_tools library) and the faunix program hands it to the app
// (AppOptions::makerServices), so src/app depends on this header only and never on tools/, and the
// app's library holds none of the tools' code.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace faunix {

class LocalServices {
public:
    virtual ~LocalServices() = default;

    // Serves `storageFolder` on 127.0.0.1 at a free port: the address ("http://127.0.0.1:PORT"),
    // or "" when it cannot be started.
    virtual std::string start(const std::filesystem::path& storageFolder) = 0;
    // Stops serving; safe to call twice.
    virtual void stop() = 0;
};

// The loopback services' paths, under their address.
struct LocalServicePaths {
    std::string storeLink;
    std::string fileUrl;
    std::string readOut;
    std::string assetFolder;    // the asset bundles, ending in "/"
    std::string datasetFolder;  // the tracking dataset files, ending in "/"
};

// The voice-over packs and the read-out recording, generated once into the content folder (reused
// while their inputs hold), and the announcements the loopback notification service publishes and
// the new cards (an asset bundle and a tracking dataset pair) it offers (written into its storage
// folder).
struct LocalVoicePacks {
    std::filesystem::path contentFolder;  // "builtin" and "storage" are under it
    bool ok = false;
    std::string error;
    std::vector<std::string> notes;
};

class LocalTools {
public:
    virtual ~LocalTools() = default;
    // The voice-over packs and the read-out recording, made once into the content folder.
    virtual LocalVoicePacks makeVoicePacks(const std::filesystem::path& assetsFolder) = 0;
    // The maker's services, not yet started.
    virtual std::unique_ptr<LocalServices> makeServices() = 0;
    virtual LocalServicePaths servicePaths() const = 0;
};

// The development tools' LocalTools (defined in faunix_tools: only its programs and the tests link it).
std::shared_ptr<LocalTools> makeLocalTools();

}  // namespace faunix
