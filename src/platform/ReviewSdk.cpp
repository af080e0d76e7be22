/*
 * Turns a review answer code into its enumerator's name as a static string, which the caller must
 * not free.
 */
#include "platform/ReviewSdk.h"

namespace Platform {

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
        case ReviewErrorCode::InvalidReviewInfo:
            return "InvalidReviewInfo";
    }
    // Reached only by a number outside the enumerators, which reads as a launch failure.
    return "ErrorLaunchingFlow";
}

}  // namespace Platform
