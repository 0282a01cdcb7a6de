#pragma once
// FirebaseAnalyticModule: one call per analytics report. Every report lower-cases its two strings
// and turns each space into "_" before handing them to the analytics service, and is dropped
// unless FirebaseManager::instance has finished setting the service up. A service failure is
// logged as a warning ("exception analytic: ...") and never reaches the caller.
//
// Reached through FirebaseManager::instance->analytics(); the module itself holds no state.

#include <string>
#include <string_view>

namespace faunix {

class FirebaseAnalyticModule {
public:
    // Lower case (ASCII letters), then every space replaced by "_": "Queen Bee_True" -> "queen_bee_true".
    static std::string normalise(std::string_view text);

    // Screens.
    void SelectedScreenARCardMode();             // "cardsc" / "ar_mode_scene"
    void SelectedScreenARAnimalDetectiveMode();  // "animaldetective" / "ar_mode_scene"
    void SelectedScreenLibraryMode();            // "librarysc" / "library_scence_controller"

    // Selections (the select-item event with one string parameter).
    void AnalyticsSelectObjectARCardMode(const std::string& keymodel);             // "armode_card"
    void AnalyticsSelectObjectLibraryMode(const std::string& keymodel);            // "library"
    void AnalyticsSelectObjectARAnimalDetectiveMode(const std::string& keymodel);  // "armode_animal_detective"

    // Menu views: the view-item screen with the menu as its class.
    void SelectMenuSetting();
    void SelectMenuCredits();
    void SelectMenuPrivacyPolicy();
    void SelectMenuRecord();
    void SelectMenuCapture();

    // The general forms the calls above go through.
    void SelectedScreen(const std::string& currentscreen, const std::string& classname);
    void SelectMenu(const std::string& menu);
    void AnalyticSelectObject(const std::string& eventname, const std::string& parametername);
};

}  // namespace faunix
