#include "ads/BannerConfig.h"

namespace Ads::Configs {

void BannerConfig::Reflect(Engine::FieldVisitor& v) {
    v.Field("defaultBannerDpi", defaultBannerDpi);
}

}  // namespace Ads::Configs
