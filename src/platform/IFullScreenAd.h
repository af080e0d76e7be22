#pragma once

#include <functional>

#include "platform/AdsSdkTypes.h"

namespace Platform {

/// A loaded full-screen ad (interstitial, rewarded, rewarded interstitial, app open). It can be
/// shown once. Its events are raised on the main thread, in a later frame than the call.
class IFullScreenAd {
public:
    virtual ~IFullScreenAd() = default;

    virtual AdFormat Format() const = 0;
    /// False once shown, or when the SDK holds it back (another ad on screen).
    virtual bool CanShowAd() const = 0;
    /// Puts the ad on screen. For rewarded kinds `onUserEarnedReward` runs when it was watched
    /// to the end, before the closed event.
    virtual void Show(std::function<void(const AdReward&)> onUserEarnedReward) = 0;
    virtual void Destroy() = 0;

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

}  // namespace Platform
