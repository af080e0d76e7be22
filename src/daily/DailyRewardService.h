#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/SoundsHolder.h"
#include "connectivity/IInternetConnectionObserver.h"
#include "core/Service.h"
#include "engine/core/ConfigAsset.h"
#include "ui/UIScreenType.h"

namespace Velvik::Core::Services {
class DataService;
namespace UI {
class UIService;
}
}  // namespace Velvik::Core::Services

namespace Mirelworks::Calmline::Services {

/// The daily calendar: one category of its own catalogue opens at a time, in catalogue order,
/// at most one per run of the app and at least 12 hours after the last one. The date is taken
/// once at start-up (the network's `date` header, or the device clock with `localTime`); at
/// the first screen change that finds a category due while the device is connected, the
/// category's name key joins the unlocked list and the daily popup shows after a short delay.
/// Without a date by the first screen change a "daily_failed" toast shows instead, and the
/// calendar rests until the next run.
class DailyRewardService : public Velvik::Core::Services::Service,
                           public InternetConnectionMonitoring::IInternetConnectionObserver {
    GW_COMPONENT(DailyRewardService, Velvik::Core::Services::Service)
public:
    using SoundCategory = Gigglewick::SoundsHolder::SoundCategory;
    /// The least time between two unlocks.
    static constexpr std::chrono::hours kRewardInterval{12};

    void Init() override;

    /// The daily catalogue; its category N is day N + 1.
    Gigglewick::SoundsHolder* Config() const { return config.Get(); }
    bool IsSoundUnlocked(const SoundCategory& category) const;
    /// Unlocks every daily category at once (for authored controls).
    void OpenAllSounds();
    /// The connectivity observer's reaction: nothing.
    void OnInternetConnected() override {}

    /// A category is due: nothing was shown in this run, some day is still locked and 12 hours
    /// passed since the last unlock.
    bool NeedToUnlockNewReward() const;
    bool DateLoaded() const { return _dateLoaded; }
    bool WasShown() const { return _wasShown; }
    std::chrono::sys_seconds CurrentDate() const { return _currentDate; }
    std::chrono::sys_seconds LastRewardDate() const { return _lastRewardDate; }
    const std::shared_ptr<SoundCategory>& LastUnlocked() const { return _lastUnlocked; }

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void OnDestroy() override;

private:
    void OnScreenChanged(ProjectConstants::UIScreenType from, ProjectConstants::UIScreenType to);
    std::vector<std::shared_ptr<SoundCategory>> LockedCategories() const;
    bool Connected() const;
    void ReadLastRewardDate();
    Engine::Task LoadCurrentDate();
    Engine::Task PopupTask();
    Engine::Task FailTask();

    // Authored.
    bool localTime = false;
    std::string netTimeUrl;
    double popupOpenDelay = 1.0;
    Engine::AssetRef<Gigglewick::SoundsHolder> config;
    // Injected.
    Engine::Handle<Velvik::Core::Services::DataService> dataService;
    Engine::Handle<Velvik::Core::Services::UI::UIService> uiService;

    bool _dateLoaded = false;
    bool _wasShown = false;
    std::shared_ptr<SoundCategory> _lastUnlocked;
    std::chrono::sys_seconds _currentDate{};
    std::chrono::sys_seconds _lastRewardDate{};
};

}  // namespace Mirelworks::Calmline::Services
