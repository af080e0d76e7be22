/*
 * Hands both app-open switches to a field visitor under their member names.
 */
#include "ads/AppOpenAdsConfig.h"

namespace Ads::Configs {

void AppOpenAdsConfig::Reflect(Engine::FieldVisitor& v) {
    v.Field("showOnStart", showOnStart);
    v.Field("showOnAppStateChange", showOnAppStateChange);
}

}  // namespace Ads::Configs
