/*
 * Hands the four global ad settings to a field visitor, each under its member's own name.
 */
#include "ads/AdsGlobalConfig.h"

namespace Ads::Configs {

void AdsGlobalConfig::Reflect(Engine::FieldVisitor& v) {
    v.Field("initializeOnStart", initializeOnStart);
    v.Field("timeBetweenAds", timeBetweenAds);
    v.Field("androidIds", androidIds);
    v.Field("iosProperty", iosProperty);
}

}  // namespace Ads::Configs
