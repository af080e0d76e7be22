/*
 * Fills the menu's grid with buttons made from one template, adds the premium sections beside the
 * grid, and keeps the scroll position across visits. Start releases loaded clips, builds the
 * entries, lays them out and then applies the remembered position. OnOpen applies it too and
 * switches on the recording that Update does each frame. The positions sit in a static map keyed
 * by screen type, so they outlive any single menu object, and two menus of the same type share one
 * entry.
 */
#include "catalogue/SoundsMenuScreen.h"

#include "catalogue/CategoryButton.h"
#include "catalogue/PremiumSoundsList.h"
#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Prefab.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "ui/EffectSequencePlayer.h"
#include "ui/UIScreenTypeNames.h"
#include "ui/UIService.h"

namespace Gigglewick {

using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::ScreenOpenProperties;

GW_REGISTER_COMPONENT(SoundsMenuScreen)

std::map<ProjectConstants::UIScreenType, Engine::Vector2> SoundsMenuScreen::s_scrollPosition;

void SoundsMenuScreen::PremiumOptions::Reflect(Engine::FieldVisitor& v) {
    v.Field("Prefab", Prefab);
    v.Field("SoundsHolder", SoundsHolder);
}

void SoundsMenuScreen::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("_soundHolder", _soundHolder);
    v.Field("_premiumOptions", _premiumOptions);
    v.Field("_categoryButton", _categoryButton);
    v.Field("_categoryButtonsHolder", _categoryButtonsHolder);
    v.Field("_confetti", _confetti);
    v.Inject("_dataService", &SoundsMenuScreen::_dataService);
    v.Inject("_uiService", &SoundsMenuScreen::_uiService);
}

Engine::Vector2 SoundsMenuScreen::ScrollPosition(ProjectConstants::UIScreenType type) {
    // Looks up with find rather than the index operator, so merely asking does not add an entry.
    auto it = s_scrollPosition.find(type);
    return it == s_scrollPosition.end() ? Engine::Vector2{0, 0} : it->second;
}

void SoundsMenuScreen::SetScrollPosition(ProjectConstants::UIScreenType type,
                                         Engine::Vector2 position) {
    s_scrollPosition[type] = position;
}

// The scrolled content is taken to be the parent of the button grid. The result is null when the
// grid is unset, has no parent, or the parent's transform is not a RectTransform, so callers test
// it.
Engine::RectTransform* SoundsMenuScreen::GridContent() const {
    Engine::RectTransform* holder = _categoryButtonsHolder.Get();
    Engine::GameObject* parent = holder ? holder->GetGameObject().Parent() : nullptr;
    return parent ? dynamic_cast<Engine::RectTransform*>(&parent->GetTransform()) : nullptr;
}

void SoundsMenuScreen::OnOpen(std::shared_ptr<ScreenOpenProperties> args) {
    UIScreen::OnOpen(args);
    if (Engine::RectTransform* content = GridContent()) {
        // An existing entry is left as it is; (0, 0) is stored only on the first opening of this
        // screen type.
        auto [it, inserted] = s_scrollPosition.try_emplace(ScreenType(), Engine::Vector2{0, 0});
        (void)inserted;
        content->SetAnchoredPosition(it->second);
    }
    // Set after the position is restored, so Update cannot overwrite the remembered value with the
    // authored one first.
    _opened = true;
}

void SoundsMenuScreen::Start() {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    SoundsHolder* holder = _soundHolder.Get();
    Engine::RectTransform* grid = _categoryButtonsHolder.Get();
    // Checked before anything is released or created: without one of these three the menu stays
    // empty, premium sections included.
    if (!holder || !_categoryButton || !grid) {
        Engine::Log::Error("Sounds menu: catalogue, button template or grid missing", this);
        return;
    }
    for (const auto& category : holder->SoundCategories()) {
        // Returns at once for a category whose sounds were never requested, so going through the
        // whole catalogue costs little.
        category->ReleaseSounds();
    }
    for (const auto& screen : holder->SpecialScreens()) {
        Engine::GameObject* entry =
            Engine::Prefab::Instantiate(*_categoryButton.Get(), &grid->GetGameObject());
        if (!entry) {
            continue;
        }
        // Scenarios and tests reach a special entry by its role in every language.
        entry->SetName("Special" + ProjectConstants::UIScreenTypeName(screen->ScreenType()));
        // An instance without a CategoryButton stays in the grid, but is not bound to its entry.
        if (CategoryButton* button = entry->GetComponent<CategoryButton>()) {
            button->Init(screen);
        }
    }
    // The same template serves here; the argument given to Init decides whether the button stands
    // for a category or a special screen.
    for (const auto& category : holder->SoundCategories()) {
        Engine::GameObject* entry =
            Engine::Prefab::Instantiate(*_categoryButton.Get(), &grid->GetGameObject());
        if (CategoryButton* button = entry ? entry->GetComponent<CategoryButton>() : nullptr) {
            button->Init(category);
        }
    }
    // The premium packs follow the grid in the scroll content.
    if (Engine::GameObject* content = grid->GetGameObject().Parent()) {
        for (const auto& option : _premiumOptions) {
            // An incomplete option is skipped without a message, so an index into _premiumLists
            // need not match the one in _premiumOptions.
            if (!option.Prefab || !option.SoundsHolder) {
                continue;
            }
            // The parent is the content, not the grid, which makes each section a sibling of the
            // grid instead of one of its cells.
            Engine::GameObject* section =
                Engine::Prefab::Instantiate(*option.Prefab.Get(), content);
            PremiumSoundsList* list =
                section ? section->GetComponent<PremiumSoundsList>() : nullptr;
            if (!list) {
                continue;
            }
            list->Build(*option.SoundsHolder.Get());
            // Subscribed after Build, so only an unlock that happens later starts the confetti and
            // the scroll.
            list->EventUnlocked.Add(this, [this](PremiumSoundsList* l) { OnPremiumUnlocked(l); });
            _premiumLists.push_back(list);
        }
    }
    // Sized before the scroll view's first look, so the remembered position is not pulled
    // back towards the top.
    Engine::LayoutRebuilder::Rebuild(GetGameObject());
    if (Engine::RectTransform* content = GridContent()) {
        content->SetAnchoredPosition(ScrollPosition(ScreenType()));
    }
}

void SoundsMenuScreen::OnPremiumUnlocked(PremiumSoundsList* list) {
    // The confetti is optional; without it, or without a player on it, the scroll below still
    // happens.
    if (Engine::GameObject* confetti = _confetti.Get()) {
        if (auto* player =
                confetti->GetComponent<Velvik::Core::Services::UI::EffectSequencePlayer>()) {
            player->Play();
        }
    }
    Engine::RectTransform* content = GridContent();
    auto* rect = list ? dynamic_cast<Engine::RectTransform*>(&list->GetGameObject().GetTransform())
                      : nullptr;
    if (content && rect) {
        // The layout is brought up to date first, because the section's position is read from it
        // on the next line.
        Engine::LayoutRebuilder::Rebuild(GetGameObject());
        // Positions below the top are negative while scrolling down raises the content, hence the
        // sign change: a section at y -850 puts the content at y 850. The horizontal position is
        // kept.
        content->SetAnchoredPosition({content->AnchoredPosition().x, -rect->AnchoredPosition().y});
    }
}

void SoundsMenuScreen::Update() {
    UIScreen::Update();
    if (!_opened) {
        return;
    }
    if (Engine::RectTransform* content = GridContent()) {
        // Written every frame instead of on closing, so the latest position is already stored
        // however the screen goes away.
        s_scrollPosition[ScreenType()] = content->AnchoredPosition();
    }
}

}  // namespace Gigglewick
