/*
 * Splits the engine's single master volume into an app part and a device part, and remembers the
 * last product written. A master volume that differs from that value must have come from outside,
 * and is adopted as the app part before the product is written again.
 */
#include "core/OutputVolumeLink.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace Velvik::Core::Services::NativeVolume {
namespace {
float Unit(float value) {
    // std::clamp would let NaN through, so non-finite input becomes full volume.
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
}
}  // namespace

OutputVolumeLink::OutputVolumeLink(Engine::AudioSystem& audio)
    : _audio(audio), _appVolume(audio.MasterVolume()), _written(audio.MasterVolume()) {}

OutputVolumeLink::~OutputVolumeLink() {
    Detach();
}

void OutputVolumeLink::AttachTo(Engine::Runtime& runtime) {
    Detach();
    _runtime = &runtime;
    // The render phase runs just before the audio phase mixes.
    _hook = runtime.AddHook(Engine::Runtime::Phase::Render, [this] {
        if (_audio.MasterVolume() != _written) {
            Adopt();
            Apply();
        }
    });
}

void OutputVolumeLink::Detach() {
    if (_runtime) {
        _runtime->RemoveHook(_hook);
        _runtime = nullptr;
    }
}

void OutputVolumeLink::SetDeviceGain(float gain) {
    // Picks up a direct write first; otherwise Apply would overwrite it with the old app volume.
    Adopt();
    _deviceGain = Unit(gain);
    Apply();
}

void OutputVolumeLink::SetAppVolume(float volume) {
    _appVolume = Unit(volume);
    Apply();
}

float OutputVolumeLink::AppVolume() {
    Adopt();
    return _appVolume;
}

void OutputVolumeLink::Adopt() {
    if (_audio.MasterVolume() != _written) {
        _appVolume = _audio.MasterVolume();
    }
}

void OutputVolumeLink::Apply() {
    _audio.SetMasterVolume(_appVolume * _deviceGain);
    // Read back rather than computed, so later comparisons use what the audio system really holds.
    // App volume 0.5 and device gain 0.4 ask for 0.2.
    _written = _audio.MasterVolume();
}

}  // namespace Velvik::Core::Services::NativeVolume
