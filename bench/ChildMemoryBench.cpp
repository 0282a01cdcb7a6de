// Peak resident memory of the faunix program as a person starts it, each run a child process on a
// fresh data folder: `faunix demo` (the bundled demo scenario, nothing drawn) and `faunix demo
// --render --video FILE` (drawn headless and filmed). The figure is the child's own peak
// (ru_maxrss from wait4), so what the benchmark program holds does not count. The program is the
// one built beside this benchmark; the voice-over packs are made on its first run, so run `faunix
// demo` once before taking figures.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ChildRun {
    bool ok = false;
    double peakMegabytes = 0;
    double cpuSeconds = 0;
    std::string error;
};

// Runs the program with `args`, its output to /dev/null, and waits for it.
ChildRun runChild(const std::vector<std::string>& args) {
    ChildRun run;
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.error = "cannot start " + args[0];
        return run;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        run.error = "lost the child";
        return run;
    }
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok) run.error = args[0] + " failed (status " + std::to_string(status) + ")";
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return run;
}

void demoPeakMemory(benchmark::State& state, bool drawn) {
    const fs::path folder = fs::temp_directory_path() / ("faunix-child-memory-" + std::to_string(::getpid()));
    for (auto _ : state) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::vector<std::string> args = {std::string(FAUNIX_BINARY_DIR) + "/faunix", "demo", "--data",
                                         (folder / "data").string()};
        if (drawn) args.insert(args.end(), {"--render", "--video", (folder / "demo.mp4").string()});
        const ChildRun run = runChild(args);
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.counters["peak_MB"] = run.peakMegabytes;
        state.counters["cpu_s"] = run.cpuSeconds;
    }
    fs::remove_all(folder);
}

void demoPeak(benchmark::State& state) { demoPeakMemory(state, false); }
void demoRenderVideoPeak(benchmark::State& state) { demoPeakMemory(state, true); }
BENCHMARK(demoPeak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(demoRenderVideoPeak)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
