/*
 * Maps the two option sets and their members to the string keys that content uses. The keys are
 * independent of the member names, so changing a string here stops existing content from matching.
 */
#include "ui/ButtonInteractionFeedbackConfig.h"

#include "engine/core/FieldVisitor.h"

namespace Velvik::Core::Services::UI {

void ButtonInteractionFeedbackConfig::ButtonInteractionFeedbackOptions::Reflect(
    Engine::FieldVisitor& v) {
    v.Field("scaleValue", scaleValue);
    v.Field("inAnimDuration", inAnimDuration);
    v.Field("outAnimDuration", outAnimDuration);
    // Both eases are wrapped in AuthoredEase, whose codec accepts a curve name or number.
    v.Field("inAnimEase", inAnimEase);
    v.Field("outAnimEase", outAnimEase);
    v.Field("useVibration", useVibration);
    v.Field("vibrationPreset", vibrationPreset);
    v.Field("useSound", useSound);
    v.Field("soundType", soundType);
}

void ButtonInteractionFeedbackConfig::Reflect(Engine::FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("nonInteractable", nonInteractable);
}

}  // namespace Velvik::Core::Services::UI
