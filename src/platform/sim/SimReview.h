#pragma once

#include "platform/ReviewSdk.h"

namespace Platform::Sim {

class SimDevice;

/// The store's in-app review on the simulated phone. A launched flow is the `ReviewFlow`
/// overlay with five stars; it ends when the user taps `ReviewCloseButton` (or a star: the
/// store takes the rating and closes). Device key `review.result`: `shown` (the default) or
/// `fail` (the request fails, as without a store).
class SimReview final : public IReviewSdk {
public:
    explicit SimReview(SimDevice* sim);

    void RequestReviewFlow(
        std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)> then) override;
    void LaunchReviewFlow(ReviewInfo info, std::function<void(ReviewErrorCode)> then) override;

    void SetFail(bool fail) { _fail = fail; }
    static constexpr const char* kTemplate = "templates/sdk/ReviewFlow.json";

private:
    bool _fail = false;
    int _issued = 0;  // the newest ticket; each is good for one launch
    bool _ticketUsed = true;
};

}  // namespace Platform::Sim
