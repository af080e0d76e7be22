/*
 * Turns ad formats and consent statuses into fixed text through one switch each. The results are
 * string literals, so callers may keep the pointers and must not free them.
 */
#include "platform/AdsSdkTypes.h"

#include "platform/ConsentSdkTypes.h"

namespace Platform {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded-interstitial";
        case AdFormat::AppOpen:
            return "app-open";
        case AdFormat::Banner:
            return "banner";
    }
    // Reached only by a number cast to AdFormat that matches no enumerator; the result is still
    // printable, never null.
    return "unknown";
}

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    // A value outside the enum reads the same as ConsentStatus::Unknown.
    return "Unknown";
}

}  // namespace Platform
