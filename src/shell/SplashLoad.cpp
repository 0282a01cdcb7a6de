/*
 * Copies packaged card images to the persistent folder and, on a separate action, opens the next
 * scene. The first copy routine starts the second when it is done, so the two folders are handled
 * in turn, both through copyImages. GoSplash does not wait for the copying, so the scene can
 * change while images are still outstanding.
 */
#include "shell/SplashLoad.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "platform/io/Uri.h"
#include "platform/io/Web.h"
#include "shell/PermissionManager.h"

namespace faunix {

ENGINE_ACTIONS(SplashLoad, NotifCaution)

namespace fs = std::filesystem;

namespace {

// `text` with every occurrence of `from` replaced by `to`.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position, so the loop below would never end.
    if (from.empty()) return text;
    // The search goes on behind the inserted text, so a replacement containing the pattern is not
    // replaced again: "a" to "aa" in "ba" gives "baa" and stops.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The "*.jpg" files directly in `folder`, by name. Throws when the folder cannot be listed.
std::vector<std::string> listImages(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The match is case-sensitive, so a name ending in ".JPG" is left out.
        if (name.ends_with(".jpg") && entry.is_regular_file()) names.push_back(name);
    }
    // Directory iteration has no specified order; sorting gives the same copy order at each start.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

void SplashLoad::start() {
    // Needs a PermissionManager whose awake has already run.
    PermissionManager::instance->CheckPermission();
    startRoutine(ExtractObbDatasets(), "ExtractObbDatasets");
}

void SplashLoad::NotifCaution() { startRoutine(GoSplash(), "GoSplash"); }

engine::Routine SplashLoad::ExtractObbDatasets() {
    co_await copyImages(cardFolder);
    startRoutine(ExtractObbDatasets2(), "ExtractObbDatasets2");
}

engine::Routine SplashLoad::ExtractObbDatasets2() { co_await copyImages(eduCardFolder); }

engine::Routine SplashLoad::copyImages(const char* folder) {
    co_await engine::nextFrame();
    const engine::Application& app = engine().application();
    const std::string source = app.streamingAssetsPath + folder;
    const std::string destination = app.persistentDataPath + folder;
    // Creates missing parents as well and accepts an existing folder; a failure throws and ends
    // the routine before anything is copied.
    fs::create_directories(destination);

    const std::vector<std::string> names = listImages(source);
    log().info(std::to_string(names.size()) + " => " + source);
    for (const std::string& name : names) {
        const std::string path = source + "/" + name;
        // With "/pkg" and "/data" as the two roots, "/pkg/new_Faunix/a.jpg" becomes
        // "/data/new_Faunix/a.jpg", inside the folder created above.
        const std::string target = replaceAll(path, app.streamingAssetsPath, app.persistentDataPath);
        // A copy of another size was cut off (or is an older picture): it counts as missing.
        if (engine::files::sameSize(path, target)) continue;

        const auto request = engine().web().get(engine::uri::fileUrl(path));
        co_await request;
        if (request->succeeded())
            Save(request->data(), target);
        else
            log().error("Could not read " + path + ": " + request->error());
        // A failed read also waits here, but a skipped file does not, so images already in place
        // cost no frame each.
        co_await engine::endOfFrame();
    }
}

engine::Routine SplashLoad::GoSplash() {
    co_await engine::seconds(1.5);
    engine().scenes().loadScene(nextScene);
}

bool SplashLoad::Save(std::span<const std::uint8_t> data, const std::string& outputPath) {
    std::string error;
    if (engine::files::writeAtomic(outputPath, data, &error)) return true;
    log().error("Could not save " + outputPath + ": " + error);
    return false;
}

}  // namespace faunix
