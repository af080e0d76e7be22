/*
 * Checks the Firebase dependencies at start and sends level events by name. Start gives the SDK a
 * callback for a worker thread, which stores the app text in a mutex-guarded slot that FirebaseApp
 * reads. The level senders don't wait for that check: Send logs the name and passes it on whenever
 * an SDK is present.
 */
#include "analytics/FirebaseAnalytics.h"

#include "engine/core/GameObject.h"
#include "platform/FirebaseSdk.h"
#include "platform/Sdks.h"

namespace Common::BaseLogic {

GW_REGISTER_COMPONENT(FirebaseAnalytics)

void FirebaseAnalytics::Awake() {
    Engine::DontDestroyOnLoad(&GetGameObject());
}

void FirebaseAnalytics::Start() {
    Engine::Log::Info("Init FirebaseAnalytics");
    Platform::IFirebaseSdk* sdk = Platform::Sdks::Firebase();
    if (!sdk) {
        Engine::Log::Error("Could not resolve all Firebase dependencies: no analytics SDK");
        return;
    }
    // The callback shares ownership of the slot and doesn't capture this, so it can still finish
    // after the component is destroyed.
    sdk->CheckAndFixDependencies(
        Platform::ContinueOn::WorkerThread,
        [sdk, slot = firebaseApp](Platform::DependencyStatus s) {
            std::string name = Platform::DependencyStatusName(s);
            Engine::Log::Info("FirebaseAnalytics= " + name);
            if (s != Platform::DependencyStatus::Available) {
                Engine::Log::Error("Could not resolve all Firebase dependencies: " + name);
                return;
            }
            std::string app = sdk->DefaultApp();
            {
                // The lock covers just the assignment, so a reader doesn't wait for the SDK calls
                // around it.
                std::lock_guard lock(slot->mutex);
                slot->app = app;
            }
            sdk->LogEvent("INIT_FIREBASE");
            Engine::Log::Info("FirebaseApp= " + app);
        });
}

std::string FirebaseAnalytics::FirebaseApp() const {
    // The text is copied out under the lock; a returned reference could be read while the worker
    // writes.
    std::lock_guard lock(firebaseApp->mutex);
    return firebaseApp->app;
}

void FirebaseAnalytics::SendLogLevelStart(int level) {
    Send("StartLevel_" + std::to_string(level));
}
void FirebaseAnalytics::SendLogLevelCompleted(int level) {
    Send("CompleteLevel_" + std::to_string(level));
}
void FirebaseAnalytics::SendLogFailedLevel(int level) {
    Send("Defeat_" + std::to_string(level));
}
void FirebaseAnalytics::SendLogRestartLevel(int level) {
    Send("Restart_" + std::to_string(level));
}

void FirebaseAnalytics::Send(const std::string& name) {
    Engine::Log::Info(name);
    if (Platform::IFirebaseSdk* sdk = Platform::Sdks::Firebase()) {
        sdk->LogEvent(name);
    }
}

}  // namespace Common::BaseLogic
