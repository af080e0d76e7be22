/*
 * Loads interstitials into two slots and shows them when the controller's gates allow. The
 * constructor requests both; Show checks the gates and hands the ad to the SDK, whose opened and
 * closed handlers lead to OnOpening and OnClosing. Closing reloads the ordinary slot and reports
 * the ad to the pacing rules. Handlers hold a weak reference to _alive, because the SDK may call
 * them after this object is gone.
 */
#include "ads/AdmobInterstitialController.h"

#include "ads/FullScreenAdLoader.h"
#include "engine/core/Log.h"
#include "platform/Device.h"
#include "platform/IFullScreenAd.h"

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
    // Both keys are entered before any load, so IsLoaded can use at() on either slot without
    // throwing; a null entry means no ad has arrived yet.
    _interstitials[InterstitialType::Interstitial] = nullptr;
    _interstitials[InterstitialType::InterstitialStart] = nullptr;
    _interstitialIds[InterstitialType::Interstitial] = std::move(interId);
    _interstitialIds[InterstitialType::InterstitialStart] = std::move(startId);
    RequestInterstitial(InterstitialType::Interstitial);
    RequestInterstitial(InterstitialType::InterstitialStart);
}

AdmobInterstitialController::~AdmobInterstitialController() = default;

bool AdmobInterstitialController::IsLoaded(InterstitialType interType) const {
    const auto& ad = _interstitials.at(interType);
    return ad && ad->CanShowAd();
}

void AdmobInterstitialController::OnInternetConnected() {
    // The start slot has its one turn per run: only the ordinary slot is reloaded.
    RequestInterstitial(InterstitialType::Interstitial);
}

void AdmobInterstitialController::RequestInterstitial(InterstitialType interType) {
    if (const auto& held = _interstitials[interType]) {
        held->Destroy();  // kept in the slot until a new load succeeds
    }
    std::weak_ptr<int> alive = _alive;
    // No failure handler is passed, so this class sets no retry timer. After a failed load the
    // ordinary slot is asked for again on the next reconnection; the start slot is not.
    FullScreenAdLoader::Load(Platform::AdFormat::Interstitial, _interstitialIds[interType],
                             _getAdRequest, alive, "Interstitial ad",
                             [this, alive, interType](std::shared_ptr<Platform::IFullScreenAd> ad) {
                                 _interstitials[interType] = ad;
                                 ad->OnAdFullScreenContentOpened = [this, alive] {
                                     if (!alive.expired()) {
                                         OnOpening();
                                     }
                                 };
                                 ad->OnAdFullScreenContentClosed = [this, alive] {
                                     if (!alive.expired()) {
                                         OnClosing();
                                     }
                                 };
                             });
}

void AdmobInterstitialController::Show(InterstitialType interType) {
    // The copy shares ownership, so the ad stays alive through the Show call even if its slot is
    // refilled meanwhile.
    auto ad = _interstitials[interType];
    // The closed handler does not know which slot its ad came from; OnClosing reads it from here.
    _currentInterstitialType = interType;
    if (!_isEnabled()) {
        // With ads disabled this only records a shown ad, so the pacing starts over.
        OnClosing();
        return;
    }
    if (_isAdBlocked()) {
        return;
    }
    if (!ad || !ad->CanShowAd()) {
        Engine::Log::Error("ADS: Start Interstitial is null or not yet loaded.");
        return;
    }
    Engine::Log::Info(std::string("ADS: Start Interstitial ") +
                      (interType == InterstitialType::InterstitialStart ? "Start" : ""));
    // An interstitial grants no reward, so there is no reward callback to pass.
    ad->Show(nullptr);
}

// An ad opens and closes once: its handlers are left attached rather than replaced while the
// SDK is inside them.
void AdmobInterstitialController::OnOpening() {
    _setShowingState(true);
}

// Reached from the SDK when an ad closes, and straight from Show when ads are disabled. In the
// second case nothing was on screen, so there is no reload and no showing state to reset.
void AdmobInterstitialController::OnClosing() {
    if (_isEnabled()) {
        if (_currentInterstitialType == InterstitialType::Interstitial) {
            RequestInterstitial(InterstitialType::Interstitial);
        }
        _setShowingState(false);
    }
    // The pacing gap counts from the close, not the opening: with a gap of 20, an ad opened at 70
    // and closed at 95 holds back the next until after 115.
    _anyVideoShown();
}

}  // namespace Ads::Controllers
