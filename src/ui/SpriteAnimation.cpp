/*
 * Runs an endless coroutine that swaps the sprite key of the Image on its own object. Start
 * launches it when there is an image and at least one sprite, which also keeps the modulo in
 * Animate from dividing by zero.
 */
#include "ui/SpriteAnimation.h"

#include "engine/core/FieldVisitor.h"

#include "engine/ui/Image.h"

namespace Velvik::Core::Services::UI {

GW_REGISTER_COMPONENT(SpriteAnimation)

void SpriteAnimation::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("frameDuration", frameDuration);
    v.Field("sprites", sprites);
}

void SpriteAnimation::Start() {
    _image = GetComponent<Engine::Image>();
    if (_image && !sprites.empty()) {
        StartCoroutine(Animate());
    }
}

Engine::Task SpriteAnimation::Animate() {
    while (true) {
        co_await Engine::RealSeconds(frameDuration);
        // Fetched anew after each wait, because the image may have been destroyed meanwhile.
        Engine::Image* image = _image.Get();
        if (!image) {
            co_return;
        }
        ++_framesChanged;
        // The counter is raised before use, so three sprites show in the order 1, 2, 0, 1.
        image->SetSpriteKey(sprites[static_cast<size_t>(_framesChanged) % sprites.size()]);
    }
}

}  // namespace Velvik::Core::Services::UI
