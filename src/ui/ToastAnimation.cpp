/*
 * Fades a toast's canvas group in and out on the toast's Opened and Closed events. Awake secures
 * the group and subscribes to the toast found on this object or above it; without a toast no fade
 * starts.
 */
#include "ui/ToastAnimation.h"

#include "engine/core/FieldVisitor.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UIToast.h"

namespace Velvik::Core::Services::UI {

GW_REGISTER_COMPONENT(ToastAnimation)

void ToastAnimation::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("animationDuration", animationDuration);
}

void ToastAnimation::Awake() {
    auto* group = GetComponent<Engine::CanvasGroup>();
    _canvasGroup = group ? group : GetGameObject().AddComponent<Engine::CanvasGroup>();
    _toast = GetGameObject().GetComponentInParent<UIToast>(true);
    if (UIToast* toast = _toast.Get()) {
        toast->Opened.Add(this, [this] { OnOpened(); });
        toast->Closed.Add(this, [this] { OnClosed(); });
    }
}

void ToastAnimation::OnOpened() {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        // Made transparent at once, so the toast is not seen during the frames FadeIn waits.
        group->SetAlpha(0);
        StartCoroutine(FadeIn());
    }
}

Engine::Task ToastAnimation::FadeIn() {
    for (int i = 0; i < 3; ++i) {
        co_await Engine::NextFrame();
    }
    // The group may have been destroyed during the wait, so the handle is asked again before a raw
    // pointer goes into the tween.
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        Engine::Tweens()
            .To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f,
                animationDuration)
            .SetTarget(group);
    }
}

// Fades from the current opacity over animationDuration, the same time GetDelay reports, so the
// toast is asked to stay for the length of the fade.
void ToastAnimation::OnClosed() {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        Engine::Tweens()
            .To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f,
                animationDuration)
            .SetTarget(group);
    }
}

}  // namespace Velvik::Core::Services::UI
