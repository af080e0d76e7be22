#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "ui/IOpenCloseUI.h"
#include "ui/ScreenOpenProperties.h"
#include "ui/UIScreenType.h"

namespace Velvik::Core::Services::UI {

/// Base of every screen. A screen is a fresh copy of its template, made and opened by the
/// screen processor; closing raises `Closed` and destroys the copy after the longest close
/// animation of its parts, so two screens exist while the old one animates out. The screen's
/// object also carries a Canvas, whose sort order the processor sets.
///
/// Derived screens override the virtual steps and call the base first.
class UIScreen : public Engine::Component, public IOpenCloseUI {
    GW_COMPONENT(UIScreen, Engine::Component)
public:
    ProjectConstants::UIScreenType ScreenType() const { return _screenType; }
    /// The screen handles the back key itself (OnDeviceBackButton) and history is left alone.
    bool RewriteDeviceBackButton() const { return rewriteDeviceBackButton; }

    /// Calls OnOpen; returns the screen.
    UIScreen* Open(std::shared_ptr<ScreenOpenProperties> args);
    /// OnClose, then destruction after the close delay. A second call does nothing.
    void Close();
    /// Closed and waiting out its close animation.
    bool IsClosing() const { return _closing; }

    /// Base: raises Opened.
    virtual void OnOpen(std::shared_ptr<ScreenOpenProperties> args);
    /// Base: raises Closed.
    virtual void OnClose();
    /// Base: nothing. Runs on the back key when RewriteDeviceBackButton is set.
    virtual void OnDeviceBackButton() {}

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    /// The per-frame step: the back key for screens that rewrite it, even under a popup.
    void Update() override;

    ProjectConstants::UIScreenType _screenType = ProjectConstants::UIScreenType::Loading;
    bool rewriteDeviceBackButton = false;

private:
    bool _closing = false;
};

}  // namespace Velvik::Core::Services::UI
