#include "ads/RewardedInterstitialAdsConfig.h"

namespace Ads::Configs {

void RewardedInterstitialAdsConfig::Reflect(Engine::FieldVisitor& v) {
    v.Field("popupTimeToShow", popupTimeToShow);
}

}  // namespace Ads::Configs
