#include "ads/AdmobBannerController.h"

#include "engine/core/Log.h"
#include "platform/Device.h"
#include "platform/IAdsSdk.h"
#include "platform/Sdks.h"

namespace Ads::Controllers {

AdmobBannerController::AdmobBannerController(std::string bannerId, bool requestNow,
                                             IServiceHost* host,
                                             std::function<Platform::AdRequest()> getAdRequest,
                                             std::function<bool()> isEnabled,
                                             std::function<void(float)> bannerHeight)
    : _bannerId(std::move(bannerId)),
      _host(host),
      _getAdRequest(std::move(getAdRequest)),
      _isEnabled(std::move(isEnabled)),
      _bannerHeight(std::move(bannerHeight)) {
    if (requestNow) {
        RequestBanner();
    }
}

AdmobBannerController::~AdmobBannerController() {
    if (_bannerView) {
        _bannerView->Destroy();
    }
}

float AdmobBannerController::Height() const {
    return _bannerView ? _bannerView->HeightInPixels() : 0;
}

void AdmobBannerController::OnInternetConnected() {
    if (_isEnabled() && !_removed) {
        RequestBanner();
    }
}

void AdmobBannerController::RequestBanner() {
    Platform::IAdsSdk* sdk = Platform::Sdks::Ads();
    if (_bannerId.empty() || !sdk || _removed) {
        return;
    }
    if (!_bannerView) {
        _bannerView = sdk->CreateBanner(_bannerId);
        std::weak_ptr<int> alive = _alive;
        _bannerView->OnBannerAdLoaded = [this, alive] {
            if (!alive.expired() && _bannerHeight && _bannerView) {
                _bannerHeight(_bannerView->HeightInPixels());
            }
        };
        _bannerView->OnBannerAdLoadFailed = [alive](const Platform::AdError& e) {
            if (!alive.expired()) {
                Engine::Log::Info("Banner ad failed to load: " + e.message);
            }
        };
    }
    _bannerView->LoadAd(_getAdRequest ? _getAdRequest() : Platform::AdRequest{});
}

void AdmobBannerController::RemoveBanner() {
    _removed = true;
    if (_bannerView) {
        _bannerView->Destroy();
        _bannerView = nullptr;
        if (_bannerHeight) {
            _bannerHeight(0);
        }
    }
}

}  // namespace Ads::Controllers
