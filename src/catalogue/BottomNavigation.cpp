/*
 * Opens a screen for each button press and follows the UI service's screen changes, whoever caused
 * them. Start wires both ends, and a press only asks for a screen: the bar's position and the
 * buttons' states change in OnScreenChanged, when the service reports the new screen. Wants
 * decides there whether the bar slides in or out.
 */
#include "catalogue/BottomNavigation.h"

#include <memory>

#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIService.h"

namespace Gigglewick {

using ProjectConstants::UIScreenType;
using Velvik::Core::Services::ServiceLocator;
using Velvik::Core::Services::UI::ScreenOpenProperties;

GW_REGISTER_COMPONENT(BottomNavigation)

void BottomNavigation::ScreenNavigationButton::Reflect(Engine::FieldVisitor& v) {
    v.Field("screenType", screenType);
    v.Field("button", button);
}

void BottomNavigation::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("animDuration", animDuration);
    v.Field("buttons", buttons);
    v.Inject("_uiService", &BottomNavigation::_uiService);
}

Engine::RectTransform* BottomNavigation::Rect() const {
    return dynamic_cast<Engine::RectTransform*>(&GetTransform());
}

bool BottomNavigation::Wants(UIScreenType screen) const {
    for (const auto& entry : buttons) {
        if (entry.screenType == screen) {
            return true;
        }
    }
    return false;
}

void BottomNavigation::Start() {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    if (auto* ui = _uiService.Get()) {
        ui->ScreenChanged().Add(this, [this](UIScreenType previous, UIScreenType next) {
            OnScreenChanged(previous, next);
        });
    } else {
        Engine::Log::Error("Bottom navigation: no UI service", this);
    }
    for (const auto& entry : buttons) {
        Engine::Button* button = entry.button.Get();
        if (!button) {
            continue;
        }
        // The bar comes with the main menu, so its own button starts inert.
        button->SetInteractable(entry.screenType != UIScreenType::Main);
        // A copy, so that the handler does not hold on to the loop's entry.
        const UIScreenType type = entry.screenType;
        button->onClick.Add(this, [this, type] {
            if (auto* ui = _uiService.Get()) {
                ui->Screens().OpenScreen(std::make_shared<ScreenOpenProperties>(type), true, true);
            }
        });
    }
}

void BottomNavigation::OnScreenChanged(UIScreenType, UIScreenType next) {
    Engine::RectTransform* rect = Rect();
    if (!rect) {
        return;
    }
    const bool wanted = Wants(next);
    // Zero is the resting place; a bar 200 high goes to -200, just its own height down.
    const Engine::Vector2 target =
        wanted ? Engine::Vector2{0, 0} : Engine::Vector2{0, -rect->Size().y};
    // The earlier slide is ended first, so that quick screen changes do not leave two tweens
    // pulling the bar different ways.
    Engine::Tweens().Kill(Id());
    Engine::Tweens()
        .To([rect] { return rect->AnchoredPosition(); },
            [rect](Engine::Vector2 p) { rect->SetAnchoredPosition(p); }, target, animDuration)
        .SetTarget(this)
        .OnComplete([this, wanted] {
            // Switched off only once it has slid out, so that the slide can be seen.
            if (!wanted) {
                GetGameObject().SetActive(false);
            }
        });
    // The bar may have switched itself off after an earlier slide, so it is switched on again. A
    // change to a screen without a button leaves the buttons as they were.
    if (wanted) {
        GetGameObject().SetActive(true);
        for (const auto& entry : buttons) {
            if (Engine::Button* button = entry.button.Get()) {
                button->SetInteractable(entry.screenType != next);
            }
        }
    }
}

}  // namespace Gigglewick
