/*
 * Carries a popup through opening, hiding, showing and closing, with a virtual step that raises
 * the matching event at each change. The two flags make repeated Close, TryHide and TryShow calls
 * harmless.
 */
#include "ui/UIPopup.h"

#include "engine/core/FieldVisitor.h"
#include "ui/CloseDelay.h"
#include "ui/RectTransformEvents.h"

namespace Velvik::Core::Services::UI {

GW_REGISTER_COMPONENT(UIPopup)

void UIPopup::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_popupType", _popupType);
    v.Field("_closeByBackDeviceKey", _closeByBackDeviceKey);
    v.Field("_closeByBackgroundClick", _closeByBackgroundClick);
    v.Field("_background", _background);
}

UIPopup* UIPopup::Open(std::shared_ptr<PopupOpenProperties> args) {
    OnOpened(std::move(args));
    if (_closeByBackgroundClick && _background) {
        _background->PointerClick.Add(this, [this](Engine::PointerEventData&) { Close(); });
    }
    return this;
}

void UIPopup::Close() {
    if (_closing) {
        return;
    }
    // Set before OnClosed, so a Closed handler that calls Close again returns at once.
    _closing = true;
    OnClosed();
    // The object outlives the event by the longest close delay, which gives animations started by
    // Closed time to play.
    Engine::Destroy(&GetGameObject(), CloseDelay::Longest(GetGameObject()));
}

void UIPopup::TryHide() {
    if (_isHidden) {
        return;
    }
    // Runs before the flag and the deactivation, so handlers still find the popup active and
    // IsHidden false.
    OnHidden();
    _isHidden = true;
    GetGameObject().SetActive(false);
}

void UIPopup::TryShow() {
    if (!_isHidden) {
        return;
    }
    // Handlers run while the object is still inactive; activation comes last.
    OnShowed();
    _isHidden = false;
    GetGameObject().SetActive(true);
}

void UIPopup::OnOpened(std::shared_ptr<PopupOpenProperties>) {
    Opened.Raise();
}

void UIPopup::OnClosed() {
    Closed.Raise();
}

void UIPopup::OnHidden() {
    Hidden.Raise();
}

void UIPopup::OnShowed() {
    Shown.Raise();
}

}  // namespace Velvik::Core::Services::UI
