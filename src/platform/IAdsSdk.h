#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AdsSdkTypes.h"
#include "platform/IBannerView.h"
#include "platform/IFullScreenAd.h"

namespace Platform {

/// The ads SDK as the ad controller and its formats use it. Every call returns at once; every
/// callback and event reaches the app on the main thread in a later frame than the call.
class IAdsSdk {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<IFullScreenAd> ad, std::optional<AdError> error)>;

    virtual ~IAdsSdk() = default;

    virtual void Initialize(std::function<void()> onComplete) = 0;
    /// The mediation adapter that the app starts beside the SDK.
    virtual void InitializeMediation() = 0;
    virtual void SetRequestConfiguration(const std::vector<std::string>& testDeviceIds) = 0;

    /// Loads a full-screen ad of `format` for an ad-unit identifier: the callback gets the ad,
    /// or an error (no fill, or a load error with its message).
    virtual void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                      LoadCallback onLoaded) = 0;
    virtual std::shared_ptr<IBannerView> CreateBanner(const std::string& adUnitId) = 0;

    /// The app-state notifier: the app goes to the background and comes back.
    virtual int AddAppStateListener(std::function<void(AppState)> listener) = 0;
    virtual void RemoveAppStateListener(int id) = 0;

    /// The ad inspector; the callback runs when it closes, with an error or none.
    virtual void OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed) = 0;
};

}  // namespace Platform
