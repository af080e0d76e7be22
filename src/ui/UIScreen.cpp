/*
 * Raises Opened and Closed at the two ends of a screen's life, holds its destruction back until
 * the longest close animation is over, and hands it the back key on frames when it asked for it.
 */
#include "ui/UIScreen.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Input.h"
#include "ui/CloseDelay.h"

namespace Velvik::Core::Services::UI {

GW_REGISTER_COMPONENT(UIScreen)

void UIScreen::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_screenType", _screenType);
    v.Field("rewriteDeviceBackButton", rewriteDeviceBackButton);
}

UIScreen* UIScreen::Open(std::shared_ptr<ScreenOpenProperties> args) {
    OnOpen(std::move(args));
    return this;
}

void UIScreen::OnOpen(std::shared_ptr<ScreenOpenProperties>) {
    Opened.Raise();
}

void UIScreen::OnClose() {
    Closed.Raise();
}

void UIScreen::Close() {
    if (_closing) {
        return;
    }
    // Set before OnClose, so a Closed handler that calls Close again returns at once.
    _closing = true;
    OnClose();
    Engine::Destroy(&GetGameObject(), CloseDelay::Longest(GetGameObject()));
}

void UIScreen::Update() {
    if (rewriteDeviceBackButton && Engine::Input::BackKeyDown()) {
        OnDeviceBackButton();
    }
}

}  // namespace Velvik::Core::Services::UI
