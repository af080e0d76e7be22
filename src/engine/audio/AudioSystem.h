#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;
class AudioPlayer;

/// Where the mix goes. `Device` is the window build: the system's default (or a named) output,
/// played by OpenAL's own thread. `Loopback` is the headless build: nothing is heard, and the
/// caller renders exactly the samples each frame needs, so output is deterministic.
enum class AudioOutput { Device, Loopback };

struct AudioSettings {
    AudioOutput output = AudioOutput::Device;
    /// Output rate in Hz. Loopback renders at it; a device takes it as a wish (0: its own).
    int frequency = 48000;
    /// Device only: frames per mixing update and updates in flight. 256 x 3 at 48 kHz keeps
    /// the time from Play() to sound near 16 ms instead of OpenAL Soft's default 64 ms.
    int periodSize = 256;
    int periods = 3;
    /// Device only: empty for the default device.
    std::string deviceName;
    /// Device only: mix through the loopback device and stream that mix to the device, so that
    /// StartRecording works in a window too. Costs about 40 ms more latency; off by default.
    bool recordable = false;

    /// Headless output at `frequency` Hz.
    static AudioSettings Loopback(int frequency = 48000) {
        AudioSettings settings;
        settings.output = AudioOutput::Loopback;
        settings.frequency = frequency;
        return settings;
    }
};

/// The engine's audio output over OpenAL Soft: one device, one context, the players made from
/// it, and the master volume (the listener gain). Main thread only.
///
/// When the device cannot be opened the system goes on silently: it logs one warning and mixes
/// into a loopback device clocked by real time, so players still start, advance and end.
/// NOTE: Players may outlive the system; they then fall silent and ignore calls.
class AudioSystem {
public:
    explicit AudioSystem(const AudioSettings& settings = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The system made last and still alive (the one components play through), or null.
    static AudioSystem* Current();

    AudioOutput Output() const { return _output; }
    /// False when no device could be opened and the run is silent.
    bool HasDevice() const { return _hasDevice; }
    /// The mixing rate in Hz; output channels are always 2 (interleaved left, right).
    int Frequency() const { return _frequency; }

    /// A new stopped player without a clip. The caller owns it; destroying it stops it at once.
    std::unique_ptr<AudioPlayer> CreatePlayer();
    /// Number of players now playing (paused ones are not).
    int PlayingCount() const;

    /// Master volume of all output, 0..1 (the listener gain).
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }

    /// Loopback: mixes `sampleCount` frames now and returns them (valid until the next render).
    /// A player started before this call is heard from the block's first frame.
    std::span<const float> RenderFrame(int sampleCount);
    /// Loopback: renders the samples of one frame of a virtual clock at `fps`.
    std::span<const float> RenderForFrame(int64_t frameIndex, int fps);
    /// Frames of frame `frameIndex` at `fps`: integer steps that add up exactly, so 48000 Hz at
    /// 60 fps is always 800 and 44100 Hz at 60 fps alternates 735s without drift.
    static int SamplesForFrame(int frequency, int64_t frameIndex, int fps);
    /// Loopback: renders the next frame of a virtual clock at `fps`, counting frames itself
    /// from 0 (RenderedFrames()), which is what the runtime's audio phase calls.
    std::span<const float> RenderNextFrame(int fps);
    int64_t RenderedFrames() const { return _renderedFrames; }

    /// Device output, once per frame: drops finished work, tops up a recordable device's
    /// stream, and in a silent run advances the mix by the real time passed.
    void Update();

    /// Writes everything mixed from now on to a 16-bit PCM WAV: loopback output, a silent
    /// device run, or a `recordable` device. A device played directly cannot be tapped: that
    /// logs an error and returns false.
    bool StartRecording(const std::filesystem::path& wavPath);
    void StopRecording();
    bool IsRecording() const;

private:
    friend class AudioPlayer;
    struct Buffer;
    struct Impl;

    void MakeCurrent() const;
    /// The OpenAL buffer that plays `clip` as it is now (uploaded again after a change).
    /// Makes a deferred loopback context; false when there is none.
    bool EnsureContext();
    std::shared_ptr<Buffer> BufferFor(const std::shared_ptr<AudioClip>& clip);
    static uint32_t BufferId(const Buffer& buffer);
    uint32_t CreateSource();
    void Register(AudioPlayer* player);
    void Unregister(AudioPlayer* player);
    void Mix(int sampleCount);
    void SweepBuffers();

    AudioOutput _output;
    bool _hasDevice = false;
    int _frequency = 48000;
    float _masterVolume = 1.0f;
    int64_t _renderedFrames = 0;
    std::unique_ptr<Impl> _impl;
    std::vector<AudioPlayer*> _players;
};

}  // namespace Engine
