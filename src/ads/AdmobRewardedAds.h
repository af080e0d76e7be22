#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/ShowResult.h"
#include "connectivity/IInternetConnectionObserver.h"
#include "engine/core/TaskScheduler.h"
#include "platform/AdsSdkTypes.h"

namespace Platform {
class IFullScreenAd;
}

namespace Ads::Configs {
class RewardedAdsConfig;
}

namespace Ads {
class IServiceHost;
}

namespace Ads::Controllers {

/// The rewarded video behind the controller's ShowRewardedVideo. One request is open at a
/// time; it is answered Failed at once when no ad can be shown, otherwise one frame after the
/// ad closed: Finished when the SDK granted the reward during this showing, else Skipped. A
/// new ad loads after every showing, on every reconnection and 2 s of real time after a load
/// error.
class AdmobRewardedAds : public InternetConnectionMonitoring::IInternetConnectionObserver {
public:
    AdmobRewardedAds(std::string rewardId, std::shared_ptr<const Configs::RewardedAdsConfig> config,
                     IServiceHost* host, std::function<Platform::AdRequest()> funcAdRequest,
                     std::function<void()> showResult, std::function<void(bool)> setShowingState);
    ~AdmobRewardedAds() override;

    void ShowRewardedVideo(std::function<void()> onAnyResult, std::function<void()> onSuccess,
                           std::function<void()> onFailed, std::function<void()> onSkipped);
    void OnInternetConnected() override;

    /// A request is open (asked and not answered yet).
    bool VideoIsRequested() const { return _videoIsRequested; }
    bool HasLoadedAd() const { return _rewardBasedVideo != nullptr; }

private:
    void RequestRewardBasedVideo();
    void Answer(ShowResult result);

    std::string _rewardId;
    std::shared_ptr<const Configs::RewardedAdsConfig> _config;
    IServiceHost* _host;
    std::function<void()> _success;
    std::function<void(bool)> _setShowingState;
    std::function<Platform::AdRequest()> _getAdRequest;
    bool _wasCurrentVideoRewarded = false;
    bool _videoIsRequested = false;
    std::shared_ptr<Platform::IFullScreenAd> _rewardBasedVideo;
    Engine::TaskId _rewardAdsActionDelayedRoutine;
    std::function<void(ShowResult)> _callback;
    // SDK callbacks that arrive after this object is gone are dropped.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Ads::Controllers
