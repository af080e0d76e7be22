#pragma once

#include <string>

#include "engine/core/ConfigAsset.h"

namespace Ads::Configs {

/// Tuning of the rewarded interstitial and its countdown popup.
class RewardedInterstitialAdsConfig : public Engine::ConfigAsset {
public:
    /// The popup's four texts, as localization keys.
    struct TextLocalizationKeys {
        std::string titleKey;
        std::string contentKey;
        std::string cancelKey;
        std::string counterKey;
        void Reflect(Engine::FieldVisitor& v);
    };

    /// Seconds of the countdown before the ad shows.
    int PopupTimeToShow() const { return popupTimeToShow; }
    TextLocalizationKeys PopupLocalizationKeys() const { return popupLocalizationKeys; }
    /// A template carrying a RewardedInterAdPopup.
    const Engine::TemplateAsset* Popup() const { return popup.Get(); }

    void Reflect(Engine::FieldVisitor& v) override;

    int popupTimeToShow = 5;
    TextLocalizationKeys popupLocalizationKeys;
    Engine::AssetRef<const Engine::TemplateAsset> popup;
};

}  // namespace Ads::Configs
