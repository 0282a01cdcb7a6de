/*
 * Brings up analytics and messaging in steps: awake() publishes the instance and picks the event
 * log, start() calls Init(), and the dependency check later reports to onDependencyCheck(), which
 * stores the service and runs InitializeFirebase(). The initialised flag is what opens the way for
 * reports, so it is set after the rest of the set-up. Status lines go to the log and, if one is
 * assigned, to the label.
 */
#include "services/FirebaseManager.h"

#include <filesystem>

#include "platform/core/Actions.h"
#include "platform/core/Engine.h"
#include "platform/device/Analytics.h"
#include "platform/ui/Text.h"

namespace faunix {

ENGINE_ACTIONS(FirebaseManager, Init, ResetBadgePushNotificationiOS)

engine::ClassInstance<FirebaseManager> FirebaseManager::instance;

namespace {

// 30 * 60 = 1800 seconds.
constexpr double sessionTimeoutSeconds = 30 * 60;
constexpr const char* eventLogName = "analytics.jsonl";

}  // namespace

FirebaseManager::FirebaseManager() = default;
FirebaseManager::~FirebaseManager() = default;

FirebaseAnalyticModule& FirebaseManager::analytics() {
    // Covers a call that comes before awake() has made the module.
    if (!module) module = std::make_unique<FirebaseAnalyticModule>();
    return *module;
}

void FirebaseManager::awake() {
    instance = *this;
    initialized = false;
    module = std::make_unique<FirebaseAnalyticModule>();

    auto& service = engine().service<engine::Analytics>();
    const std::string& persistent = engine().application().persistentDataPath;
    // A log path that is already set is kept, so a manager created later does not redirect the
    // reports.
    if (service.eventLog().empty() && !persistent.empty())
        service.setEventLog(std::filesystem::path(persistent) / eventLogName);
}

void FirebaseManager::start() { Init(); }

void FirebaseManager::Init() {
    // The flag changes only when a check succeeds, so a second call made while one is pending
    // starts another check. InitializeFirebase() copes with both results.
    if (initialized) return;
    const engine::Ref<FirebaseManager> self(*this);
    // The completion is handed to the main thread by the service; by then this manager may be gone.
    engine().service<engine::Analytics>().checkAndFixDependenciesAsync([self](engine::DependencyStatus status) {
        if (FirebaseManager* manager = self.get()) manager->onDependencyCheck(status);
    });
}

void FirebaseManager::onDependencyCheck(engine::DependencyStatus status) {
    if (status == engine::DependencyStatus::Available) {
        // Must come before InitializeFirebase(), which dereferences this pointer.
        defaultApp = &engine().service<engine::Analytics>();
        InitializeFirebase();
        DebugLog("Firebase status : Success");
    } else {
        const std::string line =
            "Could not resolve all Firebase dependencies: " + std::string(engine::dependencyStatusName(status));
        log().error(line);
        if (UITextStatus) UITextStatus->text = line;
    }
}

void FirebaseManager::InitializeFirebase() {
    // A second check that finishes after the first must not subscribe the handlers twice.
    if (initialized) return;
    engine::Analytics& service = *defaultApp;
    service.tokenReceived.add(
        *this, [this](const std::string& sender, const std::string& token) { OnTokenReceived(sender, token); });
    service.messageReceived.add(*this, [this](const std::string& sender) { OnMessageReceived(sender); });
    service.setTokenRegistrationOnInitEnabled(true);
    service.setCollectionEnabled(true);
    service.setSessionTimeout(sessionTimeoutSeconds);
    // Last on purpose: if a call above throws, the flag stays false and reports continue to be
    // dropped.
    initialized = true;
}

void FirebaseManager::DebugLog(const std::string& debugText) {
    log().info(debugText);
    if (UITextStatus) UITextStatus->text = debugText;
}

void FirebaseManager::OnTokenReceived(const std::string& /*sender*/, const std::string& /*token*/) {
    // The token identifies this device to the push service: it stays out of the log and the label.
    DebugLog("Received Registration Token");
}

void FirebaseManager::OnMessageReceived(const std::string& sender) {
    DebugLog("Received a new message from: " + sender);
}

// Does nothing here, but is registered as an action above, so the name must stay.
void FirebaseManager::ResetBadgePushNotificationiOS() {}

}  // namespace faunix
