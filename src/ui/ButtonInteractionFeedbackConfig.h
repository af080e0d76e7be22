#pragma once

#include "core/SoundType.h"
#include "engine/core/ConfigAsset.h"
#include "platform/HapticPreset.h"
#include "ui/AuthoredEase.h"

namespace Velvik::Core::Services::UI {

/// How a button answers a press: shrink and spring back, a vibration, a click sound. One set
/// for interactable buttons, one for buttons that are switched off.
class ButtonInteractionFeedbackConfig : public Engine::ConfigAsset {
public:
    class ButtonInteractionFeedbackOptions {
    public:
        float ScaleValue() const { return scaleValue; }
        float InAnimDuration() const { return inAnimDuration; }
        float OutAnimDuration() const { return outAnimDuration; }
        Engine::Ease InAnimEase() const { return inAnimEase.value; }
        Engine::Ease OutAnimEase() const { return outAnimEase.value; }
        bool UseVibration() const { return useVibration; }
        Platform::HapticPreset VibrationPreset() const { return vibrationPreset; }
        bool UseSound() const { return useSound; }
        /// The pack of the press sound (none: 0).
        ProjectConstants::SoundType SoundType() const { return soundType; }

        void Reflect(Engine::FieldVisitor& v);

    private:
        /// Uniform scale while pressed.
        float scaleValue = 0.8f;
        /// Seconds.
        float inAnimDuration = 0.1f;
        float outAnimDuration = 0.25f;
        AuthoredEase inAnimEase{Engine::Ease::Linear};
        AuthoredEase outAnimEase{Engine::Ease::OutBack};
        bool useVibration = false;
        Platform::HapticPreset vibrationPreset = Platform::HapticPreset::Selection;
        bool useSound = false;
        ProjectConstants::SoundType soundType = static_cast<ProjectConstants::SoundType>(0);
    };

    const ButtonInteractionFeedbackOptions& Interactable() const { return interactable; }
    const ButtonInteractionFeedbackOptions& NonInteractable() const { return nonInteractable; }

    void Reflect(Engine::FieldVisitor& v) override;

private:
    ButtonInteractionFeedbackOptions interactable;
    ButtonInteractionFeedbackOptions nonInteractable;
};

}  // namespace Velvik::Core::Services::UI
