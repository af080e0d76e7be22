#pragma once

#include "engine/core/Component.h"
#include "ui/IUIPartCloseDelay.h"

namespace Engine {
class CanvasGroup;
}

namespace Velvik::Core::Services::UI {

class UIToast;

/// The fade of a toast: in three frames after it opens (once its width has settled), out when
/// it closes. The fades belong to the canvas group, so a close does not stop a running fade-in.
class ToastAnimation : public Engine::Component, public IUIPartCloseDelay {
    GW_COMPONENT(ToastAnimation, Engine::Component)
public:
    float GetDelay() override { return animationDuration; }
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    void OnOpened();
    void OnClosed();
    Engine::Task FadeIn();

    /// Seconds.
    float animationDuration = 0.25f;
    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    Engine::Handle<UIToast> _toast;
};

}  // namespace Velvik::Core::Services::UI
