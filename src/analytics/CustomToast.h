#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Engine {
class CanvasGroup;
class TextLabel;
}  // namespace Engine

namespace Gigglewick {

/// The app's own short message: fades in, stays `showTime`, fades out, on unscaled time so it
/// plays while the game is paused. A new Show ends the running one at once.
class CustomToast : public Engine::Component {
    GW_COMPONENT(CustomToast, Engine::Component)
public:
    void Show(const std::string& message);
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    Engine::Handle<Engine::CanvasGroup> canvasGroup;
    Engine::Handle<Engine::TextLabel> text;
    /// Seconds of real time on show between the fades.
    float showTime = 0.8f;
    /// Seconds of real time of each fade.
    float animaTime = 0.2f;
};

}  // namespace Gigglewick
