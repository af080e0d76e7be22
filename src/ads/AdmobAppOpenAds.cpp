/*
 * Keeps one app-open ad ready and shows it on request, after the first load or on return to the
 * foreground. LoadAd drops the held ad and asks for another; when it arrives, the ad, its load
 * time and its handlers are stored together. Closing the ad, or failing to show it, starts the
 * next load, so the cycle feeds itself. Callbacks that can outlive the object hold a weak copy of
 * _alive and do nothing once it has expired.
 */
#include "ads/AdmobAppOpenAds.h"

#include "ads/AppOpenAdsConfig.h"
#include "ads/FullScreenAdLoader.h"
#include "engine/core/Log.h"
#include "platform/Device.h"
#include "platform/IAdsSdk.h"
#include "platform/Sdks.h"

namespace Ads::Controllers {
namespace {
// The load stamp and the age check both read the time here, so an ad's age is normally measured on
// one clock.
std::chrono::system_clock::time_point UtcNow() {
    return Platform::Services::HasDevice() ? Platform::Services::Device().Now()
                                           : std::chrono::system_clock::now();
}
}  // namespace

AdmobAppOpenAds::AdmobAppOpenAds(std::string openId,
                                 std::shared_ptr<const Configs::AppOpenAdsConfig> config,
                                 std::function<Platform::AdRequest()> getAdRequest,
                                 std::function<void()> anyVideoShown,
                                 std::function<bool()> isEnabled, std::function<bool()> isAdBlocked,
                                 std::function<void(bool)> setShowingState)
    : _config(std::move(config)),
      _setShowingState(std::move(setShowingState)),
      _isAdBlocked(std::move(isAdBlocked)),
      _isEnabled(std::move(isEnabled)),
      _getAdRequest(std::move(getAdRequest)),
      _anyVideoShown(std::move(anyVideoShown)) {
    // Returning here leaves _openId empty and no listener added; a later LoadAd then logs the
    // error and stops.
    if (openId.empty()) {
        Engine::Log::Error("Admob App Open Ad: ad id is null or empty");
        return;
    }
    _openId = std::move(openId);
    if (_config && _config->ShowOnStart()) {
        // The show request belongs to this first load alone. Later loads pass nullptr, so their
        // ads wait for a call to ShowAdIfAvailable.
        LoadAd([this] { ShowAdIfAvailable(); });
    } else {
        LoadAd(nullptr);
    }
    if (_config && _config->ShowOnAppStateChange()) {
        if (Platform::IAdsSdk* sdk = Platform::Sdks::Ads()) {
            _sdk = sdk;
            std::weak_ptr<int> alive = _alive;
            _appStateListener = sdk->AddAppStateListener([this, alive](Platform::AppState state) {
                if (!alive.expired()) {
                    OnAppStateChanged(state);
                }
            });
        }
    }
}

AdmobAppOpenAds::~AdmobAppOpenAds() {
    // The listener is removed only while the SDK it was added to is still the registered one;
    // otherwise the stored pointer is not used.
    if (_sdk && _appStateListener >= 0 && Platform::Sdks::Ads() == _sdk) {
        _sdk->RemoveAppStateListener(_appStateListener);
    }
}

bool AdmobAppOpenAds::IsAdAvailable() const {
    // An ad loaded at 10:00 is available at 13:59 and no longer at 14:00, as the comparison is
    // strict.
    return _appOpenAd && UtcNow() - _loadTime < std::chrono::hours(4);
}

void AdmobAppOpenAds::OnInternetConnected() {
    LoadAd(nullptr);
}

void AdmobAppOpenAds::OnAppStateChanged(Platform::AppState state) {
    const bool foreground = state == Platform::AppState::Foreground;
    Engine::Log::Info(std::string("App State is ") + (foreground ? "Foreground" : "Background"));
    if (foreground) {
        ShowAdIfAvailable();
    }
}

void AdmobAppOpenAds::LoadAd(std::function<void()> adLoaded) {
    if (_openId.empty()) {
        Engine::Log::Error("Admob App Open Ad: ad id is null or empty");
        return;
    }
    // The held ad goes before the new one arrives, so nothing is available in between, even after
    // a reconnection that found a fresh ad.
    if (_appOpenAd) {
        _appOpenAd->Destroy();
        _appOpenAd = nullptr;
    }
    std::weak_ptr<int> alive = _alive;
    FullScreenAdLoader::Load(
        Platform::AdFormat::AppOpen, _openId, _getAdRequest, alive, "App open ad",
        [this, alive, adLoaded = std::move(adLoaded)](std::shared_ptr<Platform::IFullScreenAd> ad) {
            _appOpenAd = ad;
            _loadTime = UtcNow();
            ad->OnAdFullScreenContentClosed = [this, alive] {
                if (alive.expired()) {
                    return;
                }
                _setShowingState(false);
                _anyVideoShown();
                LoadAd(nullptr);
            };
            ad->OnAdFullScreenContentFailed = [this, alive](const Platform::AdError&) {
                if (!alive.expired()) {
                    LoadAd(nullptr);
                }
            };
            ad->OnAdFullScreenContentOpened = [this, alive] {
                if (!alive.expired()) {
                    _setShowingState(true);
                }
            };
            // Runs last because ShowAdIfAvailable needs the stored ad and its load time, and the
            // handlers must be in place before the ad opens.
            if (adLoaded) {
                adLoaded();
            }
        });
}

void AdmobAppOpenAds::ShowAdIfAvailable() {
    if (!IsAdAvailable() || !_isEnabled() || _isAdBlocked()) {
        return;
    }
    _appOpenAd->Show(nullptr);
}

}  // namespace Ads::Controllers
