#include "ads/AdmobInterstitialController.h"

#include "engine/core/Log.h"
#include "platform/Device.h"
#include "platform/IAdsSdk.h"
#include "platform/Sdks.h"

namespace Ads::Controllers {

AdmobInterstitialController::AdmobInterstitialController(
    std::string interId, std::string startId, std::function<Platform::AdRequest()> getAdRequest,
    std::function<void()> anyVideoShown, std::function<bool()> isEnabled,
    std::function<bool()> isAdBlocked, std::function<void(bool)> setShowingState)
    : _anyVideoShown(std::move(anyVideoShown)),
      _setShowingState(std::move(setShowingState)),
      _isAdBlocked(std::move(isAdBlocked)),
      _isEnabled(std::move(isEnabled)),
      _getAdRequest(std::move(getAdRequest)) {
    _interstitials[InterstitialType::Interstitial] = nullptr;
    _interstitials[InterstitialType::InterstitialStart] = nullptr;
    _interstitialIds[InterstitialType::Interstitial] = std::move(interId);
    _interstitialIds[InterstitialType::InterstitialStart] = std::move(startId);
    Load(InterstitialType::Interstitial);
    Load(InterstitialType::InterstitialStart);
}

AdmobInterstitialController::~AdmobInterstitialController() = default;

bool AdmobInterstitialController::IsLoaded(InterstitialType interType) const {
    return _interstitials.at(interType) != nullptr;
}

void AdmobInterstitialController::OnInternetConnected() {
    for (auto type : {InterstitialType::Interstitial, InterstitialType::InterstitialStart}) {
        if (!_interstitials[type]) {
            Load(type);
        }
    }
}

void AdmobInterstitialController::Load(InterstitialType interType) {
    Platform::IAdsSdk* sdk = Platform::Sdks::Ads();
    const std::string& id = _interstitialIds[interType];
    if (id.empty() || !sdk) {
        return;
    }
    std::weak_ptr<int> alive = _alive;
    sdk->Load(Platform::AdFormat::Interstitial, id,
              _getAdRequest ? _getAdRequest() : Platform::AdRequest{},
              [this, alive, interType](std::shared_ptr<Platform::IFullScreenAd> ad,
                                       std::optional<Platform::AdError> error) {
                  if (alive.expired()) {
                      return;
                  }
                  if (error || !ad) {
                      Engine::Log::Info("Interstitial ad failed to load" +
                                        (error ? ": " + error->message : std::string(".")));
                      return;
                  }
                  _interstitials[interType] = ad;
                  ad->OnAdFullScreenContentOpened = [this, alive] {
                      if (!alive.expired()) {
                          _setShowingState(true);
                      }
                  };
                  ad->OnAdFullScreenContentClosed = [this, alive, interType] {
                      if (alive.expired()) {
                          return;
                      }
                      _setShowingState(false);
                      _anyVideoShown();
                      _interstitials[interType] = nullptr;
                      // The start slot has its turn once per run.
                      if (interType == InterstitialType::Interstitial) {
                          Load(interType);
                      }
                  };
                  ad->OnAdFullScreenContentFailed = [this, alive,
                                                     interType](const Platform::AdError& e) {
                      if (alive.expired()) {
                          return;
                      }
                      Engine::Log::Info("Interstitial ad failed to show: " + e.message);
                      _interstitials[interType] = nullptr;
                      Load(interType);
                  };
              });
}

void AdmobInterstitialController::Show(InterstitialType interType) {
    _currentInterstitialType = interType;
    if (!_isEnabled() || _isAdBlocked()) {
        return;
    }
    auto ad = _interstitials[interType];
    if (ad && ad->CanShowAd()) {
        ad->Show(nullptr);
    }
}

}  // namespace Ads::Controllers
