#pragma once

#include "engine/core/Component.h"

namespace Engine {
class Button;
}

namespace Velvik::Core::Services::UI {

class UIService;

/// A back button on a screen: a click turns the button off (a second tap during the change
/// does nothing) and re-opens the previous screen.
class PreviousScreenButton : public Engine::Component {
    GW_COMPONENT(PreviousScreenButton, Engine::Component)
public:
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    void OnClick();

    Engine::Handle<UIService> _uiService;
    Engine::Handle<Engine::Button> _button;
};

}  // namespace Velvik::Core::Services::UI
