#pragma once

#include <functional>
#include <memory>
#include <string>

#include "connectivity/IInternetConnectionObserver.h"
#include "platform/AdsSdkTypes.h"

namespace Platform {
class IBannerView;
}
namespace Ads {
class IServiceHost;
}

namespace Ads::Controllers {

/// The bottom banner: requested at creation unless ads are off, reloaded on reconnection,
/// removed for good when ads are switched off. Reports its height to the controller.
class AdmobBannerController : public InternetConnectionMonitoring::IInternetConnectionObserver {
public:
    AdmobBannerController(std::string bannerId, bool requestNow, IServiceHost* host,
                          std::function<Platform::AdRequest()> getAdRequest,
                          std::function<bool()> isEnabled, std::function<void(float)> bannerHeight);
    ~AdmobBannerController() override;

    void OnInternetConnected() override;
    void RemoveBanner();
    /// Screen pixels; 0 without a loaded banner.
    float Height() const;

private:
    void RequestBanner();

    std::string _bannerId;
    IServiceHost* _host;
    std::function<Platform::AdRequest()> _getAdRequest;
    std::function<bool()> _isEnabled;
    std::function<void(float)> _bannerHeight;
    std::shared_ptr<Platform::IBannerView> _bannerView;
    bool _removed = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Ads::Controllers
