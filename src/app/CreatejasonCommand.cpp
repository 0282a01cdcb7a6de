/*
 * Runs the createjason component from the command line, without the app around it. It checks the
 * arguments, builds a bare engine with one object carrying the tool, and steps frames until the
 * tool reports that it is done. The exit code is 2 for bad arguments, 1 when the tool doesn't
 * finish or skips a language, and 0 otherwise.
 */
#include "app/CreatejasonCommand.h"

#include <filesystem>
#include <iostream>

#include "localisation/createjason.h"
#include "platform/core/Engine.h"
#include "platform/io/Prefs.h"
#include "platform/io/Uri.h"

namespace faunix {

namespace {

// Bounds the frame loop, so a tool that never finishes ends in an error instead of hanging the
// command.
constexpr int frameLimit = 1'000'000;

// Makes the path absolute and ends it with exactly one slash, so "out" and "out/" give the same
// folder.
std::string folderOf(const std::string& argument) {
    std::string folder = std::filesystem::absolute(argument).lexically_normal().string();
    if (!folder.ends_with('/')) folder += '/';
    return folder;
}

}  // namespace

int createjasonCommand(std::span<const std::string> args) { return createjasonCommand(args, std::cout, std::cerr); }

int createjasonCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.size() < 3) {
        err << "usage: faunix createjason SOURCE_FOLDER OUTPUT_FOLDER LANGUAGE...\n";
        return 2;
    }
    if (!std::filesystem::is_directory(args[0])) {
        err << "faunix createjason: no folder " << args[0] << '\n';
        return 2;
    }
    engine::Engine engine;
    // Preferences stay in memory, so the command leaves no preference file behind.
    engine.setPrefs(std::make_unique<engine::MemoryPrefs>());
    engine.log().setSink([&out](const engine::LogLine& line) { out << line.text << '\n'; });
    createjason* tool = nullptr;
    {
        engine::Engine::BuildScope build(engine);
        tool = &engine.activeScene().createObject("createjason").addComponent<createjason>();
        tool->usePlatformFolders = false;
        tool->dafaultpathdata = folderOf(args[0]);
        tool->getdefaultdata = engine::uri::fileUrl(tool->dafaultpathdata);
        tool->offlinethumbTexPath = folderOf(args[1]);
        tool->languagelist.assign(args.begin() + 2, args.end());
    }
    std::filesystem::create_directories(tool->offlinethumbTexPath);
    for (int frame = 0; frame < frameLimit && !tool->isDone(); ++frame) engine.step();
    if (!tool->isDone()) {
        err << "faunix createjason: the tool did not finish\n";
        return 1;
    }
    return tool->skippedLanguages() == 0 ? 0 : 1;
}

}  // namespace faunix
