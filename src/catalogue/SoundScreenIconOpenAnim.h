#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class RectTransform;
}

namespace Gigglewick {

/// On the sound screen's icon display: when the screen opens, the display jumps to the tapped
/// icon of the category screen, takes its size and flies to its own place, while the tapped icon
/// disappears, so the icon seems to travel from one screen to the other.
class SoundScreenIconOpenAnim : public Engine::Component {
    GW_COMPONENT(SoundScreenIconOpenAnim, Engine::Component)
public:
    static constexpr float Duration = 0.5f;

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnScreenOpened();

    Engine::Handle<Engine::RectTransform> _rect;
    Engine::Vector2 _defaultPosition;
    Engine::Vector2 _defaultSize;
};

}  // namespace Gigglewick
