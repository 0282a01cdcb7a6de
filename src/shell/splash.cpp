/*
 * Copies four dataset files one after another and then loads the next scene. A single routine
 * awaits copyDataset for each name, so the scene changes only after the last file has been dealt
 * with. Read and save failures are logged instead of thrown, so they do not hold back the scene
 * change.
 */
#include "shell/splash.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Actions.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "platform/io/Uri.h"
#include "platform/io/Web.h"

namespace faunix {

ENGINE_NO_ACTIONS(splash)

namespace fs = std::filesystem;

void splash::start() { startRoutine(ExtractObbDatasets(), "ExtractObbDatasets"); }

engine::Routine splash::ExtractObbDatasets() {
    for (const char* name : {"marker_educard181214.dat", "marker_educard181214.xml"}) co_await copyDataset(name);
    for (const char* name : {"Faunix.dat", "Faunix.xml"}) co_await copyDataset(name);
    engine().scenes().loadScene(nextScene);
}

engine::Routine splash::copyDataset(const char* name) {
    const engine::Application& app = engine().application();
    const std::string source = app.streamingAssetsPath + datasetFolder + name;
    const std::string destination = app.persistentDataPath + datasetFolder + name;
    const fs::path folder = fs::path(destination).parent_path();
    std::error_code error;
    // create_directories returns false both on failure and when there was nothing to create, so
    // the error code decides whether this is logged. The overloads taking an error code do not
    // throw, and the routine goes on to the read either way.
    if (!fs::exists(folder, error) && !fs::create_directories(folder, error) && error)
        log().error("Could not create " + folder.string() + ": " + error.message());  // the save logs its failure too

    const auto request = engine().web().get(engine::uri::fileUrl(source));
    co_await request;
    if (request->succeeded())
        Save(request->data(), destination);
    else
        log().error("Could not read " + source + ": " + request->error());
    co_await engine::endOfFrame();
}

// copyDataset ignores the result, so during the start-up copy a failed save shows only in the log.
bool splash::Save(std::span<const std::uint8_t> data, const std::string& outputPath) {
    std::string error;
    if (!engine::files::writeAtomic(outputPath, data, &error)) {
        log().error("Failure!! - File could not be saved at: " + outputPath + " (" + error + ")");
        return false;
    }
    // If the check itself fails, exists returns false and the file counts as missing; the code is
    // passed only to keep it from throwing.
    std::error_code ignored;
    if (fs::exists(outputPath, ignored)) {
        log().info("File successfully saved at: " + outputPath);
        return true;
    }
    log().info("Failure!! - File does not exist at: " + outputPath);
    return false;
}

}  // namespace faunix
