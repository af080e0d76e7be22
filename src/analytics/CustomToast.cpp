/*
 * Plays a text message as one tween sequence on a canvas group's alpha, which Start sets to 0 so
 * that nothing shows before the first Show.
 */
#include "analytics/CustomToast.h"

#include "engine/core/FieldVisitor.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(CustomToast)

void CustomToast::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("canvasGroup", canvasGroup);
    v.Field("text", text);
    v.Field("showTime", showTime);
    v.Field("animaTime", animaTime);
}

void CustomToast::Start() {
    if (Engine::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(0);
    }
}

void CustomToast::Show(const std::string& message) {
    // The sequence below has this component as its target; ending it first keeps an old fade from
    // writing alpha against the new one.
    Engine::Tweens().Kill(Id());
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (Engine::TextLabel* label = text.Get()) {
        label->SetText(message);
    }
    if (!group) {
        return;
    }
    group->SetAlpha(0);
    auto get = [group] { return group->Alpha(); };
    auto set = [group](float a) { group->SetAlpha(a); };
    Engine::TweenManager& tweens = Engine::Tweens();
    // With the default times a message takes 0.2 + 0.8 + 0.2 = 1.2 seconds.
    tweens.NewSequence()
        .Append(tweens.To(get, set, 1.0f, animaTime).SetTarget(group))
        .AppendInterval(showTime)
        .Append(tweens.To(get, set, 0.0f, animaTime).SetTarget(group))
        .SetUnscaled()
        .SetTarget(this);
}

}  // namespace Gigglewick
