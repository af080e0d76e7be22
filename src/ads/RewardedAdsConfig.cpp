/*
 * Hands both toast message keys to a field visitor by name.
 */
#include "ads/RewardedAdsConfig.h"

namespace Ads::Configs {

void RewardedAdsConfig::Reflect(Engine::FieldVisitor& v) {
    v.Field("msgSkipped", msgSkipped);
    v.Field("msgError", msgError);
}

}  // namespace Ads::Configs
