#pragma once

#include <string_view>

namespace Platform {

/// The preset vibration patterns of a phone's haptics library, in that library's order (the
/// integers are what content authors write).
enum class HapticPreset {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

/// "LightImpact"; "Unknown" for a value outside the list.
std::string_view HapticPresetName(HapticPreset preset);

}  // namespace Platform
