/*
 * Declares the owner of one rewarded interstitial at a time. Its surroundings come in as functions
 * for the enabled and blocked checks, the ad request and the showing state, and callers learn the
 * outcome through callbacks.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "connectivity/IInternetConnectionObserver.h"
#include "platform/AdsSdkTypes.h"

namespace Platform {
class IFullScreenAd;
}
namespace Ads::Configs {
class RewardedInterstitialAdsConfig;
}
namespace Ads {
class IServiceHost;
}

namespace Ads::Controllers {

/// The rewarded interstitial: a paced full-screen ad that grants a reward when watched. Only
/// the developer panel asks for it.
class AdmobRewardedInterstitialAds
    : public InternetConnectionMonitoring::IInternetConnectionObserver {
public:
    AdmobRewardedInterstitialAds(
        std::string rewardedInterId,
        std::shared_ptr<const Configs::RewardedInterstitialAdsConfig> config, IServiceHost* host,
        std::function<Platform::AdRequest()> funcAdRequest, std::function<void()> anyVideoShown,
        std::function<bool()> isEnabled, std::function<bool()> isAdBlocked,
        std::function<void(bool)> setShowingState);
    ~AdmobRewardedInterstitialAds() override;

    // adNotAvailable and userCanceledAd may be empty; both are tested before they are called.
    void ShowRewardedInterstitialAd(std::function<void(const Platform::AdReward&)> userEarnedReward,
                                    std::function<void()> userCanceledAd,
                                    std::function<void()> adNotAvailable);
    // Also drops an ad that is already loaded and asks for a new one.
    void OnInternetConnected() override;
    bool HasLoadedAd() const { return _rewardedInterstitialAd != nullptr; }

private:
    void LoadAd();

    std::string _rewardedInterId;
    std::shared_ptr<const Configs::RewardedInterstitialAdsConfig> _config;
    IServiceHost* _host = nullptr;
    std::function<Platform::AdRequest()> _getAdRequest;
    std::function<void()> _anyVideoShown;
    std::function<void(bool)> _setShowingState;
    std::function<bool()> _isEnabled;
    std::function<bool()> _isAdBlocked;
    // Null before the first answer, during a reload and after a failed load.
    std::shared_ptr<Platform::IFullScreenAd> _rewardedInterstitialAd;
    // The number is unused; the strong reference ends with the object, which tells late callbacks
    // to stop.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Ads::Controllers
