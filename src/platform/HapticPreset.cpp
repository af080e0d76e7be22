/*
 * Turns a haptic preset into fixed text through one switch; the returned views point at string
 * literals, so they stay valid for the whole run and nobody frees them.
 */
#include "platform/HapticPreset.h"

namespace Platform {

std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
        case HapticPreset::None:
            return "None";
    }
    // Reached when an integer cast to the enum matches no case, such as 10 or -1; `None` (9) has
    // its own name above.
    return "Unknown";
}

}  // namespace Platform
