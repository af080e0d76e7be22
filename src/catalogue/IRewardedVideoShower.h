#pragma once

#include <functional>

namespace Gigglewick {

/// What the menus need of the ad controller to unlock an entry: one rewarded video with an
/// answer. The controller registers itself as the shared instance when it exists; with none
/// registered, locked entries stay locked and do nothing on a tap.
class IRewardedVideoShower {
public:
    virtual ~IRewardedVideoShower() = default;

    /// `onAnyResult` runs for every answer; exactly one of `onSuccess` (the video was watched)
    /// or `onFailed` runs for a shown or failed video, `onSkipped` when it was closed early.
    /// Empty callbacks are allowed.
    virtual void ShowRewardedVideo(std::function<void()> onAnyResult,
                                   std::function<void()> onSuccess, std::function<void()> onFailed,
                                   std::function<void()> onSkipped) = 0;

    /// The registered controller, or null.
    static IRewardedVideoShower* Instance();
    /// Registers (or, with null, forgets) the controller; the owner clears it before it goes.
    static void SetInstance(IRewardedVideoShower* instance);
};

}  // namespace Gigglewick
