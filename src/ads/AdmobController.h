#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/IDisableAdsListener.h"
#include "ads/IServiceHost.h"
#include "ads/InterstitialType.h"
#include "catalogue/IRewardedVideoShower.h"
#include "connectivity/IInternetConnectionMonitor.h"
#include "connectivity/IInternetConnectionNotifier.h"
#include "connectivity/IInternetConnectionObserver.h"
#include "engine/core/Component.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Event.h"
#include "platform/AdsSdkTypes.h"

namespace Ads::Configs {
class AdsGlobalConfig;
class AppOpenAdsConfig;
class BannerConfig;
class RewardedAdsConfig;
class RewardedInterstitialAdsConfig;
}  // namespace Ads::Configs

namespace Ads::Controllers {
class AdmobAppOpenAds;
class AdmobBannerController;
class AdmobInterstitialController;
class AdmobRewardedAds;
class AdmobRewardedInterstitialAds;
}  // namespace Ads::Controllers

namespace Ads {

/// The app's one entry to advertising. It lives on a root object of the first scene and
/// survives every scene load. Initialising runs a connection check, then (once online) the
/// consent flow, then the ads SDK and the five format objects; screens ask it for rewarded
/// videos, the screen-change listener for interstitials. It holds the pacing rules of the paced
/// formats (time between ads, two presses after each ad) and stops game time and mutes audio
/// while a full-screen ad is up.
///
/// One per app: a second controller destroys its object when it is created.
/// NOTE: the format objects subscribe to the connection monitor by pointer; the controller
/// must outlive the monitor's notifications, as it does by living for the whole run.
class AdmobController : public Engine::Component,
                        public IDisableAdsListener,
                        public IServiceHost,
                        public InternetConnectionMonitoring::IInternetConnectionObserver,
                        public Gigglewick::IRewardedVideoShower {
    GW_COMPONENT(AdmobController, Engine::Component)
public:
    AdmobController();
    ~AdmobController() override;

    static AdmobController* Instance();

    Engine::Event<float> OnSetAdBannerHeight;
    Engine::Event<> OnBannerInitialized;
    Engine::Event<> OnWaitInitialized;

    /// Starts an initialisation attempt and returns at once.
    void ManualInitialization();
    bool IsInitialized() const { return _initialized; }
    bool IsWaitInitialized() const { return _isWaitInitialized; }
    bool IsShowing() const { return _isShowing; }
    bool IsBannerInitialized() const { return _isBannerInitialized; }
    float AdBannerHeight() const;
    void SetFuncContinueLoad(std::function<bool()> predicate);

    void OnInternetConnected() override;
    void OnAdsDisabled() override;

    void ShowInterstitial(InterstitialType interType);
    /// The rewarded-video contract: before initialisation only `onFailed` runs; while a
    /// request is open a new one is ignored; otherwise exactly one answer comes.
    void ShowRewardedVideo(std::function<void()> onAnyResult, std::function<void()> onSuccess,
                           std::function<void()> onFailed,
                           std::function<void()> onSkipped) override;
    void ShowAppOpenAds();
    void ShowRewardedInterstitialAd(std::function<void(const Platform::AdReward&)> userEarnedReward,
                                    std::function<void()> userCanceledAd,
                                    std::function<void()> adNotAvailable);
    void ForceUpdateBannerZone(float height);

    Engine::GameObject* Instantiate(const Engine::TemplateAsset& prefab) override;
    Engine::TaskId StartTask(Engine::Task task) override;

    void Reflect(Engine::FieldVisitor& v) override;

    // What the developer panel and tests look at.
    bool CheckAdsTime() const;
    bool IsAdBlocked() const;
    bool IsWaitingForTwoClicks() const { return _waitingForTwoClicks; }
    bool IsEnabled() const { return _isEnabled; }
    Controllers::AdmobInterstitialController* InterstitialController() const {
        return _interstitialController.get();
    }
    Controllers::AdmobRewardedAds* RewardedAds() const { return _admobRewardedAds.get(); }
    Controllers::AdmobAppOpenAds* AppOpenAds() const { return _admobAppOpenAds.get(); }
    Controllers::AdmobRewardedInterstitialAds* RewardedInterstitialAds() const {
        return _admobRewardedInterstitialAds.get();
    }
    Controllers::AdmobBannerController* BannerController() const { return _bannerController.get(); }
    /// For controllers built in code: set before the component wakes.
    void SetGlobalConfig(std::shared_ptr<Configs::AdsGlobalConfig> config);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Initialise();
    Engine::Task PreInitialization();
    void CreateFormats();
    void OnAnyVideoShown();
    void SetShowingState(bool state);
    Engine::Task WaitingForTwoClicks();
    Platform::AdRequest GetAdRequest() const { return {}; }

    Engine::AssetRef<Configs::AdsGlobalConfig> globalConfig;
    Engine::AssetRef<Configs::RewardedAdsConfig> rewardedAdsConfig;
    Engine::AssetRef<Configs::RewardedInterstitialAdsConfig> rewardedInterstitialAdsConfig;
    Engine::AssetRef<Configs::AppOpenAdsConfig> appOpenAdsConfig;
    Engine::AssetRef<Configs::BannerConfig> bannerConfig;

    std::function<bool()> _isCanContinueLoadFunc;
    bool _isShowing = false;
    bool _isEnabled = true;
    bool _initialized = false;
    bool _waitingForTwoClicks = false;
    bool _isBannerInitialized = false;
    double _lastShowingTime;
    std::string _bannerId, _interId, _startId, _rewardId, _rewardInterId, _openId;
    Engine::TaskId _waitingForClick;
    std::unique_ptr<Controllers::AdmobInterstitialController> _interstitialController;
    std::unique_ptr<Controllers::AdmobRewardedAds> _admobRewardedAds;
    std::unique_ptr<Controllers::AdmobRewardedInterstitialAds> _admobRewardedInterstitialAds;
    std::unique_ptr<Controllers::AdmobAppOpenAds> _admobAppOpenAds;
    std::unique_ptr<Controllers::AdmobBannerController> _bannerController;
    Engine::Handle<InternetConnectionMonitoring::IInternetConnectionMonitor>
        _internetConnectionMonitor;
    Engine::Handle<InternetConnectionMonitoring::IInternetConnectionNotifier>
        _internetConnectionNotifier;
    Engine::TaskId _preInitialization;
    bool _preInitializationStarted = false;  // never cleared: the task runs once per process
    bool _initialProcess = false;
    bool _isWaitInitialized = false;
    bool _duplicate = false;
};

}  // namespace Ads
