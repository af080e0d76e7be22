#pragma once

#include "engine/core/Component.h"

namespace FirebaseAnalytics::Scripts {

/// Debug buttons: each sends a level event with a random level from 1 to 10.
class AnalyticsTest : public Engine::Component {
    GW_COMPONENT(AnalyticsTest, Engine::Component)
public:
    void SendStartLevelEvent();
    void SendCompleteLevelEvent();
    void SendDefeatLevelEvent();
};

}  // namespace FirebaseAnalytics::Scripts
