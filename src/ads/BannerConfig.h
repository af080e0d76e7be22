#pragma once

#include <string>

#include "engine/core/ConfigAsset.h"

namespace Ads::Configs {

/// The bottom banner.
class BannerConfig : public Engine::ConfigAsset {
public:
    /// The banner height assumed before the real one is known, in density-independent units
    /// (160 per inch).
    float DefaultBannerDpi() const { return defaultBannerDpi; }
    /// The factor on the zone height when the banner zone is sized.
    float BackHeightMultiplier() const { return backHeightMultiplier; }

    void Reflect(Engine::FieldVisitor& v) override;

    float defaultBannerDpi = 50;
    float backHeightMultiplier = 1.15f;
};

}  // namespace Ads::Configs
