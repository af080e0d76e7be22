#include "platform/Device.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "platform/Haptics.h"

namespace Platform {
namespace {
IDevice* g_device = nullptr;
IHaptics* g_haptics = nullptr;
IAudioManager* g_audioManager = nullptr;

// A desktop run without a simulated device has no motor; vibration is optional feedback.
class NoHaptics final : public IHaptics {
public:
    void Play(HapticPreset) override {}
};
}  // namespace

IDevice& Services::Device() {
    if (!g_device) {
        Engine::Log::Error("No platform device installed");
        std::abort();
    }
    return *g_device;
}

bool Services::HasDevice() {
    return g_device != nullptr;
}
void Services::SetDevice(IDevice* device) {
    g_device = device;
}

IHaptics& Services::Haptics() {
    static NoHaptics none;
    return g_haptics ? *g_haptics : none;
}

bool Services::HasHaptics() {
    return g_haptics != nullptr;
}

void Services::SetHaptics(IHaptics* haptics) {
    g_haptics = haptics;
}

IAudioManager* Services::AudioManager() {
    return g_audioManager;
}

void Services::SetAudioManager(IAudioManager* audioManager) {
    g_audioManager = audioManager;
}

}  // namespace Platform
