/*
 * Keeps one preloaded rewarded interstitial ready and shows it behind a countdown popup. The
 * constructor starts the first load, and a closed ad or a restored connection starts another. A
 * show request passes the enabled and blocked checks, needs a loaded ad, then opens the popup; the
 * ad itself is shown from the popup's timer callback. Callbacks may outlive the object, so they
 * carry a weak copy of _alive that is tested before members are touched.
 */
#include "ads/AdmobRewardedInterstitialAds.h"

#include "ads/FullScreenAdLoader.h"
#include "ads/IServiceHost.h"
#include "ads/RewardedInterAdPopup.h"
#include "ads/RewardedInterstitialAdsConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/Device.h"
#include "platform/IFullScreenAd.h"

namespace Ads::Controllers {

AdmobRewardedInterstitialAds::AdmobRewardedInterstitialAds(
    std::string rewardedInterId,
    std::shared_ptr<const Configs::RewardedInterstitialAdsConfig> config, IServiceHost* host,
    std::function<Platform::AdRequest()> funcAdRequest, std::function<void()> anyVideoShown,
    std::function<bool()> isEnabled, std::function<bool()> isAdBlocked,
    std::function<void(bool)> setShowingState)
    : _rewardedInterId(std::move(rewardedInterId)) {
    // With an empty id the members below stay unset, so LoadAd and ShowRewardedInterstitialAd each
    // have an early return for that state.
    if (_rewardedInterId.empty()) {
        Engine::Log::Error("Admob Rewarded Interstitial Ad: ad id is null or empty");
        return;
    }
    _config = std::move(config);
    _host = host;
    _getAdRequest = std::move(funcAdRequest);
    _anyVideoShown = std::move(anyVideoShown);
    _isEnabled = std::move(isEnabled);
    _isAdBlocked = std::move(isAdBlocked);
    _setShowingState = std::move(setShowingState);
    LoadAd();
}

AdmobRewardedInterstitialAds::~AdmobRewardedInterstitialAds() = default;

void AdmobRewardedInterstitialAds::OnInternetConnected() {
    LoadAd();
}

void AdmobRewardedInterstitialAds::LoadAd() {
    // The old ad goes first, so HasLoadedAd is false until an answer brings a new one.
    _rewardedInterstitialAd = nullptr;
    if (_rewardedInterId.empty()) {
        return;
    }
    std::weak_ptr<int> alive = _alive;
    FullScreenAdLoader::Load(
        Platform::AdFormat::RewardedInterstitial, _rewardedInterId, _getAdRequest, alive,
        "Rewarded interstitial ad", [this, alive](std::shared_ptr<Platform::IFullScreenAd> ad) {
            // No expiry test is needed here: the loader makes it before it calls this lambda.
            _rewardedInterstitialAd = ad;
            ad->OnAdFullScreenContentFailed = [alive](const Platform::AdError& e) {
                if (!alive.expired()) {
                    Engine::Log::Info("Rewarded interstitial ad has failed to present: " +
                                      e.message);
                }
            };
            ad->OnAdFullScreenContentOpened = [alive] {
                if (!alive.expired()) {
                    Engine::Log::Info("Rewarded interstitial ad did present.");
                }
            };
            ad->OnAdFullScreenContentClosed = [this, alive] {
                if (alive.expired()) {
                    return;
                }
                LoadAd();
                _anyVideoShown();
                _setShowingState(false);
                Engine::Log::Info("Rewarded interstitial ad did dismiss.");
            };
        });
}

void AdmobRewardedInterstitialAds::ShowRewardedInterstitialAd(
    std::function<void(const Platform::AdReward&)> userEarnedReward,
    std::function<void()> userCanceledAd, std::function<void()> adNotAvailable) {
    // Built without an identifier it holds no predicates: nothing to show.
    if (!_isEnabled || !_isEnabled() || _isAdBlocked()) {
        // Disabled or blocked ads end the request silently; adNotAvailable is kept for the case
        // where ads are allowed but none is loaded.
        return;
    }
    if (!_rewardedInterstitialAd) {
        if (adNotAvailable) {
            adNotAvailable();
        }
        return;
    }
    // A missing config, template, host or popup component each ends as a null popup, so one check
    // covers them all.
    const Engine::TemplateAsset* prefab = _config ? _config->Popup() : nullptr;
    Engine::GameObject* copy = prefab && _host ? _host->Instantiate(*prefab) : nullptr;
    RewardedInterAdPopup* popup = copy ? copy->GetComponent<RewardedInterAdPopup>() : nullptr;
    if (!popup) {
        Engine::Log::Error("Admob Rewarded Interstitial Ad: no countdown popup");
        return;
    }
    std::weak_ptr<int> alive = _alive;
    popup->Init(_config->PopupLocalizationKeys(), _config->PopupTimeToShow())
        ->OnTimerComplete([this, alive, userEarnedReward = std::move(userEarnedReward)] {
            // A reconnect during the countdown runs LoadAd, which clears the ad, so it is tested
            // again; a replacement that has already arrived is shown instead.
            if (alive.expired() || !_rewardedInterstitialAd) {
                return;
            }
            // The showing state starts only once the countdown is over.
            _setShowingState(true);
            _rewardedInterstitialAd->Show(userEarnedReward);
        })
        ->OnPopupCanceled(std::move(userCanceledAd));
}

}  // namespace Ads::Controllers
