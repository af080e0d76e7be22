#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/IPointerDownHandler.h"
#include "ui/IOpenCloseUI.h"
#include "ui/UIToastType.h"

namespace Engine {
class TextLabel;
}

namespace Velvik::Core::Services::UI {

/// A short message above everything that closes by itself after `closeDelay` seconds of game
/// time, or when a touch goes down on it. Its label grows with its text (the label's
/// horizontal fit) up to `maxToastWidth`; a longer text is capped at exactly that width two
/// frames after opening, once the label has taken its text's width, and wraps.
class UIToast : public Engine::Component, public IOpenCloseUI, public Engine::IPointerDownHandler {
    GW_COMPONENT(UIToast, Engine::Component)
public:
    ProjectConstants::UIToastType ToastType() const { return toastType; }
    bool IsClosing() const { return _closing; }
    /// The message label.
    Engine::TextLabel* Label() const { return tmp.Get(); }

    /// Shows `text` (already localized); `toastClosed` runs when it closes. Returns the toast.
    UIToast* Open(std::string text, std::function<void()> toastClosed);
    /// Runs the closed callback, raises Closed and destroys the toast after its close delay
    /// (its fade). A second call does nothing.
    void Close();

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    ProjectConstants::UIToastType toastType = ProjectConstants::UIToastType::Info;
    /// Seconds of game time on show (a double: a float's rounding can cost a frame).
    double closeDelay = 2.0;
    /// UI units.
    int maxToastWidth = 800;
    Engine::Handle<Engine::TextLabel> tmp;

private:
    Engine::Task FitWidth();
    Engine::Task CloseLater();

    std::function<void()> _toastClosed;
    bool _closing = false;
};

}  // namespace Velvik::Core::Services::UI
