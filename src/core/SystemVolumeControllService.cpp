/*
 * Sends volume reads and writes to one of two places, chosen in Init: the native service when the
 * platform has an audio manager, otherwise a float kept in this object. Calls made before Init use
 * the float as well, which starts at 1.
 */
#include "core/SystemVolumeControllService.h"

#include <algorithm>
#include <cmath>

#include "core/AndroidNativeVolumeService.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "platform/Device.h"

namespace Velvik::Core::Services {

GW_REGISTER_COMPONENT(SystemVolumeControllService)

SystemVolumeControllService::SystemVolumeControllService() = default;
SystemVolumeControllService::~SystemVolumeControllService() = default;

void SystemVolumeControllService::Reflect(Engine::FieldVisitor& v) {
    Service::Reflect(v);
    v.Bind<SystemVolumeControllService>();
}

void SystemVolumeControllService::Init() {
    if (Platform::Services::AudioManager()) {
        _nativeService = std::make_unique<NativeVolume::AndroidNativeVolumeService>();
    }
}

float SystemVolumeControllService::GetSystemVolume() {
    return _nativeService ? _nativeService->GetSystemVolume() : _currentVolume;
}

void SystemVolumeControllService::SetSystemVolume(float volume) {
    if (_nativeService) {
        _nativeService->SetSystemVolume(volume);
        return;
    }
    // NaN compares false with both limits, so the clamp below would let it through and it would be
    // stored. Infinities are refused here too. A finite 1.05 passes and is stored as 1.
    if (!std::isfinite(volume)) {
        Engine::Log::Warning("System volume: ignored a value that is not a number", this);
        return;
    }
    // A stand-in for the device's steps: the volume buttons add 0.1 without a limit of their own.
    _currentVolume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace Velvik::Core::Services
