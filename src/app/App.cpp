/*
 * Reads the command-line options and turns them into one run of the app. The App constructor
 * settles the folders, hands their paths to the engine, clears what an interrupted run left, opens
 * the preferences, fills the data folder and creates the settings services. start() then brings up
 * the maker's services, if there are any, before it registers the scenes and asks for the first
 * one. The order matters: the preparation steps read the paths set on the engine's application,
 * and the service addresses are filled in before a scene is requested.
 */
#include "app/App.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

#include "announcements/AnnouncementSettings.h"
#include "app/LocalServices.h"
#include "app/Scenes.h"
#include "audio/VoicePack.h"
#include "catalogue/ProductStore.h"
#include "content/MakerServiceSettings.h"
#include "platform/core/Memory.h"
#include "platform/core/Resources.h"
#include "platform/io/Files.h"
#include "platform/io/Prefs.h"
#include "platform/io/Web.h"
#include "services/DownloadLimits.h"
#include "shell/AppSettings.h"

namespace faunix {

namespace {

// Runs in App's initialiser list, so it carries just the values the engine takes at construction;
// the screen size and the start time are set in the constructor's body.
engine::EngineSettings engineSettings(const AppOptions& options) {
    engine::EngineSettings s;
    s.frameTime = options.frameTime;
    s.webSettleWait = options.webSettleWait;
    return s;
}

std::filesystem::path makeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "faunix-run-XXXXXX").string();
    // mkdtemp creates the folder and overwrites the X characters in the string's own buffer, so
    // after the call pattern holds the real name.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary data folder in " +
                                 std::filesystem::temp_directory_path().string());
    return pattern;
}

// The whole text has to be the number: "0.5s" fails because reading stops before the end.
// from_chars also accepts "inf" and "nan", hence the isfinite test. value may already be
// overwritten when the result is false, as with "-1".
bool readPositive(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value) && value > 0;
}

// Splits at the first 'x', so "1920x1080" gives 1920 and 1080. In "1920x1080x2" the second part is
// "1080x2", where reading stops early and the size is refused; an empty part is refused as well.
bool readSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const std::string_view w = text.substr(0, x), h = text.substr(x + 1);
    auto [wp, we] = std::from_chars(w.data(), w.data() + w.size(), width);
    auto [hp, he] = std::from_chars(h.data(), h.data() + h.size(), height);
    return we == std::errc() && he == std::errc() && wp == w.data() + w.size() && hp == h.data() + h.size() &&
        width > 0 && height > 0;
}

}  // namespace

// Values are stored as they are read, so after a false return options can already hold the earlier
// ones. When an option is repeated the last value wins, and rest is appended to without being
// cleared.
bool AppOptions::parse(std::span<const std::string> args, AppOptions& options, std::vector<std::string>& rest,
                       std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option listed here also needs its own branch below: the last branch reads whatever is
        // left as a screen size.
        const bool takesValue = arg == "--data" || arg == "--frame-time" || arg == "--screen" || arg == "--services" ||
            arg == "--camera" || arg == "--date";
        if (arg == "--render") {
            options.render = true;
            continue;
        }
        if (!takesValue) {
            rest.push_back(arg);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        // Steps over the value so that the loop doesn't treat it as an argument of its own. The
        // next argument is taken whatever it looks like, even when it starts with "--".
        const std::string& value = args[++i];
        if (arg == "--data") {
            if (value.empty()) {
                error = "--data needs a folder";
                return false;
            }
            options.dataFolder = value;
        } else if (arg == "--camera") {
            if (value.empty()) {
                error = "--camera needs a video file";
                return false;
            }
            options.cameraFile = value;
        } else if (arg == "--services") {
            if (!value.starts_with("http://") && !value.starts_with("https://")) {
                error = "--services takes an http:// or https:// address, not '" + value + "'";
                return false;
            }
            // Trailing slashes are dropped next because prepareServices() appends paths such as
            // "/cdn" directly to this address.
            options.servicesUrl = value;
            while (options.servicesUrl.ends_with('/')) options.servicesUrl.pop_back();
        } else if (arg == "--date") {
            options.utcStart = parseUtcDate(value);
            if (!options.utcStart) {
                error = "--date takes a UTC date YYYY-MM-DD or YYYY-MM-DDTHH:MM[:SS], not '" + value + "'";
                return false;
            }
        } else if (arg == "--frame-time") {
            if (!readPositive(value, options.frameTime)) {
                error = "--frame-time takes seconds above 0, not '" + value + "'";
                return false;
            }
        } else if (!readSize(value, options.screenWidth, options.screenHeight)) {
            error = "--screen takes WIDTHxHEIGHT in pixels (like 1920x1080), not '" + value + "'";
            return false;
        }
    }
    return true;
}

// The length picks the form: 10 characters for a date, 16 with hours and minutes, 19 with seconds,
// counted after a final "Z" is removed. "1970-01-02T01:00" is day 1 plus one hour, 86400 + 3600 =
// 90000.
std::optional<double> AppOptions::parseUtcDate(std::string_view text) {
    if (text.ends_with('Z')) text.remove_suffix(1);
    // This check also keeps the fixed positions read below, such as text[4], text[13] and
    // text[16], inside the text.
    if (text.size() != 10 && text.size() != 16 && text.size() != 19) return std::nullopt;
    auto number = [&text](std::size_t at, std::size_t length, int& value) {
        if (text.size() < at + length) return false;
        const char* begin = text.data() + at;
        auto [end, ec] = std::from_chars(begin, begin + length, value);
        // The number has to fill its whole field, so "1 " or "1a" in a two-character field is
        // refused.
        return ec == std::errc() && end == begin + length;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const bool date =
        number(0, 4, year) && text[4] == '-' && number(5, 2, month) && text[7] == '-' && number(8, 2, day);
    if (!date) return std::nullopt;
    if (text.size() != 10) {
        const bool clock = text[10] == 'T' && number(11, 2, hour) && text[13] == ':' && number(14, 2, minute) &&
            (text.size() == 16 || (text[16] == ':' && number(17, 2, second)));
        if (!clock || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    }
    const std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                          std::chrono::day(static_cast<unsigned>(day))};
    // Refuses days the calendar doesn't have: 2023-02-29 fails here while 2024-02-29 passes.
    if (!ymd.ok()) return std::nullopt;
    const auto days = std::chrono::sys_days(ymd).time_since_epoch().count();
    return static_cast<double>(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
}

// Only a folder made here is marked as owned, so the destructor leaves a folder chosen by the user
// in place. A chosen path is made absolute, so a later change of the working directory doesn't
// move it.
App::DataFolder::DataFolder(const std::filesystem::path& chosen) {
    if (chosen.empty()) {
        path = makeTemporaryFolder();
        owned = true;
    } else {
        path = std::filesystem::absolute(chosen);
    }
    for (const char* sub : {"persistent", "cache", "data"}) std::filesystem::create_directories(path / sub);
}

App::DataFolder::~DataFolder() {
    if (!owned) return;
    // Errors are collected and dropped, because an exception leaving a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::filesystem::path App::defaultAssetsFolder() {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("FAUNIX_ASSETS"); env && *env) return env;
    return std::filesystem::path(FAUNIX_SOURCE_DIR) / "assets";
}

// The members are initialised in the order the class declares them. settings has to stay first:
// options is moved into it, and assets, data and the engine are all built from settings.
App::App(AppOptions options)
    : settings(std::move(options)),
      assets(settings.assetsFolder.empty() ? defaultAssetsFolder() : settings.assetsFolder),
      data(settings.dataFolder),
      engineValue(engineSettings(settings)) {
    engine::memory::returnLargeBlocks();  // freed packs go back to the system
    engine::Application& application = engineValue.application();
    application.persistentDataPath = (data.path / "persistent").string();
    application.temporaryCachePath = (data.path / "cache").string();
    application.dataPath = (data.path / "data").string();
    application.streamingAssetsPath = (assets / "StreamingAssets").string();
    application.screenWidth = settings.screenWidth;
    application.screenHeight = settings.screenHeight;
    if (settings.utcStart) engineValue.time().unixStart = *settings.utcStart;
    engineValue.web().setPackageAssetsFolder(assets / "StreamingAssets");
    // This and the next two calls depend on the folders above. Leftovers go first, so that the
    // removal can't touch a file this run has begun to write.
    clearLeftovers();
    preparePrefs();
    prepareDataFolder();
    registerServices();
    // The leading :: names the free function; without it the name would mean this member. It is
    // only a default, which the caller may replace before start().
    registerScenes = ::registerScenes;  // the app's own scene catalogue (app/Scenes.h)
}

App::~App() {
    // services is null when the run uses an address it was given, has no maker's services, or
    // failed to start them.
    if (services) services->stop();
}

// The app's settings and content services, made here before any scene or component runs, so that
// none of them is set up by whichever piece of the app happens to touch it first. The built-in
// resources are the package's "Resources" folder (the scene builders keep a root already set).
void App::registerServices() {
    engineValue.service<engine::Resources>().setRoot(assets / "Resources");
    engineValue.service<AppSettings>();
    engineValue.service<ProductStore>();
    engineValue.service<DownloadLimits>();
    engineValue.service<MakerServiceSettings>();
    engineValue.service<AnnouncementSettings>();
}

// Called by start() only when settings.makerServices is set. A failure to make the packs is logged
// and the run carries on; the built-in packs are registered from the content folder either way.
void App::prepareServices() {
    const LocalVoicePacks made = settings.makerServices->makeVoicePacks(assets);
    const std::filesystem::path& content = made.contentFolder;
    if (!made.ok)
        engineValue.log().error("The voice-over packs could not be made in " + content.string() + ": " + made.error);
    for (const std::string& note : made.notes) engineValue.log().warning("Voice-over packs: " + note);
    registerBuiltInPacks(engineValue, content / "builtin");

    servicesBase = settings.servicesUrl;
    // A given address is used as it stands and nothing is started in-process. Otherwise start()
    // returns the address of the new services, and an empty one means failure: services is reset
    // and the function returns before changing any address setting.
    if (servicesBase.empty()) {
        services = settings.makerServices->makeServices();
        servicesBase = services->start(content / "storage");
        if (servicesBase.empty()) {
            engineValue.log().error("The maker's services could not be started on 127.0.0.1");
            services.reset();
            return;
        }
    }
    // The loopback services' layout: signed addresses under /cdn, the storage under /storage.
    MakerServiceSettings& addresses = engineValue.service<MakerServiceSettings>();
    addresses.signedUrlServiceBase = servicesBase;
    addresses.contentCdnBase = servicesBase + "/cdn";
    addresses.storageBase = servicesBase + "/storage";
    const LocalServicePaths paths = settings.makerServices->servicePaths();
    // These paths are joined to the base with nothing between them, so each has to bring its own
    // leading slash.
    addresses.storeLinkAddress = servicesBase + paths.storeLink;
    addresses.fileUrlService = servicesBase + paths.fileUrl;
    addresses.readOutUrl = servicesBase + paths.readOut;
    addresses.assetAddress = servicesBase + paths.assetFolder;
    addresses.datasetAddress = servicesBase + paths.datasetFolder;
    engineValue.service<AnnouncementSettings>().notificationServiceBase = servicesBase;
}

// A desktop install keeps its language files and voice-over packs under the data folder's
// "StreamingAssets/Resources". The run's data folder gets the package's files there (those it
// does not have whole yet), so packs downloaded during the run land in the run's folder and the
// package itself is never written to. Each file is copied whole; a copy of another size than its
// source (cut off by an interrupted first start) is copied again.
void App::prepareDataFolder() {
    const std::filesystem::path from = assets / "StreamingAssets" / "Resources";
    const std::filesystem::path to =
        std::filesystem::path(engineValue.application().dataPath) / "StreamingAssets" / "Resources";
    std::error_code ignored;
    if (!std::filesystem::is_directory(from, ignored)) {
        // Without language files in the package the target folder is still created, and the run
        // goes on.
        std::filesystem::create_directories(to, ignored);
        return;
    }
    const engine::files::TreeCopy copy = engine::files::copyTree(from, to);
    // Copy errors are logged one by one and don't stop the run.
    for (const std::string& error : copy.errors)
        engineValue.log().error("The data folder " + to.string() + " could not be prepared: " + error);
}

// What a run killed while it wrote leaves behind, removed before anything reads the folders: the
// temporary files of whole writes, copies and downloads (".NAME.tmp.XXXXXX", ".NAME.part.XXXXXX")
// under the persistent and data folders, a voice-over pack's unfinished "NAME.download" beside the
// stored packs, and the recordings of the temporary folder (the gallery holds its own copy of
// each finished one; any other is a stub of a recording cut off). Only these names, only in these
// folders.
void App::clearLeftovers() {
    const engine::Application& application = engineValue.application();
    std::size_t removed = 0;
    for (const std::string& folder : {application.persistentDataPath, application.dataPath})
        removed += engine::files::removeTemporaries(folder);
    std::error_code ec;
    const std::filesystem::path packs =
        std::filesystem::path(application.dataPath) / "StreamingAssets" / "Resources" / "sound";
    // A folder that doesn't exist yet sets ec, and the loop ends without doing anything. Errors on
    // single entries go to entryError instead, so one stubborn file doesn't end the scan.
    for (std::filesystem::directory_iterator it(packs, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        const std::string name = it->path().filename().string();
        // is_regular_file follows links, so links are ruled out separately. The removal comes last
        // in the chain and is true only when a file was really deleted, which keeps the count
        // exact.
        if (name.starts_with("vo_") && name.ends_with(".download") && it->is_regular_file(entryError) &&
            !it->is_symlink(entryError) && std::filesystem::remove(it->path(), entryError))
            ++removed;
    }
    const std::filesystem::path recordings = std::filesystem::path(application.temporaryCachePath) / "recordings";
    for (std::filesystem::directory_iterator it(recordings, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        const std::string name = it->path().filename().string();
        // Both ends of the name must match: "recording_1.mp4" is removed, while "recording_1.txt"
        // stays unless it has a temporary name.
        const bool recording = name.starts_with("recording_") && name.ends_with(".mp4");
        if ((recording || engine::files::isTemporaryName(name)) && it->is_regular_file(entryError) &&
            !it->is_symlink(entryError) && std::filesystem::remove(it->path(), entryError))
            ++removed;
    }
    if (removed) engineValue.log().info("Removed " + std::to_string(removed) + " files an earlier run left unfinished");
}

void App::preparePrefs() {
    const std::filesystem::path file = data.path / "persistent" / "prefs.db";
    std::string error;
    // Either branch gives the engine a preference store, so a database that can't be opened costs
    // the run its saved settings but doesn't stop it.
    if (auto prefs = engine::SqlitePrefs::open(file, &error)) {
        engineValue.setPrefs(std::move(prefs));
        return;
    }
    engineValue.log().error("Preferences could not be opened at " + file.string() + " (" + error +
                            "); this run keeps them in memory only");
    engineValue.setPrefs(std::make_unique<engine::MemoryPrefs>());
}

void App::start() {
    if (startedFlag) return;
    // Set before the work begins, so a call made while the scenes are being registered returns at
    // once.
    startedFlag = true;
    if (settings.makerServices) prepareServices();
    // An empty std::function would throw when called, so a caller may clear registerScenes to run
    // without scenes.
    if (registerScenes) registerScenes(engineValue.scenes());
    if (engineValue.scenes().sceneCount() > 0) engineValue.scenes().loadScene(0);
}

}  // namespace faunix
