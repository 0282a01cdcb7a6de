#pragma once
// FirebaseManager: starts the analytics and messaging service once and holds the app-wide
// instance that every report goes through (FirebaseManager::instance->analytics()).
//
//   awake    instance = this; not initialised; the analytics module is made. When the service has
//            no event log yet, its reports go to "analytics.jsonl" in the persistent folder.
//   start    Init().
//   Init()   asks the service to check its dependencies. The check finishes on a worker thread and
//            its result is handled here on the main thread at the next frame: on success the
//            messaging handlers are subscribed, token registration at start-up and collection are
//            turned on, the session timeout is set to 30 minutes, and only then do reports go out.
//            Any other result leaves the service off for the run (reports are dropped).
//
// A registration token is never written anywhere: neither to the log, nor to the status label.

#include <memory>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/ClassInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "services/FirebaseAnalyticModule.h"

namespace engine {
class Analytics;
class Text;
enum class DependencyStatus;
}  // namespace engine

namespace faunix {

class FirebaseManager : public engine::Component {
    ENGINE_COMPONENT(FirebaseManager)

public:
    // The instance created last; empty once its scene is gone.
    static engine::ClassInstance<FirebaseManager> instance;

    // Optional: shows the last status line.
    engine::Ref<engine::Text> UITextStatus;

    FirebaseManager();
    ~FirebaseManager() override;

    // False until the dependency check has succeeded and the set-up has run.
    bool FirebaseInitialized() const { return initialized; }
    // The report module; made on first use if it is missing.
    FirebaseAnalyticModule& analytics();
    // The service once set up, else nullptr.
    engine::Analytics* app() const { return defaultApp; }

    void awake() override;
    void start() override;

    // Starts the dependency check, unless the service is already set up.
    void Init();
    // Writes the text to the log and, when a status label is set, shows it there.
    void DebugLog(const std::string& debugText);

    // Messaging handlers.
    void OnTokenReceived(const std::string& sender, const std::string& token);
    void OnMessageReceived(const std::string& sender);
    // Badges are an iOS matter; nothing to reset on this platform.
    void ResetBadgePushNotificationiOS();

private:
    void onDependencyCheck(engine::DependencyStatus status);
    void InitializeFirebase();

    bool initialized = false;
    engine::Analytics* defaultApp = nullptr;
    std::unique_ptr<FirebaseAnalyticModule> module;
};

}  // namespace faunix
