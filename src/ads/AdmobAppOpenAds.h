#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "connectivity/IInternetConnectionObserver.h"
#include "platform/AdsSdkTypes.h"

namespace Platform {
class IAdsSdk;
class IFullScreenAd;
}  // namespace Platform
namespace Ads::Configs {
class AppOpenAdsConfig;
}

namespace Ads::Controllers {

/// The app-open ad: a paced full-screen ad, available for 4 hours (UTC) after it loaded; shown
/// on arrival of the first load and on coming back to the foreground when so configured.
class AdmobAppOpenAds : public InternetConnectionMonitoring::IInternetConnectionObserver {
public:
    AdmobAppOpenAds(std::string openId, std::shared_ptr<const Configs::AppOpenAdsConfig> config,
                    std::function<Platform::AdRequest()> getAdRequest,
                    std::function<void()> anyVideoShown, std::function<bool()> isEnabled,
                    std::function<bool()> isAdBlocked, std::function<void(bool)> setShowingState);
    ~AdmobAppOpenAds() override;

    void ShowAdIfAvailable();
    void OnInternetConnected() override;
    bool IsAdAvailable() const;

private:
    void LoadAd(std::function<void()> adLoaded);
    void OnAppStateChanged(Platform::AppState state);

    std::string _openId;
    std::shared_ptr<const Configs::AppOpenAdsConfig> _config;
    std::function<void(bool)> _setShowingState;
    std::function<bool()> _isAdBlocked;
    std::function<bool()> _isEnabled;
    std::function<Platform::AdRequest()> _getAdRequest;
    std::function<void()> _anyVideoShown;
    std::chrono::system_clock::time_point _loadTime;
    std::shared_ptr<Platform::IFullScreenAd> _appOpenAd;
    Platform::IAdsSdk* _sdk = nullptr;
    int _appStateListener = -1;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Ads::Controllers
