#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connectivity/IInternetConnectionObserver.h"
#include "platform/AdsSdkTypes.h"

namespace Platform {
class IBannerView;
}
namespace Ads {
class IServiceHost;
}

namespace Ads::Controllers {

/// The bottom banner: requested at creation unless ads are off and on every reconnection,
/// removed when ads are switched off. Its measured height (screen pixels) goes to the
/// controller's OnSetAdBannerHeight; the stored height never shrinks while the banner shows.
class AdmobBannerController : public InternetConnectionMonitoring::IInternetConnectionObserver {
public:
    AdmobBannerController(std::string bannerId, bool initializeOnStart, IServiceHost* host,
                          std::function<Platform::AdRequest()> getAdRequest,
                          std::function<bool()> isEnabled,
                          std::function<void(float)> onSetAdBannerHeight);
    ~AdmobBannerController() override;

    void OnInternetConnected() override;
    void RemoveBanner();
    /// The measured banner height in screen pixels; 0 before a load and after a removal.
    float AdBannerHeight() const { return _adBannerHeight; }
    /// A positive height is kept when it is the largest so far, 0 clears; the callback gets
    /// `height` itself either way.
    void SetAdBannerHeight(float height);
    bool IsBannerLoaded() const { return _isBannerLoaded; }

    /// The banner zone in screen pixels: the largest of `height`, the default height
    /// (`defaultBannerDpi` at `screenDpi`, 160 a inch, rounded half to even) and the
    /// controller's stored height (`storedHeight`, 0 without a controller).
    static float ZoneHeightPixels(float height, float defaultBannerDpi, float screenDpi,
                                  float storedHeight);

private:
    void RequestBanner();

    std::string _bannerId;
    IServiceHost* _host;
    std::function<Platform::AdRequest()> _getAdRequest;
    std::function<bool()> _isEnabled;
    std::function<void(float)> _onSetAdBannerHeight;
    bool _isBannerLoaded = false;
    float _adBannerHeight = 0;
    std::shared_ptr<Platform::IBannerView> _adBannerView;
    // Views of earlier requests: left as they are, as the app has always done.
    std::vector<std::shared_ptr<Platform::IBannerView>> _earlierViews;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Ads::Controllers
