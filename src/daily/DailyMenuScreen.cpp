/*
 * Builds the list of day buttons when the screen opens and carries its scroll offset from one
 * opening to the next in a static. OnOpen injects the service, makes the buttons, forces a layout
 * and puts the old offset back; from then on Update copies the current offset into the static each
 * frame.
 */
#include "daily/DailyMenuScreen.h"

#include "core/ServiceLocator.h"
#include "daily/DailyRewardService.h"
#include "daily/DailySoundButton.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Prefab.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Gigglewick {

using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::ScreenOpenProperties;

GW_REGISTER_COMPONENT(DailyMenuScreen)

Engine::Vector2 DailyMenuScreen::s_scrollPosition{0, 0};

void DailyMenuScreen::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("buttonsHolder", buttonsHolder);
    v.Field("buttonPrefab", buttonPrefab);
    v.Inject("dailyService", &DailyMenuScreen::dailyService);
}

// The object that scrolls is the parent of the buttons' holder. The result is null when the holder
// or its parent is missing or the parent has no RectTransform, and both callers then leave the
// offset alone.
Engine::RectTransform* DailyMenuScreen::ListContent() const {
    Engine::RectTransform* holder = buttonsHolder.Get();
    Engine::GameObject* parent = holder ? holder->GetGameObject().Parent() : nullptr;
    return parent ? dynamic_cast<Engine::RectTransform*>(&parent->GetTransform()) : nullptr;
}

void DailyMenuScreen::OnOpen(std::shared_ptr<ScreenOpenProperties> args) {
    UIScreen::OnOpen(args);
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    Engine::RectTransform* holder = buttonsHolder.Get();
    auto* service = dailyService.Get();
    SoundsHolder* calendar = service ? service->Config() : nullptr;
    if (!holder || !buttonPrefab || !calendar) {
        Engine::Log::Error("Daily menu: list, button template or daily service missing", this);
        return;
    }
    int day = 1;
    for (const auto& category : calendar->SoundCategories()) {
        Engine::GameObject* entry =
            Engine::Prefab::Instantiate(*buttonPrefab.Get(), &holder->GetGameObject());
        if (auto* button = entry ? entry->GetComponent<DailySoundButton>() : nullptr) {
            button->Init(category, service->IsSoundUnlocked(*category), day);
        }
        // Counts catalogue entries, not buttons made: if the second entry yields no button, the
        // third is still day 3.
        ++day;
    }
    // Sized before the scroll view's first look, so the remembered position is not pulled
    // back towards the top.
    Engine::LayoutRebuilder::Rebuild(GetGameObject());
    if (Engine::RectTransform* content = ListContent()) {
        content->SetAnchoredPosition(s_scrollPosition);
    }
    _opened = true;
}

void DailyMenuScreen::Update() {
    UIScreen::Update();
    // Stays closed until OnOpen has restored the offset, and after an OnOpen that gave up early,
    // so the remembered position is not overwritten by that of an unfinished list.
    if (!_opened) {
        return;
    }
    if (Engine::RectTransform* content = ListContent()) {
        s_scrollPosition = content->AnchoredPosition();
    }
}

}  // namespace Gigglewick
