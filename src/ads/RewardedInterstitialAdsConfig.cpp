/*
 * Binds the countdown length, the four text keys and the popup template to their serialized names;
 * a string changed here must be changed in the authored config too.
 */
#include "ads/RewardedInterstitialAdsConfig.h"

#include "engine/core/FieldVisitor.h"

namespace Ads::Configs {

void RewardedInterstitialAdsConfig::TextLocalizationKeys::Reflect(Engine::FieldVisitor& v) {
    v.Field("titleKey", titleKey);
    v.Field("contentKey", contentKey);
    v.Field("cancelKey", cancelKey);
    v.Field("counterKey", counterKey);
}

void RewardedInterstitialAdsConfig::Reflect(Engine::FieldVisitor& v) {
    v.Field("popupTimeToShow", popupTimeToShow);
    v.Field("popupLocalizationKeys", popupLocalizationKeys);
    v.Field("popup", popup);
}

}  // namespace Ads::Configs
