/*
 * Keeps the label and the stored preference on the same version text. start publishes the text set
 * in the scene unchanged, while SetVersion composes a new one and overwrites VersionText, so
 * versionText returns the composed text from then on.
 */
#include "shell/AppsVersion.h"

#include <cmath>
#include <ctime>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/io/Prefs.h"
#include "platform/ui/Text.h"

namespace faunix {

ENGINE_ACTIONS(AppsVersion, SetVersion)

namespace {

// The local calendar date of the engine's "now" as ddMMyyyy.
std::string localDate(double utcSeconds) {
    const std::time_t when = static_cast<std::time_t>(std::floor(utcSeconds));
    std::tm local{};
    if (!::localtime_r(&when, &local)) return "00000000";
    char text[16];
    std::strftime(text, sizeof text, "%d%m%Y", &local);
    return text;
}

}  // namespace

std::string stagingName(Staging stage) {
    switch (stage) {
        case Staging::I: return "I";
        case Staging::II: return "II";
        case Staging::III: return "III";
    }
    // A value outside the three stages is written as its number, so 5 gives "5".
    return std::to_string(static_cast<int>(stage));
}

void AppsVersion::start() {
    UIText->text = VersionText;
    engine().prefs().setString(versionKey, VersionText);
}

void AppsVersion::SetVersion() {
    VersionText = "v." + engine().application().version + ".";
    // The first part already ends in a dot: version 1.2 with API numbers 3 and 4 at stage II gives
    // "v.1.2..3.4.II_" and then the date.
    VersionText += "." + std::to_string(VersionVornlangAPI) + "." + std::to_string(VersionGetFileAPI) + "." +
        stagingName(staging) + "_" + localDate(time().utcNow());
    UIText->text = VersionText;
    engine().prefs().setString(versionKey, VersionText);
}

}  // namespace faunix
