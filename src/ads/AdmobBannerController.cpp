/*
 * Requests the bottom banner, measures it after it loads and reports its height through a
 * callback. RequestBanner creates a new view, attaches the handlers and starts the load; a
 * successful load starts a task that waits for the end of the frame and then calls
 * SetAdBannerHeight. Handlers and task hold weak references, as they may run after this object or
 * the view is gone.
 */
#include "ads/AdmobBannerController.h"

#include <algorithm>
#include <cmath>

#include "ads/IServiceHost.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "platform/IAdsSdk.h"
#include "platform/Sdks.h"

namespace Ads::Controllers {

AdmobBannerController::AdmobBannerController(std::string bannerId, bool initializeOnStart,
                                             IServiceHost* host,
                                             std::function<Platform::AdRequest()> getAdRequest,
                                             std::function<bool()> isEnabled,
                                             std::function<void(float)> onSetAdBannerHeight)
    : _bannerId(std::move(bannerId)),
      _host(host),
      _getAdRequest(std::move(getAdRequest)),
      _isEnabled(std::move(isEnabled)),
      _onSetAdBannerHeight(std::move(onSetAdBannerHeight)) {
    if (initializeOnStart) {
        RequestBanner();
    }
}

AdmobBannerController::~AdmobBannerController() {
    if (_adBannerView) {
        _adBannerView->Destroy();
    }
    // Views replaced by later requests are still owned here, so they are destroyed along with the
    // current one.
    for (const auto& view : _earlierViews) {
        view->Destroy();
    }
}

float AdmobBannerController::ZoneHeightPixels(float height, float defaultBannerDpi, float screenDpi,
                                              float storedHeight) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const float d = std::nearbyint(defaultBannerDpi * screenDpi / 160.0f);
    // A default of 50 at 168 dpi is 52.5, so d is 52; with height 60 and a stored 70 the zone is
    // 70.
    return std::max({height, d, storedHeight});
}

void AdmobBannerController::OnInternetConnected() {
    RequestBanner();
}

void AdmobBannerController::SetAdBannerHeight(float height) {
    // After 150, a report of 120 leaves 150 stored while the callback gets 120. The store comes
    // first, so a callback that reads AdBannerHeight sees the updated value.
    _adBannerHeight = height > 0 ? std::max(height, _adBannerHeight) : 0;
    if (_onSetAdBannerHeight) {
        _onSetAdBannerHeight(height);
    }
}

void AdmobBannerController::RequestBanner() {
    // A missing isEnabled function counts as ads being off.
    if (!_isEnabled || !_isEnabled()) {
        Engine::Log::Error("ADS: Banner NOT REQUIRED (ads disabled).");
        return;
    }
    Platform::IAdsSdk* sdk = Platform::Sdks::Ads();
    // No identifier authored: the app shows no banner at all.
    if (_bannerId.empty() || !sdk) {
        return;
    }
    if (_adBannerView) {
        _earlierViews.push_back(_adBannerView);
    }
    auto view = sdk->CreateBanner(_bannerId);
    _adBannerView = view;
    std::weak_ptr<int> alive = _alive;
    // A strong reference in the view's own handler would form a cycle and keep the view alive.
    std::weak_ptr<Platform::IBannerView> weakView = view;
    view->OnBannerAdLoaded = [this, alive, weakView] {
        if (alive.expired()) {
            return;
        }
        if (_host) {
            // The values are passed as parameters because the coroutine frame copies those;
            // captures would die with the temporary lambda at the first suspension.
            _host->StartTask([](AdmobBannerController* self, std::weak_ptr<int> alive,
                                std::weak_ptr<Platform::IBannerView> weakView) -> Engine::Task {
                // Measured once the frame has laid the banner out.
                co_await Engine::EndOfFrame();
                // Both are checked again, as either may have gone during the wait.
                auto v = weakView.lock();
                if (!alive.expired() && v) {
                    self->SetAdBannerHeight(v->HeightInPixels());
                }
            }(this, alive, weakView));
        }
        // Set without waiting for the measurement, so the banner can count as loaded while its
        // height is still 0.
        _isBannerLoaded = true;
        Engine::Log::Info("ADS: Banner LoadAd SUCCESS.");
    };
    view->OnBannerAdLoadFailed = [alive](const Platform::AdError& e) {
        if (!alive.expired()) {
            Engine::Log::Error("ADS: Banner LoadAd FAILED: " + e.message);
        }
    };
    view->LoadAd(_getAdRequest ? _getAdRequest() : Platform::AdRequest{});
}

void AdmobBannerController::RemoveBanner() {
    if (!_adBannerView) {
        return;
    }
    _adBannerView->Hide();
    _adBannerView->Destroy();
    SetAdBannerHeight(0);
}

}  // namespace Ads::Controllers
