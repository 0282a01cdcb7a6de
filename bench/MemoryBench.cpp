// Resident memory of the whole app across language changes: the app is started in-process with
// its loopback maker services (as `faunix demo` runs it), reaches the main AR scene, and changes
// the language to Korean and then to Thai, again and again; each change downloads and installs
// that language's two voice-over packs. The counters are the resident set after 1, 2 and 8 such
// round trips, the growth from 1 to 8, and the process's peak so far (run this benchmark alone,
// --benchmark_filter=languageRoundTrips, for a peak of its own).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/App.h"
#include "app/LocalServices.h"
#include "app/Runner.h"
#include "platform/core/Memory.h"

namespace {

constexpr const char* toMainScene = R"(
permission allow
permission allow
wait 2
tap Canvas/CautionNotice/OkButton
wait 2
expect scene CardBoardPlusNewAnimal
)";

std::string changeTo(const std::string& language) {
    return "tap Canvas/LanguageMenuButton\nframes 2\ntap Canvas/LanguagePanel/ListLanguage/" + language +
        "\ntap Canvas/LanguagePanel/ConfirmButton\nwait 1\nexpect pref Language " + language + "\n";
}

double megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// VmHWM: the most this process has held resident.
std::size_t peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return static_cast<std::size_t>(std::stoull(line.substr(6))) * 1024;
    return 0;
}

void languageRoundTrips(benchmark::State& state) {
    for (auto _ : state) {
        faunix::AppOptions options;
        options.makerServices = faunix::makeLocalTools();
        faunix::App app(options);
        std::ostringstream transcript;
        std::ostringstream errors;
        if (faunix::runScenario(app, toMainScene, transcript, errors) != faunix::Runner::passed) {
            state.SkipWithError(("the app did not reach the main scene: " + errors.str()).c_str());
            return;
        }
        const std::string roundTrip = changeTo("korean") + changeTo("thai");
        for (int trip = 1; trip <= 8; ++trip) {
            if (faunix::runScenario(app, roundTrip, transcript, errors) != faunix::Runner::passed) {
                state.SkipWithError(("a language change failed: " + transcript.str() + errors.str()).c_str());
                return;
            }
            const double resident = megabytes(engine::memory::residentBytes());
            if (trip == 1) state.counters["rss_MB_1"] = resident;
            if (trip == 2) state.counters["rss_MB_2"] = resident;
            if (trip == 8) {
                state.counters["rss_MB_8"] = resident;
                state.counters["growth_8_over_1"] = resident / state.counters["rss_MB_1"];
            }
        }
        state.counters["peak_MB"] = megabytes(peakResidentBytes());
    }
}
BENCHMARK(languageRoundTrips)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
