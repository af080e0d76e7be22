/*
 * Instead of vibrating, adds each requested preset to _played and logs its name.
 */
#include "platform/sim/SimHaptics.h"

#include <string>

#include "engine/core/Log.h"

namespace Platform::Sim {

void SimHaptics::Play(HapticPreset preset) {
    _played.push_back(preset);
    Engine::Log::Info("Haptic preset: " + std::string(HapticPresetName(preset)));
}

}  // namespace Platform::Sim
