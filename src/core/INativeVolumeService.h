#pragma once

namespace Velvik::Core::Services::NativeVolume {

/// The phone's media volume as a value between 0 and 1.
class INativeVolumeService {
public:
    virtual ~INativeVolumeService() = default;
    virtual float GetSystemVolume() = 0;
    /// The device maps the value onto its volume steps; values outside 0..1 end at a limit.
    virtual void SetSystemVolume(float volumeValue) = 0;
};

}  // namespace Velvik::Core::Services::NativeVolume
