// The bundled new-cards scenarios, as `faunix run` plays them: online, then on the same data folder
// with the services out of reach.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "TempFolder.h"
#include "app/App.h"
#include "app/LocalServices.h"
#include "app/Runner.h"

namespace {

struct Played {
    int status = -1;
    std::string transcript;
};

// One start of the app on the given folder. The App ends with the call, so a second call sees the
// first one's results through the files in data alone.
Played play(const std::filesystem::path& data, const char* scenario, std::string servicesUrl = {}) {
    faunix::AppOptions options;
    options.dataFolder = data;
    options.makerServices = faunix::makeLocalTools();
    options.servicesUrl = std::move(servicesUrl);
    faunix::App app(options);
    std::ostringstream out, err;
    Played played;
    played.status = faunix::runScenarioFile(app, faunix::App::defaultAssetsFolder() / "scenarios" / scenario, out, err);
    played.transcript = out.str() + err.str();
    return played;
}

TEST(DownloadsScenario, TheNewCardArrivesAndServesFromTheStoredCopiesWithTheServicesDown) {
    // Outlives both starts, since the offline one depends on what the online one stored.
    faunix::testing::TempFolder data("downloads");
    const Played online = play(data.path, "downloads.scn");
    ASSERT_EQ(online.status, 0) << online.transcript;
    // The transcript includes the error stream, so a warning fails the online run even when the
    // scenario itself passes.
    EXPECT_EQ(online.transcript.find("warning:"), std::string::npos) << online.transcript;
    EXPECT_NE(online.transcript.find("  Owl lost"), std::string::npos) << online.transcript;

    // Same folder, but the services address now points to a local port where nothing is expected
    // to answer. Finding the Owl therefore has to work from the stored copies.
    const Played offline = play(data.path, "downloads_offline.scn", "http://127.0.0.1:9");
    EXPECT_EQ(offline.status, 0) << offline.transcript;
    EXPECT_NE(offline.transcript.find("  Owl found"), std::string::npos) << offline.transcript;
}

}  // namespace
