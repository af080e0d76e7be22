/*
 * Trades a watched rewarded video for a premium pack and reports a failed one with a toast. The
 * callbacks run after UnlockPremium has returned or while it runs, so they own copies of the
 * handles, the pack name and the caller's function instead of referring to its arguments.
 */
#include "catalogue/RewardedUnlock.h"

#include <utility>

#include "catalogue/IRewardedVideoShower.h"
#include "core/DataService.h"
#include "localization/DLocalizationManager.h"
#include "ui/UIService.h"
#include "ui/UIToastType.h"

namespace Gigglewick {

using Velvik::Core::Services::DataService;
using Velvik::Core::Services::UI::UIService;

void RewardedUnlock::UnlockPremium(Engine::Handle<DataService> data, Engine::Handle<UIService> ui,
                                   std::string pack, std::function<void()> unlocked) {
    IRewardedVideoShower* ads = IRewardedVideoShower::Instance();
    if (!ads) {
        return;
    }
    ads->ShowRewardedVideo([] {},
                           [data, pack = std::move(pack), unlocked = std::move(unlocked)] {
                               if (auto* service = data.Get()) {
                                   auto& internal = service->Data().IternalData;
                                   // The pack joins the list before the event is raised, because
                                   // PremiumSoundsList answers the event by searching this list.
                                   internal.UnlockedPremiums.push_back(pack);
                                   if (internal.EventUnlockedPremiums.HasSubscribers()) {
                                       internal.EventUnlockedPremiums.Raise();
                                   }
                                   service->Save();
                               }
                               if (unlocked) {
                                   unlocked();
                               }
                           },
                           [ui] { ShowVideoFailedToast(ui.Get()); }, nullptr);
}

// A null service shows no toast, which covers a UI that went away while the video ran.
void RewardedUnlock::ShowVideoFailedToast(UIService* ui) {
    if (ui) {
        ui->Toasts().ShowToast(
            ProjectConstants::UIToastType::Info,
            DTools::DLocalizationManager::Instance().GetLocalText("video_failed"));
    }
}

}  // namespace Gigglewick
