#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class Image;
}

namespace Velvik::Core::Services::UI {

/// Flips the picture of its image through `sprites` every `frameDuration` seconds of real
/// time, so it keeps playing while the game is paused. The authored picture shows first; the
/// first step shows `sprites[1]`.
class SpriteAnimation : public Engine::Component {
    GW_COMPONENT(SpriteAnimation, Engine::Component)
public:
    int FramesChanged() const { return _framesChanged; }
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    Engine::Task Animate();

    /// Seconds of real time; a double, so that an authored 0.1 waits 0.1 and not a hair more
    /// (which would cost a whole frame).
    double frameDuration = 0.1;
    /// Sprite keys ("sprites/star").
    std::vector<std::string> sprites;
    int _framesChanged = 0;
    Engine::Handle<Engine::Image> _image;
};

}  // namespace Velvik::Core::Services::UI
