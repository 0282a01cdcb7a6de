/*
 * Turns app events into analytics calls. The fixed reports pass their strings to one of three
 * general forms, which fetch the service through readyService(), return quietly when there is
 * none, and otherwise make the call inside report(). Text is normalised within that guarded call,
 * so its exceptions are caught too.
 */
#include "services/FirebaseAnalyticModule.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/device/Analytics.h"
#include "services/FirebaseManager.h"

namespace faunix {

namespace {

// The service, when the manager has set it up; reports made before that are dropped.
engine::Analytics* readyService() {
    FirebaseManager* manager = FirebaseManager::instance.get();
    // The manager gets its service pointer before its initialised flag turns true, so past this
    // test app() is not null.
    if (!manager || !manager->FirebaseInitialized()) return nullptr;
    return manager->app();
}

// Runs one service call and turns a std::exception into a warning, so that a failed report cannot
// interrupt the menu action behind it. Other exception types pass through.
template <class F>
void report(engine::Analytics& service, F&& call) {
    try {
        call(service);
    } catch (const std::exception& error) {
        FirebaseManager::instance->log().warning(std::string("exception analytic: ") + error.what());
    }
}

}  // namespace

std::string FirebaseAnalyticModule::normalise(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Plain ASCII ranges keep the result independent of the locale, and the bytes of
        // multi-byte UTF-8 characters pass unchanged. 'Q' becomes 'q'; digits and punctuation stay
        // as they are.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == ' ')
            c = '_';
    }
    return out;
}

void FirebaseAnalyticModule::SelectedScreen(const std::string& currentscreen, const std::string& classname) {
    engine::Analytics* service = readyService();
    if (!service) return;
    report(*service, [&](engine::Analytics& s) { s.setCurrentScreen(normalise(currentscreen), normalise(classname)); });
}

void FirebaseAnalyticModule::SelectMenu(const std::string& menu) {
    engine::Analytics* service = readyService();
    if (!service) return;
    // The view-item name goes out as the service defines it; the menu text alone is normalised.
    report(*service,
           [&](engine::Analytics& s) { s.setCurrentScreen(engine::Analytics::eventViewItem, normalise(menu)); });
}

void FirebaseAnalyticModule::AnalyticSelectObject(const std::string& eventname, const std::string& parametername) {
    engine::Analytics* service = readyService();
    if (!service) return;
    report(*service, [&](engine::Analytics& s) {
        // For AnalyticSelectObject("library", "Queen Bee") the event carries "library" and
        // "queen_bee".
        s.logEvent(engine::Analytics::eventSelectItem, normalise(eventname), normalise(parametername));
    });
}

void FirebaseAnalyticModule::SelectedScreenARCardMode() { SelectedScreen("cardsc", "ar_mode_scene"); }
void FirebaseAnalyticModule::SelectedScreenARAnimalDetectiveMode() {
    SelectedScreen("animaldetective", "ar_mode_scene");
}
void FirebaseAnalyticModule::SelectedScreenLibraryMode() { SelectedScreen("librarysc", "library_scence_controller"); }

void FirebaseAnalyticModule::AnalyticsSelectObjectARCardMode(const std::string& keymodel) {
    AnalyticSelectObject("armode_card", keymodel);
}
void FirebaseAnalyticModule::AnalyticsSelectObjectLibraryMode(const std::string& keymodel) {
    AnalyticSelectObject("library", keymodel);
}
void FirebaseAnalyticModule::AnalyticsSelectObjectARAnimalDetectiveMode(const std::string& keymodel) {
    AnalyticSelectObject("armode_animal_detective", keymodel);
}

void FirebaseAnalyticModule::SelectMenuSetting() { SelectMenu("setting"); }
void FirebaseAnalyticModule::SelectMenuCredits() { SelectMenu("credits"); }
void FirebaseAnalyticModule::SelectMenuPrivacyPolicy() { SelectMenu("privacy_policy"); }
void FirebaseAnalyticModule::SelectMenuRecord() { SelectMenu("record"); }
void FirebaseAnalyticModule::SelectMenuCapture() { SelectMenu("capture"); }

}  // namespace faunix
