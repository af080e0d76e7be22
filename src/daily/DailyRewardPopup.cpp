/*
 * Fills the popup with rows of day cells and keeps a model picture for the cells until the popup
 * is destroyed. OnOpened clears the holder and builds everything from Args; Update then refreshes
 * the pictures each frame and OnDestroy takes them down. Accepting runs the callback from Args and
 * closes the popup.
 */
#include "daily/DailyRewardPopup.h"

#include <algorithm>

#include "core/ServiceLocator.h"
#include "daily/DailyRewardService.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "localization/DLocalizationManager.h"

namespace Mirelworks::Calmline::UI::Popups {

using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::PopupOpenProperties;

GW_REGISTER_COMPONENT(DailyRewardPopup)

void DailyRewardPopup::Reflect(Engine::FieldVisitor& v) {
    UIPopup::Reflect(v);
    v.Field("columnCount", columnCount);
    v.Field("acceptButton", acceptButton);
    v.Field("buttonPrefab", buttonPrefab);
    v.Field("buttonsHolder", buttonsHolder);
    v.Inject("dailyService", &DailyRewardPopup::dailyService);
}

void DailyRewardPopup::OnOpened(std::shared_ptr<PopupOpenProperties> args) {
    UIPopup::OnOpened(args);
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    Engine::RectTransform* holder = buttonsHolder.Get();
    if (holder) {
        Engine::GameObject& holderObject = holder->GetGameObject();
        // Since the removal waits for the end of the frame, the child count holds still during the
        // loop and the index can simply run forward.
        for (size_t i = 0; i < holderObject.ChildCount(); ++i) {
            // Out of the layout now, gone at the end of the frame.
            holderObject.Child(i)->SetActive(false);
            Engine::Destroy(holderObject.Child(i));
        }
    }
    // Null arguments and arguments of another popup's type both give null here; the popup then
    // stays without cells and without an accept handler.
    _dailyArgs = std::dynamic_pointer_cast<Args>(args);
    if (!_dailyArgs) {
        return;
    }
    // Connected before the template check, so the accept button can still close a popup that has
    // no cells.
    if (Engine::Button* accept = acceptButton.Get()) {
        accept->onClick.Add(this, [this] { OnAccept(); });
    }
    if (!holder || !buttonPrefab) {
        Engine::Log::Error("Daily popup: no cell template or holder", this);
        return;
    }
    // An authored count of 0 or less becomes 1; the remainder below would otherwise divide by
    // zero.
    const int columns = std::max(1, columnCount);
    Engine::GameObject* row = nullptr;
    const auto& sounds = _dailyArgs->Sounds;
    for (size_t i = 0; i < sounds.size(); ++i) {
        // With 3 columns and 7 days, rows start at indices 0, 3 and 6, and the last row holds one
        // cell.
        if (!row || i % static_cast<size_t>(columns) == 0) {
            row = Engine::GameObject::Create("Row", &holder->GetGameObject());
            auto* rect = row->AddComponent<Engine::RectTransform>();
            rect->SetLocalScale({1, 1, 1});
            auto* layout = row->AddComponent<Engine::HorizontalLayoutGroup>();
            layout->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
            layout->SetChildControl(false, false);
            layout->SetChildForceExpand(false, false);
        }
        Engine::GameObject* cell = Engine::Prefab::Instantiate(*buttonPrefab.Get(), row);
        // A null category leaves its cell in the row as the template made it. The later days keep
        // their numbers, because these come from the index.
        if (!cell || !sounds[i]) {
            continue;
        }
        if (auto* label = cell->GetComponentInChildren<Engine::TextLabel>(true)) {
            label->SetText(DTools::DLocalizationManager::Instance().GetLocalText("daily_day") +
                           " " + std::to_string(i + 1));
        }
        if (auto* button = cell->GetComponentInChildren<Engine::Button>(true)) {
            // Without the daily service, the button is disabled whatever has been unlocked.
            button->SetInteractable(dailyService && dailyService->IsSoundUnlocked(*sounds[i]));
        }
        auto picture = std::make_unique<Gigglewick::ModelIconPicture>();
        picture->Create(sounds[i]->ModelIcon().key,
                        cell->GetComponentInChildren<Engine::RawImage>(true));
        _icons.push_back(std::move(picture));
    }
}

void DailyRewardPopup::OnAccept() {
    // The callback may be empty; the popup closes either way, after the callback has run.
    if (_dailyArgs && _dailyArgs->OnAccept) {
        _dailyArgs->OnAccept();
    }
    Close();
}

std::vector<Gigglewick::ModelIcon*> DailyRewardPopup::IconInstances() const {
    std::vector<Gigglewick::ModelIcon*> icons;
    // The pointers are borrowed from the pictures, so a caller must not keep them past the popup's
    // destruction.
    for (const auto& picture : _icons) {
        icons.push_back(picture->Icon());
    }
    return icons;
}

void DailyRewardPopup::Update() {
    for (const auto& picture : _icons) {
        picture->Refresh();
    }
}

void DailyRewardPopup::OnDestroy() {
    // Each picture is told to destroy its model before the list lets go of the picture itself.
    for (const auto& picture : _icons) {
        picture->Destroy();
    }
    _icons.clear();
}

}  // namespace Mirelworks::Calmline::UI::Popups
