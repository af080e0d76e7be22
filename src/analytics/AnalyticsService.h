#pragma once

#include <string>

#include "engine/core/Component.h"

namespace FirebaseAnalytics::Scripts {

/// Sends the level events. Exists once: a second one destroys itself when it is created; the
/// first keeps its object across scene loads.
///     if (auto* analytics = FirebaseAnalytics::Scripts::AnalyticsService::Instance()) ...
class AnalyticsService : public Engine::Component {
    GW_COMPONENT(AnalyticsService, Engine::Component)
public:
    static constexpr const char* StartLevelEventKey = "Start_{0}";
    static constexpr const char* CompleteEventKey = "Complete_{0}";
    static constexpr const char* DefeatEventKey = "Defeat_{0}";

    /// The service, or none.
    static AnalyticsService* Instance() { return _instance.Get(); }

    void SendStartLevelEvent(int level);
    void SendCompleteLevelEvent(int level);
    void SendDefeatLevelEvent(int level);

protected:
    void Awake() override;

private:
    void Send(const char* key, int level);
    static inline Engine::Handle<AnalyticsService> _instance;
};

}  // namespace FirebaseAnalytics::Scripts
