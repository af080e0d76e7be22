#pragma once

#include <vector>

#include "platform/Haptics.h"

namespace Platform::Sim {

/// The simulated vibration motor: keeps every preset played, in order, and writes a log line
/// for each ("Haptic preset: Selection"), so tests read the list and scenarios the log.
class SimHaptics final : public IHaptics {
public:
    void Play(HapticPreset preset) override;

    const std::vector<HapticPreset>& Played() const { return _played; }
    void Clear() { _played.clear(); }

private:
    std::vector<HapticPreset> _played;
};

}  // namespace Platform::Sim
