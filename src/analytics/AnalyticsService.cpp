/*
 * Turns a level number into a Firebase event name. The three public senders differ just in the
 * template they hand to Send, which fills it in, passes the name to the SDK when there is one, and
 * logs it either way.
 */
#include "analytics/AnalyticsService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/FirebaseSdk.h"
#include "platform/Sdks.h"

namespace FirebaseAnalytics::Scripts {

GW_REGISTER_COMPONENT(AnalyticsService)

void AnalyticsService::Awake() {
    if (_instance && _instance.Get() != this) {
        Engine::Destroy(&GetGameObject());
        return;
    }
    _instance = this;
    Engine::DontDestroyOnLoad(&GetGameObject());
}

void AnalyticsService::SendStartLevelEvent(int level) {
    Send(StartLevelEventKey, level);
}
void AnalyticsService::SendCompleteLevelEvent(int level) {
    Send(CompleteEventKey, level);
}
void AnalyticsService::SendDefeatLevelEvent(int level) {
    Send(DefeatEventKey, level);
}

void AnalyticsService::Send(const char* key, int level) {
    std::string name = key;
    // The template has to contain "{0}": without it find returns npos and replace throws. Level 7
    // turns "Start_{0}" into "Start_7".
    name.replace(name.find("{0}"), 3, std::to_string(level));
    if (Platform::IFirebaseSdk* sdk = Platform::Sdks::Firebase()) {
        sdk->LogEvent(name);
    }
    Engine::Log::Info("Send firebase event: " + name);
}

}  // namespace FirebaseAnalytics::Scripts
