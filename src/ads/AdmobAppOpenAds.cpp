#include "ads/AdmobAppOpenAds.h"

#include "engine/core/Log.h"
#include "platform/Device.h"
#include "platform/IAdsSdk.h"
#include "platform/Sdks.h"

namespace Ads::Controllers {

AdmobAppOpenAds::AdmobAppOpenAds(std::string openId,
                                 std::shared_ptr<const Configs::AppOpenAdsConfig> config,
                                 std::function<Platform::AdRequest()> getAdRequest,
                                 std::function<void()> anyVideoShown,
                                 std::function<bool()> isEnabled, std::function<bool()> isAdBlocked,
                                 std::function<void(bool)> setShowingState)
    : _openId(std::move(openId)),
      _config(std::move(config)),
      _setShowingState(std::move(setShowingState)),
      _isAdBlocked(std::move(isAdBlocked)),
      _isEnabled(std::move(isEnabled)),
      _getAdRequest(std::move(getAdRequest)),
      _anyVideoShown(std::move(anyVideoShown)) {
    LoadAd();
}

AdmobAppOpenAds::~AdmobAppOpenAds() = default;

bool AdmobAppOpenAds::IsAdAvailable() const {
    return _appOpenAd && Platform::Services::HasDevice() &&
           Platform::Services::Device().Now() - _loadTime < std::chrono::hours(4);
}

void AdmobAppOpenAds::OnInternetConnected() {
    LoadAd();
}

void AdmobAppOpenAds::LoadAd() {
    Platform::IAdsSdk* sdk = Platform::Sdks::Ads();
    if (_openId.empty() || !sdk) {
        return;
    }
    std::weak_ptr<int> alive = _alive;
    sdk->Load(Platform::AdFormat::AppOpen, _openId,
              _getAdRequest ? _getAdRequest() : Platform::AdRequest{},
              [this, alive](std::shared_ptr<Platform::IFullScreenAd> ad,
                            std::optional<Platform::AdError> error) {
                  if (alive.expired()) {
                      return;
                  }
                  if (error || !ad) {
                      Engine::Log::Info("App open ad failed to load" +
                                        (error ? ": " + error->message : std::string(".")));
                      return;
                  }
                  _appOpenAd = ad;
                  _loadTime = Platform::Services::HasDevice() ? Platform::Services::Device().Now()
                                                              : std::chrono::system_clock::now();
                  ad->OnAdFullScreenContentOpened = [this, alive] {
                      if (!alive.expired()) {
                          _setShowingState(true);
                      }
                  };
                  ad->OnAdFullScreenContentClosed = [this, alive] {
                      if (alive.expired()) {
                          return;
                      }
                      _appOpenAd = nullptr;
                      _anyVideoShown();
                      _setShowingState(false);
                      LoadAd();
                  };
                  ad->OnAdFullScreenContentFailed = [this, alive](const Platform::AdError& e) {
                      if (alive.expired()) {
                          return;
                      }
                      Engine::Log::Info("App open ad failed to show: " + e.message);
                      _appOpenAd = nullptr;
                      LoadAd();
                  };
              });
}

void AdmobAppOpenAds::ShowAdIfAvailable() {
    if (!_isEnabled() || _isAdBlocked() || !IsAdAvailable()) {
        return;
    }
    if (_appOpenAd->CanShowAd()) {
        _appOpenAd->Show(nullptr);
    }
}

}  // namespace Ads::Controllers
