/*
 * Turns pointer events into a scale tween plus optional haptics and sound. Start resolves the
 * services and the selectable and raises the ready flag only when a config exists; both pointer
 * handlers test that flag first, because choosing the options dereferences the config. Press and
 * release share one tween slot per component, so the latest event decides where the scale goes.
 */
#include "ui/ButtonInteractionFeedback.h"

#include "engine/core/FieldVisitor.h"

#include "core/DataService.h"
#include "core/ISoundService.h"
#include "core/ServiceLocator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Selectable.h"
#include "platform/Device.h"
#include "platform/Haptics.h"

namespace Velvik::Core::Services::UI {

GW_REGISTER_COMPONENT(ButtonInteractionFeedback)

void ButtonInteractionFeedback::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("config", config);
    v.Inject("_dataService", &ButtonInteractionFeedback::_dataService);
    v.Inject("_soundService", &ButtonInteractionFeedback::_soundService);
}

void ButtonInteractionFeedback::Start() {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    selectable = GetComponent<Engine::Selectable>();
    if (!config) {
        Engine::Log::Error("Button Interaction Feedback: config is null", &GetGameObject());
        return;
    }
    _ready = true;
}

// The scale tween holds a raw transform pointer, so it must not outlive this component.
void ButtonInteractionFeedback::OnDestroy() {
    Engine::Tweens().Kill(Id());
}

// Needs a non-null config. An object without a selectable counts as interactable.
const ButtonInteractionFeedbackConfig::ButtonInteractionFeedbackOptions&
ButtonInteractionFeedback::Options() const {
    const Engine::Selectable* button = selectable.Get();
    return !button || button->IsInteractable() ? config->Interactable() : config->NonInteractable();
}

// Kills the running tween first; otherwise a quick release would leave the press and release
// tweens both writing the scale. Setting this component as the target is what lets the kill by id
// find the tween.
void ButtonInteractionFeedback::ScaleTo(float scale, float duration, Engine::Ease ease) {
    Engine::Tweens().Kill(Id());
    Engine::Transform* t = &GetTransform();
    Engine::Tweens()
        .To([t] { return t->LocalScale(); }, [t](Engine::Vector3 s) { t->SetLocalScale(s); },
            Engine::Vector3{scale, scale, scale}, duration)
        .SetEase(ease)
        .SetTarget(this);
}

void ButtonInteractionFeedback::OnPointerDown(Engine::PointerEventData&) {
    if (!_ready) {
        return;
    }
    const auto& options = Options();
    ScaleTo(options.ScaleValue(), options.InAnimDuration(), options.InAnimEase());
    // Without the data service the user's settings are unknown, so vibration and sound both stay
    // off while the scale still animates.
    DataService* data = _dataService.Get();
    if (options.UseVibration() && data && data->Data().Settings.Vibration) {
        Platform::Services::Haptics().Play(options.VibrationPreset());
    }
    ISoundService* sounds = _soundService.Get();
    if (options.UseSound() && sounds && data && data->Data().Settings.SoundGlobal) {
        sounds->PlayRandomFromSoundPack(options.SoundType(), false);
    }
}

void ButtonInteractionFeedback::OnPointerUp(Engine::PointerEventData&) {
    if (!_ready) {
        return;
    }
    const auto& options = Options();
    // Rest is a uniform scale of 1, not a scale remembered from the press.
    ScaleTo(1, options.OutAnimDuration(), options.OutAnimEase());
}

}  // namespace Velvik::Core::Services::UI
