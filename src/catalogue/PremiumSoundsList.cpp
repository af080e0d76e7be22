/*
 * Builds one pack's section from its holder and keeps its locked look in step with the saved list
 * of unlocked packs. Build fills in the title and the category buttons, then calls Refresh, which
 * derives the whole look from IsUnlocked. A tap on the unlock button goes through Unlock to the
 * rewarded video; the resulting change comes back as a data event, which refreshes the section and
 * is passed on through EventUnlocked. The holder's asset name ties this together: it is the saved
 * pack name as well as the title key.
 */
#include "catalogue/PremiumSoundsList.h"

#include <algorithm>
#include <cctype>

#include "catalogue/CategoryButton.h"
#include "catalogue/RewardedUnlock.h"
#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/DLocalizationManager.h"
#include "ui/UIService.h"

namespace Gigglewick {

using Velvik::Core::Services::ServiceLocator;

GW_REGISTER_COMPONENT(PremiumSoundsList)

void PremiumSoundsList::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_premiumButtonsHolder", _premiumButtonsHolder);
    v.Field("_categoryButton", _categoryButton);
    v.Field("_unlockPremiumButton", _unlockPremiumButton);
    v.Field("_premiumAdIcon", _premiumAdIcon);
    v.Field("_premiumBlack", _premiumBlack);
    v.Field("_packTitle", _packTitle);
    v.Inject("_dataService", &PremiumSoundsList::_dataService);
    v.Inject("_uiService", &PremiumSoundsList::_uiService);
}

PremiumSoundsList* PremiumSoundsList::Build(SoundsHolder& soundsHolder) {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    _holderName = soundsHolder.AssetName();
    _buttonInstances.clear();
    if (Engine::Text* title = _packTitle.Get()) {
        std::string key = "premium_" + _holderName;
        // A holder named "Animals" gives the key "premium_animals". The character is taken as
        // unsigned because std::tolower is undefined for negative values other than EOF.
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        title->SetText(DTools::DLocalizationManager::Instance().GetLocalText(key));
    }
    const auto& categories = soundsHolder.SoundCategories();
    // A holder without categories hides the whole section.
    GetGameObject().SetActive(!categories.empty());
    Engine::RectTransform* holder = _premiumButtonsHolder.Get();
    if (holder && _categoryButton) {
        for (const auto& category : categories) {
            Engine::GameObject* entry =
                Engine::Prefab::Instantiate(*_categoryButton.Get(), &holder->GetGameObject());
            if (CategoryButton* button = entry ? entry->GetComponent<CategoryButton>() : nullptr) {
                _buttonInstances.push_back(button->Init(category));
            }
        }
    }
    Refresh();
    if (Engine::Button* unlock = _unlockPremiumButton.Get()) {
        unlock->onClick.Add(this, [this] { Unlock(); });
    }
    // The flag keeps a second Build from adding the data event's handler twice; the token is kept
    // for OnDestroy.
    if (auto* data = _dataService.Get(); data && !_subscribed) {
        _unlockedToken = data->Data().IternalData.EventUnlockedPremiums.Add(
            this, [this] { OnUnlockedPremiums(); });
        _subscribed = true;
    }
    return this;
}

// The handler holds a bare `this`, so it must leave the data event before the section is gone.
void PremiumSoundsList::OnDestroy() {
    if (auto* data = _dataService.Get(); data && _subscribed) {
        data->Data().IternalData.EventUnlockedPremiums.Remove(_unlockedToken);
    }
    _subscribed = false;
}

// Without a data service the pack counts as locked.
bool PremiumSoundsList::IsUnlocked() {
    auto* data = _dataService.Get();
    if (!data) {
        return false;
    }
    const auto& premiums = data->Data().IternalData.UnlockedPremiums;
    return std::find(premiums.begin(), premiums.end(), _holderName) != premiums.end();
}

void PremiumSoundsList::Refresh() {
    const bool unlocked = IsUnlocked();
    if (Engine::Button* unlock = _unlockPremiumButton.Get()) {
        unlock->SetInteractable(!unlocked);
    }
    if (Engine::GameObject* icon = _premiumAdIcon.Get()) {
        icon->SetActive(!unlocked);
    }
    if (Engine::GameObject* black = _premiumBlack.Get()) {
        black->SetActive(!unlocked);
    }
    // A locked pack previews its first two categories.
    for (size_t i = 0; i < _buttonInstances.size(); ++i) {
        if (CategoryButton* button = _buttonInstances[i]) {
            button->GetGameObject().SetActive(unlocked || i < 2);
        }
    }
}

void PremiumSoundsList::Unlock() {
    // The video can outlast this section, so the callback holds a handle and does nothing once the
    // section is gone.
    Engine::Handle<PremiumSoundsList> self(this);
    RewardedUnlock::UnlockPremium(_dataService, _uiService, _holderName, [self] {
        if (PremiumSoundsList* list = self.Get()) {
            list->Refresh();
        }
    });
}

void PremiumSoundsList::OnUnlockedPremiums() {
    // Refreshing first means that listeners of EventUnlocked find the buttons already in their new
    // state.
    Refresh();
    EventUnlocked.Raise(this);
}

}  // namespace Gigglewick
