/*
 * Hands the banner's two sizing values to a field visitor by name.
 */
#include "ads/BannerConfig.h"

namespace Ads::Configs {

void BannerConfig::Reflect(Engine::FieldVisitor& v) {
    v.Field("defaultBannerDpi", defaultBannerDpi);
    v.Field("backHeightMultiplier", backHeightMultiplier);
}

}  // namespace Ads::Configs
