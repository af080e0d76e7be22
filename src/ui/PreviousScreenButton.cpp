/*
 * Hooks a click on the Button of its own object to the UI service's screen processor. Start must
 * have injected the service and found the button before OnClick can do its work; without a button
 * it logs an error and subscribes to nothing.
 */
#include "ui/PreviousScreenButton.h"

#include "engine/core/FieldVisitor.h"

#include "core/ServiceLocator.h"
#include "engine/ui/Button.h"
#include "ui/UIService.h"

namespace Velvik::Core::Services::UI {

GW_REGISTER_COMPONENT(PreviousScreenButton)

void PreviousScreenButton::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Inject("_uiService", &PreviousScreenButton::_uiService);
}

void PreviousScreenButton::Start() {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    _button = GetComponent<Engine::Button>();
    if (!_button) {
        Engine::Log::Error("Previous Screen Button: no button on its object", this);
        return;
    }
    _button->onClick.Add(this, [this] { OnClick(); });
}

void PreviousScreenButton::OnClick() {
    if (Engine::Button* button = _button.Get()) {
        // Turned off before the request, so the button already ignores input while
        // TryOpenPreviousScreen runs.
        button->SetInteractable(false);
    }
    if (UIService* service = _uiService.Get()) {
        service->Screens().TryOpenPreviousScreen();
    }
}

}  // namespace Velvik::Core::Services::UI
