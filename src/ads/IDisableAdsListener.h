/*
 * Receives the call that AdsStaticData makes when ads are turned off.
 */
#pragma once

namespace Ads {

class IDisableAdsListener {
public:
    virtual ~IDisableAdsListener() = default;
    virtual void OnAdsDisabled() = 0;
};

}  // namespace Ads
