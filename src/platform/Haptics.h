#pragma once

#include "platform/HapticPreset.h"

namespace Platform {

/// The phone's vibration motor, driven by named presets. The simulated device records what it
/// was asked to play; a desktop has nothing to vibrate.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticPreset preset) = 0;
};

}  // namespace Platform
