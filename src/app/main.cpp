// The faunix program: runs the app from its first scene, driven by a scenario.
//
//   faunix run FILE [--data DIR] [--frame-time S] [--screen WxH] [--services URL] [--camera VIDEO] [--date D] [--render]
//   faunix demo [FILE] [--data DIR] [--frame-time S] [--screen WxH] [--services URL] [--camera VIDEO] [--date D]
//               [--render] [--video FILE.mp4] [--wav FILE.wav]
//   faunix play [--camera DEVICE|FILE|auto|none] [--data DIR] [--size WxH] [--services URL]
//   faunix --help

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/CreatejasonCommand.h"
#include "app/DemoVideo.h"
#include "app/GalleryListing.h"
#include "app/LocalServices.h"
#include "app/PlayCommand.h"
#include "app/Runner.h"
#include "app/RunnerDrawing.h"
#include "platform/media/AudioMixer.h"

namespace {

// Printed to standard output by helpCommand and to standard error by usageError. Its last line
// tells callers what the exit statuses mean, so the values returned below have to agree with it.
constexpr std::string_view usage =
    "usage: faunix run FILE [options]   play a scenario and print the transcript\n"
    "       faunix demo [FILE] [options] [--video FILE.mp4] [--wav FILE.wav]\n"
    "                                   play the bundled demo scenario (or FILE); with --render also as\n"
    "                                   a video, and its sound mix as a WAV\n"
    "       faunix play [--camera DEVICE|FILE|auto|none] [--size WxH] [--data DIR] [--services URL]\n"
    "                                   the app in a window: mouse or touch, keys, sound, camera\n"
    "       faunix createjason SOURCE OUTPUT LANGUAGE...   gather per-animal descriptions into language files\n"
    "       faunix gallery --data DIR   list the photos and videos saved in a data folder's gallery\n"
    "       faunix --help               show this text\n"
    "options:\n"
    "  --data DIR        keep the app's data in DIR between runs (default: a fresh temporary folder)\n"
    "  --frame-time S    simulated seconds per frame (default 0.016667)\n"
    "  --screen WxH      screen size in pixels (default 1920x1080)\n"
    "  --services URL    use the maker's services at URL (default: start them on 127.0.0.1)\n"
    "  --camera VIDEO    the camera plays VIDEO from the start; the cards in it are tracked\n"
    "  --date D          the UTC date (YYYY-MM-DD, or YYYY-MM-DDTHH:MM[:SS]) when the run starts\n"
    "  --render          draw every frame (headless OpenGL); enables snapshot and pixel checks\n"
    "exit status: 0 every expect held, 1 an expect failed, 2 a scenario or usage error\n";

// Returns the exit status 2, so a caller can report and leave in one statement. An empty message
// prints the usage alone, as happens when no command is given.
int usageError(const std::string& message) {
    if (!message.empty()) std::cerr << "faunix: " << message << '\n';
    std::cerr << usage;
    return 2;
}

// Reads the options; `files` receives the remaining words. False after printing the usage.
bool readOptions(std::span<const std::string> args, faunix::AppOptions& options, std::vector<std::string>& files,
                 int& status) {
    std::string error;
    std::vector<std::string> rest;
    // `rest` receives the words that parse leaves over. One that still starts with a dash is
    // refused as an unknown option instead of being taken for a file name. `status` is set only on
    // failure, so callers use it only when this returns false.
    if (!faunix::AppOptions::parse(args, options, rest, error)) {
        status = usageError(error);
        return false;
    }
    for (const std::string& word : rest) {
        if (word.starts_with("-")) {
            status = usageError("unknown option '" + word + "'");
            return false;
        }
        files.push_back(word);
    }
    return true;
}

// What a demo run writes besides its transcript.
struct DemoOutputs {
    std::filesystem::path video;  // --video FILE.mp4: the drawn frames and the mix
    std::filesystem::path sound;  // --wav FILE.wav: the mix alone
};

// Runs one scenario and returns the exit status. The transcript goes to standard output and the
// notes about written files to standard error, so the transcript can be captured on its own. The
// outputs are saved whatever status the run gave, so a demo with a failed expect still leaves its
// files; a failed save returns 2 in place of that status.
int play(const faunix::AppOptions& options, const std::string& file, const DemoOutputs& outputs = {}) {
    const std::filesystem::path& video = outputs.video;
    // The App is built inside the try block, so an exception from starting up ends as a message
    // and status 2, just like one from the run.
    try {
        faunix::App app(options);
        std::string error;
        // Drawing starts before the video, which is made from the drawn frames.
        if (options.render && !faunix::startDrawing(app.engine(), error)) {
            std::cerr << "faunix: --render: " << error << '\n';
            return 2;
        }
        if (!video.empty() && !faunix::startDemoVideo(app.engine(), video, &error)) {
            std::cerr << "faunix: --video: " << error << '\n';
            return 2;
        }
        // Set up before the run, because saveWav is called on it afterwards. It is declared after
        // `app` and therefore destroyed first, while the mixer it was given still exists. Without
        // --wav it stays empty.
        std::optional<engine::MixCapture> sound;
        if (!outputs.sound.empty()) sound.emplace(app.engine().service<engine::AudioMixer>());
        const int status = faunix::runScenarioFile(app, file, std::cout, std::cerr);
        if (sound) {
            if (!sound->saveWav(outputs.sound, &error)) {
                std::cerr << "faunix: --wav: " << error << '\n';
                return 2;
            }
            std::cerr << "faunix: the demo's sound is " << std::filesystem::absolute(outputs.sound).string() << '\n';
        }
        if (!video.empty()) {
            if (!faunix::finishDemoVideo(app.engine(), &error)) {
                std::cerr << "faunix: --video: " << error << '\n';
                return 2;
            }
            std::cerr << "faunix: the demo video is " << std::filesystem::absolute(video).string() << '\n';
        }
        // The scenario's own result, returned only after the requested files were written.
        return status;
    } catch (const std::exception& error) {
        std::cerr << "faunix: " << error.what() << '\n';
        return 2;
    }
}

int runCommand(std::span<const std::string> args) {
    faunix::AppOptions options;
    options.makerServices = faunix::makeLocalTools();
    std::vector<std::string> files;
    int status = 0;
    // readOptions has already printed the reason, so nothing more is said here.
    if (!readOptions(args, options, files, status)) return status;
    if (files.size() != 1)
        return usageError(files.empty() ? "run needs a scenario file" : "run takes one scenario file");
    return play(options, files.front());
}

int demoCommand(std::span<const std::string> args) {
    faunix::AppOptions options;
    options.makerServices = faunix::makeLocalTools();
    std::vector<std::string> files;
    std::vector<std::string> rest;
    DemoOutputs outputs;
    // Picks out the two output options and leaves the other words for readOptions. From "--video
    // a.mp4 x.scn --wav b.wav" only x.scn ends up in `rest`. When an option is repeated, the last
    // file wins.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--video" && args[i] != "--wav") {
            rest.push_back(args[i]);
            continue;
        }
        // An option at the end of the line has no file after it, and an empty name is refused
        // because an empty path means that the output is not wanted.
        if (i + 1 >= args.size() || args[i + 1].empty()) return usageError(args[i] + " needs a file");
        (args[i] == "--video" ? outputs.video : outputs.sound) = args[i + 1];
        // Steps over the file name, so that it is not read as a scenario file.
        ++i;
    }
    int status = 0;
    if (!readOptions(rest, options, files, status)) return status;
    if (files.size() > 1) return usageError("demo takes at most one scenario file");
    // Can be checked only after readOptions has filled in `render`. --wav has no such need, since
    // the sound mix does not depend on drawn frames.
    if (!outputs.video.empty() && !options.render)
        return usageError("--video needs --render (the frames must be drawn)");
    // Without a file the demo scenario from the assets folder is played.
    const std::string scenario =
        files.empty() ? (faunix::App::defaultAssetsFolder() / "scenarios" / "demo.scn").string() : files.front();
    return play(options, scenario, outputs);
}

// The gallery of a kept data folder: one line per item with its full path, to open in any image
// viewer or video player (ffplay PATH).
int galleryCommand(std::span<const std::string> args) {
    // Exactly two words are accepted, --data and the folder. The shared options are not read here,
    // as no app is started.
    if (args.size() != 2 || args[0] != "--data") return usageError("gallery needs --data DIR");
    const std::filesystem::path folder = std::filesystem::path(args[1]) / "persistent" / "Gallery";
    // With an error code, opening a folder that does not exist gives an empty range instead of an
    // exception, so such a data folder prints "(none)" and still returns 0.
    std::error_code ec;
    std::vector<std::filesystem::path> items;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
            items.push_back(entry.path());
    // Directory order is unspecified; sorting by path gives the same listing each time for the
    // same files.
    std::sort(items.begin(), items.end());
    if (items.empty()) std::cout << "(none)\n";
    for (const auto& item : items) std::cout << faunix::galleryItemLine(item) << "  " << item.string() << '\n';
    return 0;
}

int helpCommand(std::span<const std::string>) {
    std::cout << usage;
    return 0;
}

// Ties a command word to its handler. The handler gets the words after the command and returns the
// exit status of the process.
struct Subcommand {
    std::string_view name;
    int (*handler)(std::span<const std::string> args);
};

// Brings the two-argument faunix::playCommand into the handler signature the table needs,
// supplying the local tools.
int playCommand(std::span<const std::string> args) { return faunix::playCommand(args, faunix::makeLocalTools()); }

// Names are compared whole, and the three spellings of help share one handler. A new command needs
// an entry here and a line in the usage text.
constexpr Subcommand subcommands[] = {
    {"run", runCommand},         {"demo", demoCommand},
    {"play", playCommand},       {"createjason", faunix::createjasonCommand},
    {"gallery", galleryCommand}, {"--help", helpCommand},
    {"-h", helpCommand},         {"help", helpCommand},
};

}  // namespace

int main(int argc, char** argv) {
    // Drops the program name. The handlers receive a span into this vector, which lives until main
    // returns.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usageError("");
    for (const Subcommand& command : subcommands)
        if (command.name == args.front()) return command.handler(std::span(args).subspan(1));
    return usageError("unknown command '" + args.front() + "'");
}
