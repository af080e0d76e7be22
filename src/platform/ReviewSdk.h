#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Platform {

/// The answer code of the store's in-app review steps; `NoError` means success.
enum class ReviewErrorCode {
    NoError,
    PlayStoreNotFound,
    ErrorRequestingFlow,
    ErrorLaunchingFlow,
    InvalidReviewInfo,
};
const char* ReviewErrorCodeName(ReviewErrorCode code);

/// The ticket of one review flow, from a request, good for one launch.
struct ReviewInfo {
    int id = 0;
};

/// The store's in-app review. Both steps answer on the main thread in a later frame.
class IReviewSdk {
public:
    virtual ~IReviewSdk() = default;
    virtual void RequestReviewFlow(
        std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> then) = 0;
    /// Ends when the flow closes; the app is never told whether the user rated.
    virtual void LaunchReviewFlow(ReviewInfo info, std::function<void(ReviewErrorCode)> then) = 0;
};

}  // namespace Platform
