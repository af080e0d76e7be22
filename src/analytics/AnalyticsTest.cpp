/*
 * Forwards test calls to AnalyticsService with a freshly drawn level; while no service instance
 * exists a call does nothing.
 */
#include "analytics/AnalyticsTest.h"

#include "analytics/AnalyticsService.h"
#include "engine/core/Random.h"

namespace FirebaseAnalytics::Scripts {

GW_REGISTER_COMPONENT(AnalyticsTest)

namespace {
int RandomLevel() {
    // The upper bound is exclusive, so it has to be 11 for level 10 to come up.
    return Engine::Random::Shared().Range(1, 11);  // 1 to 10
}
}  // namespace

void AnalyticsTest::SendStartLevelEvent() {
    if (AnalyticsService* service = AnalyticsService::Instance()) {
        service->SendStartLevelEvent(RandomLevel());
    }
}
void AnalyticsTest::SendCompleteLevelEvent() {
    if (AnalyticsService* service = AnalyticsService::Instance()) {
        service->SendCompleteLevelEvent(RandomLevel());
    }
}
void AnalyticsTest::SendDefeatLevelEvent() {
    if (AnalyticsService* service = AnalyticsService::Instance()) {
        service->SendDefeatLevelEvent(RandomLevel());
    }
}

}  // namespace FirebaseAnalytics::Scripts
