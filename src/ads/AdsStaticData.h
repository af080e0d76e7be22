#pragma once

#include <vector>

namespace Ads {

class IDisableAdsListener;

/// The process-wide switch that turns ads off (the developer panel's "remove ads"). It is not
/// persisted and nothing turns it back on.
class AdsStaticData {
public:
    static bool AdsDisabled();
    /// Appends when not present yet.
    static void AddDisableAdsListener(IDisableAdsListener* listener);
    static void RemoveDisableAdsListener(IDisableAdsListener* listener);
    /// Sets the flag, then tells every listener in the order they were added.
    static void DisableAds();

    /// Back to the state of a fresh process, for tests.
    static void ResetForTests();

private:
    static bool _adsDisabled;
    static std::vector<IDisableAdsListener*> _disableAdsListeners;
};

}  // namespace Ads
