#include "app/PlayCommand.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/CameraInput.h"
#include "platform/ar/CameraTracker.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Texture.h"
#include "platform/device/DesktopInput.h"
#include "platform/device/PermissionBridge.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/LiveCamera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Window.h"
#include "platform/ui/Gui.h"

#ifndef FAUNIX_CARD_VIDEO
#define FAUNIX_CARD_VIDEO ""
#endif

namespace faunix {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view usage =
    "usage: faunix play [--camera DEVICE|FILE|auto|none] [--data DIR] [--size WxH] [--services URL] [--quit-after S] "
    "[--log]\n";

// Returns the exit status for a usage error, so callers can report and leave in one statement.
int usageError(const std::string& message) {
    std::cerr << "faunix play: " << message << '\n' << usage;
    return 2;
}

// The sound device: the mix, clipped, queued for the device. Without a device the app runs silent.
// ALSA writes lines of its own ("ALSA lib ...") on the terminal when no sound device opens; the
// one warning of SoundOut says it. Its handler is set in the library SDL loads (the same one).
void alsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    static void* const alsa = [] {
        void* library = ::dlopen("libasound.so.2", RTLD_LAZY);
        if (!library) return library;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(library, "snd_lib_error_set_handler"))) set(&alsaError);
        return library;  // kept loaded for the run: SDL uses it
    }();
    (void)alsa;
}

class SoundOut {
public:
    explicit SoundOut(engine::Engine& engine) {
        quietAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::cerr << "faunix play: warning: no sound: " << SDL_GetError() << '\n';
            return;
        }
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        SDL_AudioSpec have{};
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (device == 0) {
            std::cerr << "faunix play: warning: no sound: " << SDL_GetError() << '\n';
            return;
        }
        engine::AudioMixer& mixer = engine.service<engine::AudioMixer>();
        mixer.setSettings(engine::AudioSettings{.sampleRate = have.freq, .speakerMode = engine::SpeakerMode::Stereo});
        // At most a fifth of a second waits in the device's queue: a frame that took long does
        // not make every later sound late.
        const Uint32 limit = static_cast<Uint32>(have.freq) / 5 * 2 * sizeof(float);
        tap = std::make_unique<engine::AudioMixer::Tap>(mixer, [this, limit](std::span<const float> block) {
            clipped.assign(block.begin(), block.end());
            for (float& v : clipped) v = std::clamp(v, -1.f, 1.f);
            if (SDL_GetQueuedAudioSize(device) > limit) SDL_ClearQueuedAudio(device);
            SDL_QueueAudio(device, clipped.data(), static_cast<Uint32>(clipped.size() * sizeof(float)));
        });
        SDL_PauseAudioDevice(device, 0);
    }
    ~SoundOut() {
        tap.reset();
        if (device) SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SoundOut(const SoundOut&) = delete;
    SoundOut& operator=(const SoundOut&) = delete;

private:
    SDL_AudioDeviceID device = 0;
    std::unique_ptr<engine::AudioMixer::Tap> tap;
    std::vector<float> clipped;
};

// The oldest open permission question as the system's own prompt over the app: a dark panel with
// the question and two buttons (Allow, Deny), drawn and clicked through the immediate-mode calls.
class PermissionPrompt : public engine::EngineSystem {
public:
    explicit PermissionPrompt(engine::Engine& owner)
        : engine(owner),
          panel(std::make_shared<engine::Texture>(1, 1, "PermissionPanel")),
          button(std::make_shared<engine::Texture>(1, 1, "PermissionButton")) {
        // Opaque: the app's own texts must not show through the question.
        panel->setPixelColor(0, 0, engine::Color{0.1f, 0.1f, 0.12f, 1});
        button->setPixelColor(0, 0, engine::Color{0.25f, 0.45f, 0.85f, 1});
    }

    void interfacePass() override {
        engine::PermissionBridge& permissions = engine.service<engine::PermissionBridge>();
        if (!permissions.hasOpenDialog()) return;
        const std::string permission = permissions.openDialogs().front();
        const auto& app = engine.application();
        const float w = std::min(640.f, static_cast<float>(app.screenWidth) * 0.9f), h = 220;
        const engine::Rect box{(static_cast<float>(app.screenWidth) - w) / 2,
                               (static_cast<float>(app.screenHeight) - h) / 2, w, h};
        engine::Gui& gui = engine.service<engine::Gui>();
        const int depth = gui.depth;
        gui.depth = -1000;  // in front of the app's own calls
        gui.drawTexture(box, panel);
        engine::GuiStyle text;
        text.fontSize = 24;
        text.alignment = engine::TextAnchor::MiddleCenter;
        gui.label(engine::Rect{box.x + 20, box.y + 20, w - 40, 100}, "Allow Faunix: " + shortName(permission) + "?",
                  text);
        const engine::Rect allow{box.x + w / 2 + 10, box.y + h - 80, w / 2 - 30, 60};
        const engine::Rect deny{box.x + 20, box.y + h - 80, w / 2 - 30, 60};
        gui.drawTexture(allow, button);
        gui.drawTexture(deny, button);
        gui.label(allow, "Allow", text);
        gui.label(deny, "Deny", text);
        const bool allowed = gui.button(allow), denied = gui.button(deny);
        gui.depth = depth;
        if (allowed || denied)
            permissions.answer(allowed ? engine::PermissionAnswer::Allow : engine::PermissionAnswer::Deny);
    }

private:
    // "android.permission.CAMERA" -> "camera"; "...WRITE_EXTERNAL_STORAGE" -> "write external storage".
    static std::string shortName(const std::string& permission) {
        // Without a dot rfind gives npos, and adding 1 wraps to 0, so the whole name is used.
        std::string name = permission.substr(permission.rfind('.') + 1);
        for (char& c : name) c = c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }

    engine::Engine& engine;
    std::shared_ptr<engine::Texture> panel, button;
};

bool isDevice(const std::string& camera) {
    return camera.starts_with("/dev/") ||
        (!camera.empty() && std::all_of(camera.begin(), camera.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// Starts the camera the options name; on failure one line, and the app runs on the plain background.
void startChosenCamera(engine::Engine& engine, const std::string& camera) {
    std::string error;
    if (camera == "none") return;
    if (camera == "auto") {
        // Takes the first device that opens. The error of a device that fails is not printed,
        // because the card video is tried next.
        for (const std::string& device : engine::LiveCamera::devices())
            if (startLiveCamera(engine, device, &error)) {
                std::cerr << "faunix play: camera " << device << '\n';
                return;
            }
        const fs::path video = FAUNIX_CARD_VIDEO;
        std::error_code ec;
        if (video.empty() || !fs::is_regular_file(video, ec)) {
            std::cerr << "faunix play: camera: no camera found and no card video at " << video.string()
                      << " (make play makes it); running without a camera\n";
            return;
        }
        // The last argument makes the video loop, so cards stay available however long the app is
        // open.
        if (startCamera(engine, video, &error, true)) {
            std::cerr << "faunix play: camera: no camera found, playing the card video " << video.string() << '\n';
            return;
        }
    } else if (isDevice(camera)) {
        if (startLiveCamera(engine, camera, &error)) return;
    } else if (startCamera(engine, camera, &error, true)) {
        return;
    }
    std::cerr << "faunix play: camera: " << error << "; running without a camera\n";
}

// Nearest rank: the smallest value that at least the given share of the values do not exceed. For
// 4 values and 0.5 the rank is 2, index 1, the lower of the middle two. The share is expected to
// be above 0. The vector is taken by value, so sorting leaves the caller's frame order alone.
double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size()))) - 1;
    return values[std::min(at, values.size() - 1)];
}

}  // namespace

std::string frameReport(std::span<const double> frameMs, std::span<const double> frameAt, bool timed) {
    const auto line = [](std::span<const double> ms) {
        std::ostringstream out;
        const std::vector<double> values(ms.begin(), ms.end());
        out << values.size() << " frames; frame time median " << percentile(values, 0.5) << " ms, 99th percentile "
            << percentile(values, 0.99) << " ms\n";
        return out.str();
    };
    std::string report = "faunix play: " + line(frameMs);
    // The last minute on its own (what a person saw once the app had started); a timed run's
    // length was chosen, and its whole-run figures are the ones asked for.
    if (!timed && !frameAt.empty() && frameAt.size() == frameMs.size() && frameAt.back() - frameAt.front() > 90) {
        const double from = frameAt.back() - 60;
        const auto first = std::lower_bound(frameAt.begin(), frameAt.end(), from) - frameAt.begin();
        report += "faunix play: the last minute: " + line(frameMs.subspan(static_cast<std::size_t>(first)));
    }
    return report;
}

int playCommand(std::span<const std::string> args, std::shared_ptr<LocalTools> tools) {
    AppOptions options;
    options.makerServices = std::move(tools);
    options.webSettleWait = 0;  // a person is waiting: frames never wait on the network
    std::string camera = "auto";
    std::optional<double> quitAfter;
    bool printLog = false;
    std::vector<std::string> passed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--camera" || arg == "--size" || arg == "--quit-after";
        if (arg == "--log") {
            printLog = true;
            continue;
        }
        if (takesValue && i + 1 >= args.size()) return usageError(arg + " needs a value");
        if (arg == "--camera") {
            camera = args[++i];
            if (camera.empty()) return usageError("--camera needs a device, a video file, auto or none");
        } else if (arg == "--quit-after") {
            char* end = nullptr;
            const double seconds = std::strtod(args[++i].c_str(), &end);
            if (!end || *end || !(seconds > 0))
                return usageError("--quit-after takes seconds above 0, not '" + args[i] + "'");
            quitAfter = seconds;
        } else if (arg == "--size") {
            passed.push_back("--screen");
            passed.push_back(args[++i]);
        } else {
            passed.push_back(arg);
        }
    }
    std::vector<std::string> rest;
    std::string error;
    if (!AppOptions::parse(passed, options, rest, error)) return usageError(error);
    if (options.render || !options.cameraFile.empty())
        return usageError("play draws in its window; it takes no --render");
    if (!rest.empty()) return usageError("unknown option '" + rest.front() + "'");
    if (options.screenWidth == 1920 && options.screenHeight == 1080 &&
        std::find(passed.begin(), passed.end(), "--screen") == passed.end()) {
        options.screenWidth = 1280;  // a window that fits a laptop's screen
        options.screenHeight = 720;
    }

    // Software drawing (llvmpipe) on two threads unless LP_NUM_THREADS says otherwise: at a
    // window's size one thread per core costs more in handing out and waiting for work than it
    // saves, and the camera and the recogniser want cores of their own.
    setenv("LP_NUM_THREADS", "2", 0);
    auto window = engine::Window::create("Faunix", options.screenWidth, options.screenHeight, &error);
    if (!window) {
        std::cerr << "faunix play: " << error << '\n';
        return 2;
    }
    SDL_Window* handle = window->handle();
    int status = 0;
    try {
        App app(options);
        engine::Engine& engine = app.engine();
        if (printLog)
            engine.log().setSink(
                [](const engine::LogLine& line) { std::cerr << "[" << line.time << "] " << line.text << '\n'; });
        auto& graphics = engine.service<engine::Graphics>();
        if (!graphics.start(std::move(window), &error)) throw std::runtime_error(error);
        // Over the camera's picture a frame is drawn when the camera has a new one (or on input):
        // drawing every engine frame would draw each picture twice over a 30 frames/s camera.
        graphics.cameraPacing = 3;
        SoundOut sound(engine);
        // On the desktop, as on a phone, a permission granted once stays granted in later launches
        // on the same data folder.
        engine.service<engine::PermissionBridge>().remember(app.dataFolder() / "granted-permissions");
        app.start();
        // Recognising a picture can take longer than a frame: in the window it must not hold one up.
        engine.service<engine::CameraTracker>().setRecognitionOnWorker(true);
        startChosenCamera(engine, camera);

        engine::DesktopInput desktop(engine.input());
        engine.service<PermissionPrompt>();
        engine::PermissionBridge& permissions = engine.service<engine::PermissionBridge>();
        std::string shownQuestion;
        std::vector<double> frameMs, frameAt;  // each frame's drawing time and when it started
        frameMs.reserve(60 * 600);
        frameAt.reserve(60 * 600);
        const double frameTime = options.frameTime;
        const Clock::time_point begin = Clock::now();
        Clock::time_point last = begin;
        double owed = 0;
        bool running = true;
        while (running && !engine.application().quitRequested()) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) running = false;
                int ww = 0, wh = 0;
                SDL_GetWindowSize(handle, &ww, &wh);
                const auto& screen = engine.application();
                if (event.type == SDL_KEYDOWN && !event.key.repeat && permissions.hasOpenDialog() &&
                    (event.key.keysym.sym == SDLK_y || event.key.keysym.sym == SDLK_n)) {
                    permissions.answer(event.key.keysym.sym == SDLK_y ? engine::PermissionAnswer::Allow
                                                                      : engine::PermissionAnswer::Deny);
                    continue;
                }
                if (auto mapped = engine::DesktopInput::fromSdl(event, ww, wh, screen.screenWidth, screen.screenHeight))
                    desktop.handle(*mapped);
            }
            // The screen follows the window; a minimised or 1x1 window draws nothing.
            int dw = 0, dh = 0;
            graphics.context()->presentSize(dw, dh);
            graphics.paused = dw < 2 || dh < 2;
            if (!graphics.paused) {
                engine.application().screenWidth = dw;
                engine.application().screenHeight = dh;
            }
            // A permission question: the prompt in the window, the title and a line until it is answered.
            if (permissions.hasOpenDialog() || !shownQuestion.empty()) {
                const std::string question = permissions.hasOpenDialog() ? permissions.openDialogs().front() : "";
                if (question != shownQuestion) {
                    shownQuestion = question;
                    const std::string title =
                        question.empty() ? "Faunix" : "Faunix - allow " + question + "? Y = yes, N = no";
                    SDL_SetWindowTitle(handle, title.c_str());
                    if (!question.empty())
                        std::cerr << "faunix play: the app asks for " << question << ": Allow or Deny (or Y or N)\n";
                }
            }

            const Clock::time_point now = Clock::now();
            owed = std::min(owed + std::chrono::duration<double>(now - last).count(), 5 * frameTime);
            last = now;
            if (quitAfter && std::chrono::duration<double>(now - begin).count() >= *quitAfter) break;
            if (owed < frameTime) {
                SDL_Delay(static_cast<Uint32>(std::max(0.0, (frameTime - owed) * 1000 - 0.5)));
                continue;
            }
            while (owed >= frameTime && running) {
                const Clock::time_point start = Clock::now();
                engine.step();
                frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                frameAt.push_back(std::chrono::duration<double>(start - begin).count());
                owed -= frameTime;
            }
        }
        std::cerr << frameReport(frameMs, frameAt, quitAfter.has_value());
    } catch (const std::exception& e) {
        std::cerr << "faunix play: " << e.what() << '\n';
        status = 2;
    }
    // SDL's video system stays loaded to the end of the process, as the window code keeps it.
    return status;
}

}  // namespace faunix
