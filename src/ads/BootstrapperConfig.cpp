/*
 * Hands the three start-up settings to a field visitor, under names that keep the leading
 * underscore.
 */
#include "ads/BootstrapperConfig.h"

namespace Ads::Configs {

void BootstrapperConfig::Reflect(Engine::FieldVisitor& v) {
    v.Field("_skipBootstrapperScene", _skipBootstrapperScene);
    v.Field("_initializeAdsWithFakeLoading", _initializeAdsWithFakeLoading);
    v.Field("_maxWaitForAds", _maxWaitForAds);
}

}  // namespace Ads::Configs
