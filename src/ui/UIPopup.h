#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "ui/IOpenCloseUI.h"
#include "ui/IShowHideUI.h"
#include "ui/PopupOpenProperties.h"
#include "ui/UIPopupType.h"

namespace Velvik::Core::Services::UI {

class RectTransformEvents;

/// Base of every popup: a fresh copy of its template, stacked above the screen by the popup
/// processor. A covered popup may be hidden (deactivated) until the one above it closes.
/// Closing raises `Closed` (the processor pops it) and destroys the copy after its close delay.
///
/// Derived popups override the virtual steps and call the base.
class UIPopup : public Engine::Component, public IOpenCloseUI, public IShowHideUI {
    GW_COMPONENT(UIPopup, Engine::Component)
public:
    ProjectConstants::UIPopupType PopupType() const { return _popupType; }
    bool CloseByBackDeviceKey() const { return _closeByBackDeviceKey; }
    bool IsHidden() const { return _isHidden; }
    /// Closed and waiting out its close animation.
    bool IsClosing() const { return _closing; }

    /// OnOpened, then the backdrop's click closes it when `_closeByBackgroundClick` is set.
    UIPopup* Open(std::shared_ptr<PopupOpenProperties> args);
    /// OnClosed, then destruction after the close delay. A second call does nothing.
    void Close();
    /// Hides an open popup (OnHidden, then deactivation); nothing when already hidden.
    void TryHide();
    /// Shows a hidden popup again (OnShowed, then activation); nothing otherwise.
    void TryShow();

    /// Base: raises Opened.
    virtual void OnOpened(std::shared_ptr<PopupOpenProperties> args);
    /// Base: raises Closed.
    virtual void OnClosed();
    /// Base: raises Hidden.
    virtual void OnHidden();
    /// Base: raises Shown.
    virtual void OnShowed();

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    ProjectConstants::UIPopupType _popupType = ProjectConstants::UIPopupType::FailConection;
    bool _closeByBackDeviceKey = false;
    bool _closeByBackgroundClick = false;
    /// The full-size backdrop that reports clicks.
    Engine::Handle<RectTransformEvents> _background;
    bool _isHidden = false;

private:
    bool _closing = false;
};

}  // namespace Velvik::Core::Services::UI
