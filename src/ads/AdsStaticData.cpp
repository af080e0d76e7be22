/*
 * Keeps the ads-off flag and the listeners to tell about it in static members shared by the whole
 * process. The flag is set before the calls, so a listener that reads AdsDisabled already sees
 * true.
 */
#include "ads/AdsStaticData.h"

#include <algorithm>

#include "ads/IDisableAdsListener.h"

namespace Ads {

bool AdsStaticData::_adsDisabled = false;
// Not owned: a listener must be removed before it is destroyed, or DisableAds would call through a
// dead pointer.
std::vector<IDisableAdsListener*> AdsStaticData::_disableAdsListeners;

bool AdsStaticData::AdsDisabled() {
    return _adsDisabled;
}

void AdsStaticData::AddDisableAdsListener(IDisableAdsListener* listener) {
    if (listener && std::find(_disableAdsListeners.begin(), _disableAdsListeners.end(), listener) ==
                        _disableAdsListeners.end()) {
        _disableAdsListeners.push_back(listener);
    }
}

void AdsStaticData::RemoveDisableAdsListener(IDisableAdsListener* listener) {
    std::erase(_disableAdsListeners, listener);
}

void AdsStaticData::DisableAds() {
    _adsDisabled = true;
    // Copied: a listener may remove itself.
    auto listeners = _disableAdsListeners;
    for (IDisableAdsListener* listener : listeners) {
        listener->OnAdsDisabled();
    }
}

void AdsStaticData::ResetForTests() {
    _adsDisabled = false;
    _disableAdsListeners.clear();
}

}  // namespace Ads
