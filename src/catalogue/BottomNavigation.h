#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "ui/UIScreenType.h"

namespace Engine {
class Button;
class RectTransform;
}  // namespace Engine

namespace Velvik::Core::Services::UI {
class UIService;
}

namespace Gigglewick {

/// The bar of buttons that switches between the top-level screens. It slides down out of view
/// (and then switches itself off) on screens that have no button in it, and slides back with
/// the next one that has. The button of the screen on show does not react.
class BottomNavigation : public Engine::Component {
    GW_COMPONENT(BottomNavigation, Engine::Component)
public:
    struct ScreenNavigationButton {
        ProjectConstants::UIScreenType screenType = ProjectConstants::UIScreenType::Main;
        Engine::Handle<Engine::Button> button;
        void Reflect(Engine::FieldVisitor& v);
    };

    /// Whether some button leads to `screen`.
    bool Wants(ProjectConstants::UIScreenType screen) const;
    const std::vector<ScreenNavigationButton>& Buttons() const { return buttons; }

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    void OnScreenChanged(ProjectConstants::UIScreenType previous,
                         ProjectConstants::UIScreenType next);
    Engine::RectTransform* Rect() const;

    /// Seconds.
    float animDuration = 0.3f;
    std::vector<ScreenNavigationButton> buttons;
    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
};

}  // namespace Gigglewick
