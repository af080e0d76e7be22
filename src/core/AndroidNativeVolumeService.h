#pragma once

#include "core/INativeVolumeService.h"

namespace Platform {
class IAudioManager;
}

namespace Velvik::Core::Services::NativeVolume {

/// The media volume through the platform's audio manager (the music stream). The volume is the
/// stream's index over its maximum; a set value becomes the index max × value, truncated toward
/// zero, shown on the system's volume panel. The manager is asked for on first use and kept,
/// shared by all instances; while there is none, each use asks again and the call is dropped.
class AndroidNativeVolumeService final : public INativeVolumeService {
public:
    /// The audio manager's music stream; read from the platform at first use.
    static int STREAMMUSIC;
    /// The audio manager's flag that shows the system volume panel.
    static constexpr int FLAGSHOWUI = 1;

    float GetSystemVolume() override;
    void SetSystemVolume(float volumeValue) override;

    /// The index a value sets on a stream of `maxIndex` steps (before the platform clamps it).
    static int IndexFor(float volumeValue, int maxIndex);

private:
    /// The kept manager, or null (logged) when the platform has none.
    static Platform::IAudioManager* deviceAudio();

    // NOTE: Checked against the platform's installed manager at every use, so a replaced one
    // (a test's, a restarted device's) is never called through a stale pointer.
    static Platform::IAudioManager* audioManager;
};

}  // namespace Velvik::Core::Services::NativeVolume
