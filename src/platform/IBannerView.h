#pragma once

#include <functional>

#include "platform/AdsSdkTypes.h"

namespace Platform {

/// A banner at the bottom of the screen. Its events are raised on the main thread, in a later
/// frame than the call.
class IBannerView {
public:
    virtual ~IBannerView() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    /// Screen pixels; 0 until an ad loaded.
    virtual float HeightInPixels() const = 0;

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
};

}  // namespace Platform
