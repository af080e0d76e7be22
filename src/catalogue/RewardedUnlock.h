#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace Velvik::Core::Services {
class DataService;
namespace UI {
class UIService;
}
}  // namespace Velvik::Core::Services

namespace Gigglewick {

/// What every locked entry does with a rewarded video: the premium pack's section and its offer
/// popup unlock a pack alike, and every unlock that fails says so with the same toast.
class RewardedUnlock {
public:
    /// With no ad controller nothing happens. Otherwise a rewarded video is shown: once it is
    /// watched, `pack` joins the unlocked packs, the change is announced (to whoever listens)
    /// and saved, and `unlocked` runs; when it fails, the "video_failed" toast shows. The unlock
    /// is the user's even if the caller went away while the video ran, so `unlocked` checks its
    /// own handle.
    static void UnlockPremium(Engine::Handle<Velvik::Core::Services::DataService> data,
                              Engine::Handle<Velvik::Core::Services::UI::UIService> ui,
                              std::string pack, std::function<void()> unlocked);

    /// Shows the localized "video_failed" as an info toast.
    static void ShowVideoFailedToast(Velvik::Core::Services::UI::UIService* ui);
};

}  // namespace Gigglewick
