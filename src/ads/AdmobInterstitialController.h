#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ads/InterstitialType.h"
#include "connectivity/IInternetConnectionObserver.h"
#include "platform/AdsSdkTypes.h"

namespace Platform {
class IFullScreenAd;
}

namespace Ads::Controllers {

/// The two interstitial slots. Showing obeys the controller's gates: the is-enabled predicate,
/// the time between ads and the two-tap lock; a closed interstitial counts as a shown ad.
class AdmobInterstitialController
    : public InternetConnectionMonitoring::IInternetConnectionObserver {
public:
    AdmobInterstitialController(std::string interId, std::string startId,
                                std::function<Platform::AdRequest()> getAdRequest,
                                std::function<void()> anyVideoShown,
                                std::function<bool()> isEnabled, std::function<bool()> isAdBlocked,
                                std::function<void(bool)> setShowingState);
    ~AdmobInterstitialController() override;

    void Show(InterstitialType interType);
    void OnInternetConnected() override;
    /// The slot holds an ad the SDK would show now.
    bool IsLoaded(InterstitialType interType) const;

private:
    void RequestInterstitial(InterstitialType interType);
    void OnOpening();
    void OnClosing();

    std::map<InterstitialType, std::shared_ptr<Platform::IFullScreenAd>> _interstitials;
    std::map<InterstitialType, std::string> _interstitialIds;
    std::function<void()> _anyVideoShown;
    std::function<void(bool)> _setShowingState;
    std::function<bool()> _isAdBlocked;
    std::function<bool()> _isEnabled;
    std::function<Platform::AdRequest()> _getAdRequest;
    InterstitialType _currentInterstitialType = InterstitialType::Interstitial;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Ads::Controllers
