/*
 * Unlocks one daily category when the screen changes and enough time has passed since the last
 * reward. Init subscribes to screen changes and starts LoadCurrentDate; no unlock happens until
 * that has set `_dateLoaded`. OnScreenChanged then decides, updates the saved data and starts the
 * popup or the failure toast. Both share `_wasShown`, so once one has begun the other is held
 * back. What is still locked is worked out on demand from the catalogue and the saved keys.
 */
#include "daily/DailyRewardService.h"

#include <algorithm>

#include "connectivity/InternetConnectionMonitor.h"
#include "core/DataService.h"
#include "daily/DailyRewardPopup.h"
#include "daily/DateTimeText.h"
#include "daily/InternetTime.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "localization/DLocalizationManager.h"
#include "platform/Device.h"
#include "ui/UIService.h"
#include "ui/UIToastType.h"

namespace Mirelworks::Calmline::Services {

using Mirelworks::Calmline::UI::Popups::DailyRewardPopup;
using Mirelworks::Calmline::Utility::DateTimeText;
using Mirelworks::Calmline::Utility::InternetTime;
using ProjectConstants::UIScreenType;
using ProjectConstants::UIToastType;

GW_REGISTER_COMPONENT(DailyRewardService)

void DailyRewardService::Reflect(Engine::FieldVisitor& v) {
    Service::Reflect(v);
    v.Bind<DailyRewardService>();
    v.Field("localTime", localTime);
    v.Field("netTimeUrl", netTimeUrl);
    v.Field("popupOpenDelay", popupOpenDelay);
    v.Field("config", config);
    v.Inject("dataService", &DailyRewardService::dataService);
    v.Inject("uiService", &DailyRewardService::uiService);
}

void DailyRewardService::Init() {
    if (auto* ui = uiService.Get()) {
        ui->ScreenChanged().Add(
            this, [this](UIScreenType from, UIScreenType to) { OnScreenChanged(from, to); });
    } else {
        Engine::Log::Error("Daily reward service: no UI service", this);
    }
    if (!config) {
        Engine::Log::Error("Daily reward service: no daily catalogue", this);
    }
    StartCoroutine(LoadCurrentDate());
}

void DailyRewardService::OnDestroy() {
    if (auto* ui = uiService.Get()) {
        // The subscribed callback captures `this`, so it has to be removed before the service goes
        // away.
        ui->ScreenChanged().RemoveOwner(this);
    }
}

Engine::Task DailyRewardService::LoadCurrentDate() {
    if (localTime) {
        _dateLoaded = true;
        const auto now = Platform::Services::HasDevice() ? Platform::Services::Device().Now()
                                                         : std::chrono::system_clock::now();
        _currentDate = std::chrono::floor<std::chrono::seconds>(now);
    } else {
        // Lives in the coroutine's frame, so the reference handed to GetNetTime stays valid while
        // this waits.
        InternetTime::Result result;
        co_await InternetTime::GetNetTime(netTimeUrl, result);
        _currentDate = result.dateTime;
        _dateLoaded = result.dateLoaded;
    }
    // Without a current date there is nothing to compare the stored one with, so it is left
    // unread.
    if (_dateLoaded) {
        ReadLastRewardDate();
    }
}

void DailyRewardService::ReadLastRewardDate() {
    const std::string stored = dataService ? dataService->Data().DailyData.LastRewardDate : "";
    // Only a culture that writes the day first leaves "06/03/2026" for the 6th of March.
    const bool dayFirst =
        Platform::Services::HasDevice() &&
        Platform::Services::Device().Language() == Platform::SystemLanguage::Portuguese;
    // Empty or unreadable text becomes InternetTime::EarliestDate(), so the reward check has a
    // date to subtract.
    _lastRewardDate = DateTimeText::Read(stored, dayFirst).value_or(InternetTime::EarliestDate());
    // Whole days elapsed since the last reward, cut towards zero: 47 hours give 1. The number is
    // just for the log; the reward check compares the full difference.
    const auto daysLeft =
        std::chrono::duration_cast<std::chrono::days>(_currentDate - _lastRewardDate).count();
    Engine::Log::Info("Daily Reward Service\nCurrent Date: " + DateTimeText::Write(_currentDate) +
                          "\nLast Reward Date: " + stored +
                          "\nDays Left: " + std::to_string(daysLeft),
                      this);
}

// Keeps the catalogue's order, which is what makes the first element the next day to open.
std::vector<std::shared_ptr<DailyRewardService::SoundCategory>>
DailyRewardService::LockedCategories() const {
    std::vector<std::shared_ptr<SoundCategory>> locked;
    if (const auto* holder = config.Get()) {
        for (const auto& category : holder->SoundCategories()) {
            if (!IsSoundUnlocked(*category)) {
                locked.push_back(category);
            }
        }
    }
    return locked;
}

// Categories are matched by name key against the saved list. Without the data service each one
// counts as locked.
bool DailyRewardService::IsSoundUnlocked(const SoundCategory& category) const {
    if (!dataService) {
        return false;
    }
    const auto& unlocked = dataService->Data().IternalData.unlockedCategories;
    return std::find(unlocked.begin(), unlocked.end(), category.NameKey()) != unlocked.end();
}

// A difference of exactly `kRewardInterval` is enough. `_wasShown` is tested first, which spares
// building the locked list once a message has been started.
bool DailyRewardService::NeedToUnlockNewReward() const {
    return !_wasShown && !LockedCategories().empty() &&
           _currentDate - _lastRewardDate >= kRewardInterval;
}

bool DailyRewardService::Connected() const {
    using InternetConnectionMonitoring::ConnectionState;
    using InternetConnectionMonitoring::InternetConnectionMonitor;
    // No monitor counts as not connected, which holds the reward back.
    const InternetConnectionMonitor* monitor = InternetConnectionMonitor::Instance();
    return monitor && monitor->ConnectionState() == ConnectionState::Connected;
}

void DailyRewardService::OnScreenChanged(UIScreenType, UIScreenType to) {
    if (!dataService) {
        return;
    }
    auto& data = dataService->Data();
    if (_dateLoaded && NeedToUnlockNewReward() && Connected()) {
        // The check above has made sure the list is not empty. One category opens here however
        // many intervals have passed; it is fetched before its key is saved, since saving the key
        // takes it off the locked list.
        _lastUnlocked = LockedCategories().front();
        data.IternalData.unlockedCategories.push_back(_lastUnlocked->NameKey());
        // Just the saved text changes; `_lastRewardDate` keeps the value read at load. What stops
        // a second unlock in this run is `_wasShown`, which PopupTask sets.
        data.DailyData.LastRewardDate = DateTimeText::Write(_currentDate);
        StartCoroutine(PopupTask());
    }
    if (!_dateLoaded && !_wasShown) {
        StartCoroutine(FailTask());
    }
    if (to == UIScreenType::Main) {
        data.DailyData.WasShownFirstMenu = true;
    }
    // Runs on each screen change, with or without a reward, so the first-menu flag is stored as
    // well.
    dataService->Save();
}

Engine::Task DailyRewardService::PopupTask() {
    // Set before the wait, so that a screen change during the delay does not start a second
    // message.
    _wasShown = true;
    co_await Engine::Seconds(popupOpenDelay);
    // Looked up after the wait, because the UI service may have gone in the meantime. The cells
    // read the unlock state when the popup opens, by which time the new key is in the data.
    if (auto* ui = uiService.Get(); ui && config) {
        ui->Popups().OpenPopup(
            std::make_shared<DailyRewardPopup::Args>(config->SoundCategories(), [] {}));
    }
}

// Taking `_wasShown` here also means that no reward is unlocked later in this run, even if the
// date arrives after all.
Engine::Task DailyRewardService::FailTask() {
    _wasShown = true;
    co_await Engine::Seconds(popupOpenDelay);
    if (auto* ui = uiService.Get()) {
        ui->Toasts().ShowToast(
            UIToastType::Info,
            DTools::DLocalizationManager::Instance().GetLocalText("daily_failed"));
    }
}

void DailyRewardService::OpenAllSounds() {
    if (!dataService) {
        return;
    }
    auto& unlocked = dataService->Data().IternalData.unlockedCategories;
    // LockedCategories returns a list of its own, so adding keys to `unlocked` does not disturb
    // the loop. The last reward date is left as it was.
    for (const auto& category : LockedCategories()) {
        unlocked.push_back(category->NameKey());
    }
    dataService->Save();
    if (auto* ui = uiService.Get()) {
        ui->Toasts().ShowToast(UIToastType::Info,
                               "All daily unlocked, restart game or menu screen");
    }
}

}  // namespace Mirelworks::Calmline::Services
