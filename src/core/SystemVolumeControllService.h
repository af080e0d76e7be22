#pragma once

#include <memory>

#include "core/INativeVolumeService.h"
#include "core/Service.h"

namespace Velvik::Core::Services {

/// Registered as itself. The device's media volume, 0..1, for the volume controls of the sound
/// screen. Init takes the native access when the platform has an audio manager; without one
/// (a desktop in system mode) the service keeps the value itself in `_currentVolume`, held to
/// 0..1 there, so the controls still move and stay put.
class SystemVolumeControllService : public Service {
    GW_COMPONENT(SystemVolumeControllService, Service)
public:
    SystemVolumeControllService();
    ~SystemVolumeControllService() override;

    void Init() override;
    float GetSystemVolume();
    void SetSystemVolume(float volume);

    bool HasNativeAccess() const { return _nativeService != nullptr; }

    void Reflect(Engine::FieldVisitor& v) override;

private:
    std::unique_ptr<NativeVolume::INativeVolumeService> _nativeService;
    float _currentVolume = 1.0f;
};

}  // namespace Velvik::Core::Services
