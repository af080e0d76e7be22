/*
 * Reads and sets the music stream's volume as a fraction of its maximum index. Both directions
 * first go through deviceAudio, which refreshes the shared manager pointer and the stream id, and
 * then ask the manager for the current maximum. Setting converts the fraction with IndexFor.
 */
#include "core/AndroidNativeVolumeService.h"

#include <cmath>

#include "engine/core/Log.h"
#include "platform/AudioManager.h"
#include "platform/Device.h"

namespace Velvik::Core::Services::NativeVolume {

// Holds 0 until deviceAudio has run, so methods here fetch the manager before they use the id.
int AndroidNativeVolumeService::STREAMMUSIC = 0;
Platform::IAudioManager* AndroidNativeVolumeService::audioManager = nullptr;

Platform::IAudioManager* AndroidNativeVolumeService::deviceAudio() {
    Platform::IAudioManager* installed = Platform::Services::AudioManager();
    if (audioManager && audioManager == installed) {
        return audioManager;
    }
    STREAMMUSIC = Platform::IAudioManager::StreamMusic;
    // A null manager is stored too; the test above then fails on the next call and the platform is
    // asked again.
    audioManager = installed;
    if (audioManager) {
        Engine::Log::Info("[AndroidNativeVolumeService] Android Audio Manager successfully set up");
    } else {
        Engine::Log::Info("[AndroidNativeVolumeService] Could not read Audio Manager");
    }
    return audioManager;
}

float AndroidNativeVolumeService::GetSystemVolume() {
    Platform::IAudioManager* manager = deviceAudio();
    if (!manager) {
        return 0.0f;
    }
    const int max = manager->GetStreamMaxVolume(STREAMMUSIC);
    // Guards the division below: index 7 of 15 gives about 0.467, but a maximum of 0 has no
    // fraction.
    if (max <= 0) {
        Engine::Log::Error("[AndroidNativeVolumeService] the music stream has no volume steps");
        return 0.0f;
    }
    return static_cast<float>(manager->GetStreamVolume(STREAMMUSIC)) / static_cast<float>(max);
}

int AndroidNativeVolumeService::IndexFor(float volumeValue, int maxIndex) {
    // The product in float, as the device computes it: 7/15 + 0.1 gives 8, 7/15 - 0.1 gives 5.
    const float index = static_cast<float>(maxIndex) * volumeValue;
    // Far outside the range the platform clamps anyway; keep the conversion defined.
    const float limit = static_cast<float>(maxIndex) + 1.0f;
    return static_cast<int>(std::fmax(-limit, std::fmin(limit, index)));
}

void AndroidNativeVolumeService::SetSystemVolume(float volumeValue) {
    // std::fmin returns its other operand when one is NaN, so without this test IndexFor would
    // turn NaN into its upper limit, one step above the maximum.
    if (!std::isfinite(volumeValue)) {
        Engine::Log::Warning("[AndroidNativeVolumeService] ignored a volume that is not a number");
        return;
    }
    Platform::IAudioManager* manager = deviceAudio();
    if (!manager) {
        return;
    }
    const int max = manager->GetStreamMaxVolume(STREAMMUSIC);
    manager->SetStreamVolume(STREAMMUSIC, IndexFor(volumeValue, max), FLAGSHOWUI);
}

}  // namespace Velvik::Core::Services::NativeVolume
