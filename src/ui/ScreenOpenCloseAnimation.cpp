/*
 * Plays the authored open and close tweens of a screen or popup when that object raises Opened or
 * Closed. Awake makes the subscriptions, and each play method first kills the tweens tagged with
 * this component, then starts one tween for each used channel. All tweens carry this component as
 * their target, which is what lets a later play or OnDestroy stop them together. GetDelay tells
 * the closing object how long to stay alive for the close tweens.
 */
#include "ui/ScreenOpenCloseAnimation.h"

#include "engine/core/FieldVisitor.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIPopup.h"
#include "ui/UIScreen.h"

namespace Velvik::Core::Services::UI {

GW_REGISTER_COMPONENT(ScreenOpenCloseAnimation)

using Engine::Quaternion;
using Engine::Tweens;
using Engine::Vector2;
using Engine::Vector3;

void ScreenOpenCloseAnimation::AnimationValues::Reflect(Engine::FieldVisitor& v) {
    v.Field("use", use);
    v.Field("duration", duration);
    v.Field("ease", ease);
}

// The shared timing fields come from the base call; without it the channel would keep its
// defaults, with use false, and would not play.
void ScreenOpenCloseAnimation::VectorValueAnimation::Reflect(Engine::FieldVisitor& v) {
    AnimationValues::Reflect(v);
    v.Field("value", value);
}

void ScreenOpenCloseAnimation::FloatValueAnimation::Reflect(Engine::FieldVisitor& v) {
    AnimationValues::Reflect(v);
    v.Field("value", value);
}

void ScreenOpenCloseAnimation::AnimationValuesList::Reflect(Engine::FieldVisitor& v) {
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("rotation", rotation);
    v.Field("scale", scale);
    v.Field("alpha", alpha);
}

void ScreenOpenCloseAnimation::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_openAnimation", _openAnimation);
    v.Field("_closeAnimation", _closeAnimation);
}

// Both lookups run independently, so with a screen and a popup above it the component answers to
// the events of either.
void ScreenOpenCloseAnimation::Awake() {
    // Made with the copy, before the processor opens it, so the first Opened is heard.
    Engine::GameObject& self = GetGameObject();
    if (auto* screen = self.GetComponentInParent<UIScreen>(true)) {
        screen->Opened.Add(this, [this] { PlayOpenAnimation(); });
        screen->Closed.Add(this, [this] { PlayCloseAnimation(); });
    }
    if (auto* popup = self.GetComponentInParent<UIPopup>(true)) {
        popup->Opened.Add(this, [this] { PlayOpenAnimation(); });
        popup->Closed.Add(this, [this] { PlayCloseAnimation(); });
    }
}

void ScreenOpenCloseAnimation::OnDestroy() {
    // The tween callbacks capture raw pointers to the transform, rectangle and group, so a tween
    // left running past this point would write to destroyed objects.
    Tweens().Kill(Id());
}

// Finds the object's CanvasGroup or adds one at the first request, so an object whose alpha
// channels are unused gets none from here. The handle caches the result for later calls.
Engine::CanvasGroup* ScreenOpenCloseAnimation::Group() {
    if (!_canvasGroup) {
        auto* group = GetComponent<Engine::CanvasGroup>();
        _canvasGroup = group ? group : GetGameObject().AddComponent<Engine::CanvasGroup>();
    }
    return _canvasGroup.Get();
}

// Null when the object's transform is not a RectTransform; the position channel is then skipped
// even if it is marked as used.
Engine::RectTransform* ScreenOpenCloseAnimation::Rect() {
    if (!_rect) {
        _rect = dynamic_cast<Engine::RectTransform*>(&GetTransform());
    }
    return _rect.Get();
}

namespace {
// Brings an angle into one turn from 0 upward. The remainder of fmod keeps the sign of its input,
// hence the correction: 450 gives 90, while -90 stays -90 after fmod and becomes 270.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}
}  // namespace

void ScreenOpenCloseAnimation::PlayOpenAnimation() {
    // Tweens still running from an earlier play would write to the same properties as the new
    // ones.
    Tweens().Kill(Id());
    const AnimationValuesList& a = _openAnimation;
    // The tweens die with this component, and the rectangle and group live on its object.
    Engine::Transform* transform = &GetTransform();
    if (a.anchoredPosition.use) {
        if (Engine::RectTransform* rect = Rect()) {
            // Read before the jump on the next line. Taken afterwards, the end would equal the
            // start value and nothing would move; the other channels keep the same order.
            const Vector2 end = rect->AnchoredPosition();
            rect->SetAnchoredPosition({a.anchoredPosition.value.x, a.anchoredPosition.value.y});
            Tweens()
                .To([rect] { return rect->AnchoredPosition(); },
                    [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, end,
                    a.anchoredPosition.duration)
                .SetEase(a.anchoredPosition.ease.value)
                .SetTarget(this);
        }
    }
    // The end angles are turned into a quaternion and the tween runs between orientations, not on
    // the three angles separately.
    if (a.rotation.use) {
        const Vector3 current = transform->LocalEulerAngles();
        const Vector3 end{Wrap360(current.x), Wrap360(current.y), Wrap360(current.z)};
        transform->SetLocalEulerAngles(a.rotation.value);
        Tweens()
            .To([transform] { return transform->LocalRotation(); },
                [transform](Quaternion q) { transform->SetLocalRotation(q); },
                Quaternion::Euler(end), a.rotation.duration)
            .SetEase(a.rotation.ease.value)
            .SetTarget(this);
    }
    if (a.scale.use) {
        const Vector3 end = transform->LocalScale();
        transform->SetLocalScale(a.scale.value);
        Tweens()
            .To([transform] { return transform->LocalScale(); },
                [transform](Vector3 s) { transform->SetLocalScale(s); }, end, a.scale.duration)
            .SetEase(a.scale.ease.value)
            .SetTarget(this);
    }
    // With an authored opacity of 1 and a value of 0, the group drops to 0 at once and fades back
    // up to 1.
    if (a.alpha.use) {
        Engine::CanvasGroup* group = Group();
        const float end = group->Alpha();
        group->SetAlpha(a.alpha.value);
        Tweens()
            .To([group] { return group->Alpha(); }, [group](float v) { group->SetAlpha(v); }, end,
                a.alpha.duration)
            .SetEase(a.alpha.ease.value)
            .SetTarget(this);
    }
}

// Unlike opening, nothing jumps here: the values are the ends and the current state is the start.
// A close that comes halfway through the opening, say at opacity 0.4 with a close value of 0,
// fades from 0.4 to 0.
void ScreenOpenCloseAnimation::PlayCloseAnimation() {
    // Stops the opening tweens first, since they would keep pulling the channels back to the
    // layout.
    Tweens().Kill(Id());
    const AnimationValuesList& a = _closeAnimation;
    Engine::Transform* transform = &GetTransform();
    if (a.anchoredPosition.use) {
        // Resolved again through Rect, so a missing rectangle skips this channel and leaves the
        // others playing.
        if (Engine::RectTransform* rect = Rect()) {
            Tweens()
                .To([rect] { return rect->AnchoredPosition(); },
                    [rect](Vector2 p) { rect->SetAnchoredPosition(p); },
                    Vector2{a.anchoredPosition.value.x, a.anchoredPosition.value.y},
                    a.anchoredPosition.duration)
                .SetEase(a.anchoredPosition.ease.value)
                .SetTarget(this);
        }
    }
    if (a.rotation.use) {
        Tweens()
            .To([transform] { return transform->LocalRotation(); },
                [transform](Quaternion q) { transform->SetLocalRotation(q); },
                Quaternion::Euler(a.rotation.value), a.rotation.duration)
            .SetEase(a.rotation.ease.value)
            .SetTarget(this);
    }
    if (a.scale.use) {
        Tweens()
            .To([transform] { return transform->LocalScale(); },
                [transform](Vector3 s) { transform->SetLocalScale(s); }, a.scale.value,
                a.scale.duration)
            .SetEase(a.scale.ease.value)
            .SetTarget(this);
    }
    if (a.alpha.use) {
        Engine::CanvasGroup* group = Group();
        Tweens()
            .To([group] { return group->Alpha(); }, [group](float v) { group->SetAlpha(v); },
                a.alpha.value, a.alpha.duration)
            .SetEase(a.alpha.ease.value)
            .SetTarget(this);
    }
}

float ScreenOpenCloseAnimation::GetDelay() {
    // Unused channels count too: authors lengthen the stay with a duration alone.
    const AnimationValuesList& c = _closeAnimation;
    // A used alpha of 0.2 s beside an unused scale of 0.5 s gives 0.5. With no durations authored
    // the result is 0, so this part asks for no extra time.
    return std::max(
        {c.anchoredPosition.duration, c.rotation.duration, c.scale.duration, c.alpha.duration});
}

}  // namespace Velvik::Core::Services::UI
