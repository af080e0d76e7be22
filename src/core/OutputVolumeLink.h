#pragma once

namespace Engine {
class AudioSystem;
class Runtime;
}  // namespace Engine

namespace Velvik::Core::Services::NativeVolume {

/// Joins the device's media volume to what the engine plays. On a phone the system mixer
/// applies the media volume after the app; a desktop has no such stage, and the engine has one
/// output gain, the master volume, which the app drives too (ads mute it while they show). The
/// link keeps both: the engine's master volume is the app's volume times the device gain.
///
/// App code that sets the master volume straight on the audio system still works: before every
/// mix (the render phase of each frame) a value the link did not write is taken as the app's
/// new volume and the device gain is put back on it. Only a direct write of exactly the value
/// the link wrote last goes unnoticed.
/// NOTE: Detach (or destroy the link) before the attached runtime goes.
class OutputVolumeLink {
public:
    explicit OutputVolumeLink(Engine::AudioSystem& audio);
    ~OutputVolumeLink();
    OutputVolumeLink(const OutputVolumeLink&) = delete;
    OutputVolumeLink& operator=(const OutputVolumeLink&) = delete;

    /// Checks the master volume before each mix of `runtime`'s frames; moves on a restart.
    void AttachTo(Engine::Runtime& runtime);
    void Detach();

    /// The device stage, 0..1 (the simulated audio manager's output-gain listener).
    void SetDeviceGain(float gain);
    float DeviceGain() const { return _deviceGain; }
    /// The app's own master volume, 0..1.
    void SetAppVolume(float volume);
    float AppVolume();

private:
    void Adopt();
    void Apply();

    Engine::AudioSystem& _audio;
    Engine::Runtime* _runtime = nullptr;
    int _hook = 0;
    float _appVolume = 1.0f;
    float _deviceGain = 1.0f;
    float _written = 1.0f;
};

}  // namespace Velvik::Core::Services::NativeVolume
