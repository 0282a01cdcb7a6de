#pragma once
// App: one run of Faunix on the engine. Sets up the folders, the preference store, the screen and
// the web back end, then registers the scene catalogue and loads its first scene.
//
//   App app(options);          folders and services are ready; nothing has run yet
//   app.registerScenes = ...;  (optional) the scene catalogue, in build-index order
//   app.start();               registers the scenes; build index 0 loads at the next frame
//
// Data folder: `dataFolder` when given (kept between runs), else a fresh temporary folder that is
// removed with the App. Inside it: persistent/ (persistentDataPath, with prefs.db), cache/
// (temporaryCachePath) and data/ (dataPath). The streaming assets are <assets>/StreamingAssets,
// where <assets> is the options' assetsFolder, else $FAUNIX_ASSETS, else the repository's assets/.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace faunix {

class LocalServices;
class LocalTools;

struct AppOptions {
    std::filesystem::path dataFolder;    // empty: a fresh temporary folder
    std::filesystem::path assetsFolder;  // empty: App::defaultAssetsFolder()
    double frameTime = 1.0 / 60.0;       // simulated seconds per frame
    int screenWidth = 1920;
    int screenHeight = 1080;
    double webSettleWait = 2.0;  // wall seconds a frame may wait on loopback answers
    // The maker's services (faunix run / demo / play; none when empty): the voice-over packs are
    // made by these tools (build tree, once) and the app's MakerServiceSettings point at
    // `servicesUrl`, or, when it is empty, at the tools' loopback services started in-process on
    // 127.0.0.1 at a free port.
    std::shared_ptr<LocalTools> makerServices;
    std::string servicesUrl;           // --services URL
    std::filesystem::path cameraFile;  // --camera FILE: the camera plays this video from the start
    // --date YYYY-MM-DD[THH:MM[:SS]]: the UTC time at the start of the run (engine time 0).
    std::optional<double> utcStart;
    bool render = false;  // --render: every frame is drawn (headless)

    // Reads `--data DIR`, `--frame-time S`, `--screen WxH`, `--services URL`, `--camera FILE`, `--date D` and `--render` from `args` (anything else is left in
    // `rest`, in order). Returns false and sets *error for a missing or unreadable value.
    static bool parse(std::span<const std::string> args, AppOptions& options, std::vector<std::string>& rest,
                      std::string& error);
    // UTC seconds since 1970 of "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (a "Z" may end it).
    static std::optional<double> parseUtcDate(std::string_view text);
};

class App {
public:
    explicit App(AppOptions options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    engine::Engine& engine() { return engineValue; }
    const AppOptions& options() const { return settings; }
    // The data folder of this run (persistent/, cache/ and data/ live inside it).
    const std::filesystem::path& dataFolder() const { return data.path; }
    const std::filesystem::path& assetsFolder() const { return assets; }

    // Fills the scene catalogue; called once by start(). Empty by default.
    std::function<void(engine::SceneManager&)> registerScenes;

    // Registers the scenes and asks for build index 0 (loaded at the next frame) when there is one.
    // Calling it again does nothing.
    void start();
    bool started() const { return startedFlag; }

    // $FAUNIX_ASSETS when set, else the repository's assets folder.
    static std::filesystem::path defaultAssetsFolder();

    // The address of the maker's services this run uses ("" without makerServices).
    const std::string& servicesAddress() const { return servicesBase; }

private:
    struct DataFolder {
        std::filesystem::path path;
        bool owned = false;  // a temporary folder made for this run: removed at the end
        explicit DataFolder(const std::filesystem::path& chosen);
        ~DataFolder();
        DataFolder(const DataFolder&) = delete;
        DataFolder& operator=(const DataFolder&) = delete;
    };

    void preparePrefs();
    void prepareDataFolder();
    void clearLeftovers();
    void registerServices();
    void prepareServices();

    AppOptions settings;
    std::filesystem::path assets;
    DataFolder data;  // declared before the engine: the folder outlives the prefs database in it
    engine::Engine engineValue;
    std::unique_ptr<LocalServices> services;  // the in-process loopback services, if started
    std::string servicesBase;
    bool startedFlag = false;
};

}  // namespace faunix
