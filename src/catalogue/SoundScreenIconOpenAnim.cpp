/*
 * Makes the sound screen's icon fly from the tapped icon's place to its own. Awake records the
 * laid-out position and size as the destination and subscribes to the screen's opened event; each
 * opening then puts the icon over the tapped one, tweens it back and destroys the tapped object.
 */
#include "catalogue/SoundScreenIconOpenAnim.h"

#include "catalogue/SoundScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(SoundScreenIconOpenAnim)

using Engine::Vector2;
using Engine::Vector3;

void SoundScreenIconOpenAnim::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
}

void SoundScreenIconOpenAnim::Awake() {
    _rect = GetComponent<Engine::RectTransform>();
    if (!_rect) {
        Engine::Log::Error("Sound Screen Icon Open Anim: its object has no RectTransform", this);
        return;
    }
    // Must be read before the first opening moves the rect, since both tweens end on these values.
    // Only x and y are kept; the flight ends at z 0.
    const Vector3 position = _rect->Position();
    _defaultPosition = {position.x, position.y};
    _defaultSize = _rect->Size();
    if (auto* screen = GetGameObject().GetComponentInParent<SoundScreen>(true)) {
        screen->EventSoundScreenOpened.Add(this, [this] { OnScreenOpened(); });
    } else {
        Engine::Log::Error("Sound Screen Icon Open Anim: no sound screen above it", this);
    }
}

void SoundScreenIconOpenAnim::OnScreenOpened() {
    auto* screen = GetGameObject().GetComponentInParent<SoundScreen>(true);
    Engine::RectTransform* rect = _rect.Get();
    if (!screen || !rect) {
        return;
    }
    // Null both when no icon was given and when it is not a RectTransform; the icon then simply
    // stays where it is.
    auto* from = dynamic_cast<Engine::RectTransform*>(screen->IconTransform.Get());
    if (!from) {
        return;
    }
    rect->SetPosition(from->Position());
    const Vector2 size = from->Size();
    // Size is set one axis at a time with the anchors kept, here and in the tween below, so the
    // layout's anchoring survives the flight.
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, size.y);

    Engine::Handle<Engine::RectTransform> r(rect);
    Engine::Tweens()
        .To([r] { return r ? r->Position() : Vector3{}; },
            [r](Vector3 p) {
                if (r) {
                    r->SetPosition(p);
                }
            },
            Vector3{_defaultPosition.x, _defaultPosition.y, 0}, Duration)
        .SetEase(Engine::Ease::OutBack)
        .SetTarget(this);
    Engine::Tweens()
        .To([r] { return r ? r->Size() : Vector2{}; },
            [r](Vector2 s) {
                if (r) {
                    r->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, s.x);
                    r->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, s.y);
                }
            },
            _defaultSize, Duration)
        .SetEase(Engine::Ease::OutBack)
        .SetTarget(this);
    // Only the flying copy is seen while the category screen closes.
    Engine::Destroy(&from->GetGameObject());
}

void SoundScreenIconOpenAnim::OnDestroy() {
    Engine::Tweens().Kill(Id());
}

}  // namespace Gigglewick
