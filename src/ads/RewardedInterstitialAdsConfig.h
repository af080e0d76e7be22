#pragma once

#include <string>

#include "engine/core/ConfigAsset.h"

namespace Ads::Configs {

/// Tuning of the rewarded interstitial.
class RewardedInterstitialAdsConfig : public Engine::ConfigAsset {
public:
    /// Seconds of the countdown before the ad shows.
    int PopupTimeToShow() const { return popupTimeToShow; }

    void Reflect(Engine::FieldVisitor& v) override;

    int popupTimeToShow = 5;
};

}  // namespace Ads::Configs
