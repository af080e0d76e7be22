/*
 * Turns clips into OpenAL buffers, hands sources to players and produces the mixed sound. OpenAL
 * either plays straight to a device, or mixes on a loopback device from which Mix pulls blocks:
 * for a caller's frames, for a recordable device's stream, or paced by the wall clock when no
 * device opens. Mix also feeds the recorder, so only sound that passes through it can be recorded.
 * With loopback output the context is made late, by EnsureContext. Several systems can be alive
 * while OpenAL acts on the current context, so MakeCurrent comes before work on sources and
 * buffers.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/DeviceStream.h"
#include "engine/audio/OpenAlConfig.h"
#include "engine/audio/WavRecorder.h"
#include "engine/core/Log.h"

namespace Engine {

// Owns one OpenAL buffer, shared by the cache and the players using it. It is deleted when the
// last of them lets go, and the context it belongs to must be current at that moment.
struct AudioSystem::Buffer {
    ALuint id = 0;
    ~Buffer() {
        if (id) {
            alDeleteBuffers(1, &id);
        }
    }
};

namespace {

using WallClock = std::chrono::steady_clock;

// Live systems, newest last; tests make one inside another.
std::vector<AudioSystem*>& LiveSystems() {
    static std::vector<AudioSystem*> systems;
    return systems;
}

// Longest block a silent run mixes at once; after a longer stall it skips ahead instead.
constexpr int MaxCatchUpSeconds = 1;
// Counted in mixed blocks or plain updates, so at 60 calls a second a sweep comes every two
// seconds.
constexpr int SweepInterval = 120;
// Mix kept queued ahead on a recordable device: two frames at 60 fps with room to spare.
constexpr int StreamQueueMs = 40;

// Every clip is played as stereo: a mono clip through both channels at full level, as a 2D
// sound is expected to sound. (OpenAL pans a mono source at the listener to about 0.6 per side.)
std::vector<float> ToStereo(const AudioClip& clip) {
    const auto data = clip.Data();
    const int channels = clip.Channels();
    const auto frames = static_cast<size_t>(clip.Samples());
    std::vector<float> stereo(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // Samples are interleaved, so frame i starts at i * channels: with 6 channels, frame 2
        // takes its left from index 12 and its right from 13. Channels after the second are
        // dropped.
        const float left = data[i * channels];
        const float right = channels > 1 ? data[i * channels + 1] : left;
        stereo[2 * i] = left;
        stereo[2 * i + 1] = right;
    }
    return stereo;
}

}  // namespace

// The OpenAL objects behind one system. A device without a context is a valid state, a deferred
// loopback that mixes as silence; a context without a device does not occur.
struct AudioSystem::Impl {
    struct CachedBuffer {
        // Weak, so the cache does not keep a clip alive and a sweep can tell that it is gone.
        std::weak_ptr<AudioClip> clip;
        // The clip's version at upload; a different one now means that the samples have changed
        // since.
        uint64_t version = 0;
        std::shared_ptr<Buffer> buffer;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    bool floatBuffers = false;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    std::vector<float> mix;
    std::unordered_map<uint64_t, CachedBuffer> buffers;
    // Used only by a run without a device: the start time and, below, the sample frames mixed
    // since, from which Update works out how many are due.
    WallClock::time_point clockStart;
    int64_t clockRendered = 0;
    WavRecorder recorder;
    // Set for a recordable device: the mix above is streamed to it.
    DeviceStream stream;
    bool streaming = false;
    int sweepCountdown = SweepInterval;
    bool warnedVoices = false;
    bool warnedDisconnect = false;
    // A deferred loopback context and what it is made with (see OpenLoopback).
    bool contextDeferred = false;
    int deferredFrequency = 0;

    // With `defer`, the context (most of the 8 MB a loopback costs, for its 256 voices) is made
    // when the first clip or player needs it: a run that plays nothing mixes silence without it.
    bool OpenLoopback(int frequency, bool defer = false) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            Log::Error("Audio: OpenAL has no loopback device (ALC_SOFT_loopback); no sound");
            return false;
        }
        // Loopback functions belong to an extension, so they are looked up at run time; `render`
        // is kept for Mix.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        device = open ? open(nullptr) : nullptr;
        if (!device || !render) {
            Log::Error("Audio: the OpenAL loopback device could not be opened; no sound");
            return false;
        }
        loopback = true;
        if (defer) {
            auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
                alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
            // Asked now because a refused format would otherwise show only when the first clip or
            // player needs the context, long after the system had reported a working output.
            if (supported && !supported(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
                Log::Error("Audio: the loopback device refused " + std::to_string(frequency) +
                           " Hz stereo float output; no sound");
                alcCloseDevice(device);
                device = nullptr;
                return false;
            }
            contextDeferred = true;
            deferredFrequency = frequency;
            return true;
        }
        return CreateLoopbackContext(frequency);
    }

    bool CreateLoopbackContext(int frequency) {
        // Cleared before the attempt, so a failure is not tried again for each later clip or
        // player.
        contextDeferred = false;
        // Float output, no limiter: the mix comes out exactly as summed, and the WAV writer
        // does the clipping. HRTF off: every sound here is 2D. No effect sends: none is used,
        // and each voice would carry their state (0.8 MB for the context's 256 voices).
        const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS,
                                     0,
                                     ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     frequency,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     ALC_OUTPUT_LIMITER_SOFT,
                                     ALC_FALSE,
                                     0};
        if (!CreateContext(attributes)) {
            Log::Error("Audio: the loopback device refused " + std::to_string(frequency) +
                       " Hz stereo float output; no sound");
            return false;
        }
        return true;
    }

    bool OpenDevice(const std::string& name, int frequency) {
        device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
        if (!device) {
            return false;
        }
        const ALCint attributes[] = {
            ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 0, 0};
        // The list is read in pairs up to a single 0, so without a wanted rate the whole pair is
        // left out and OpenAL chooses; the constructor reads the result back.
        const ALCint noRate[] = {ALC_HRTF_SOFT, ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 0, 0};
        return CreateContext(frequency > 0 ? attributes : noRate);
    }

    bool CreateContext(const ALCint* attributes) {
        context = alcCreateContext(device, attributes);
        if (!context) {
            // Closing the device here leaves both pointers null after a failure, so Close finds
            // nothing to free twice.
            alcCloseDevice(device);
            device = nullptr;
            return false;
        }
        alcMakeContextCurrent(context);
        // With no distance model, loudness depends on the source and listener gains alone.
        alDistanceModel(AL_NONE);
        // Asked only now, as this query needs a current context.
        floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32");
        return true;
    }

    int DeviceFrequency() const {
        ALCint frequency = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
        return frequency;
    }

    // Frees things in the order OpenAL needs: buffers while their context is still current, then
    // the context, then the device. Players must be detached first, since their sources still hold
    // buffers.
    void Close() {
        buffers.clear();
        recorder.Close();
        stream.Close();
        if (context) {
            if (alcGetCurrentContext() == context) {
                alcMakeContextCurrent(nullptr);
            }
            alcDestroyContext(context);
            context = nullptr;
        }
        if (device) {
            alcCloseDevice(device);
            device = nullptr;
        }
    }
};

AudioSystem::AudioSystem(const AudioSettings& settings)
    : _output(settings.output), _impl(std::make_unique<Impl>()) {
    LiveSystems().push_back(this);
    PrepareOpenAlConfig(settings.periodSize, settings.periods, _output == AudioOutput::Loopback);
    const int frequency = settings.frequency > 0 ? settings.frequency : 48000;
    // A recordable device is opened as a stream that gets its sound from a loopback mix. The queue
    // is given in sample frames: 48000 Hz and 40 ms make 1920. If the stream cannot be opened, the
    // next branch tries to play on the device directly, which rules out recording.
    if (_output == AudioOutput::Device && settings.recordable &&
        _impl->stream.Open(settings.deviceName, settings.frequency, settings.periodSize,
                           std::max(settings.frequency, 8000) * StreamQueueMs / 1000)) {
        _frequency = _impl->stream.Frequency();
        // The loopback takes the stream's own rate, so the mix fits it without conversion.
        _hasDevice = _impl->OpenLoopback(_frequency);
        _impl->streaming = _hasDevice;
        Log::Info("Audio: playing on " + _impl->stream.DeviceName() + " at " +
                  std::to_string(_frequency) + " Hz, mixed for recording");
    } else if (_output == AudioOutput::Device) {
        if (_impl->OpenDevice(settings.deviceName, settings.frequency)) {
            _hasDevice = true;
            _frequency = _impl->DeviceFrequency();
            const char* name = alcGetString(_impl->device, ALC_DEVICE_SPECIFIER);
            Log::Info(std::string("Audio: playing on ") + (name ? name : "the default device") +
                      " at " + std::to_string(_frequency) + " Hz");
        } else {
            Log::Warning(
                "Audio: no sound device could be opened" +
                (settings.deviceName.empty() ? std::string() : " ('" + settings.deviceName + "')") +
                "; the app goes on without sound");
            // Mixing goes on with nobody listening, so that sounds still advance and end on time
            // and a recording still gets its samples. _hasDevice is not set, which is how Update
            // recognises this case.
            _impl->OpenLoopback(frequency);
            _frequency = frequency;
            _impl->clockStart = WallClock::now();
        }
    } else {
        _impl->OpenLoopback(frequency, true);
        // Judged by the device, as the deferred context does not exist yet.
        _hasDevice = _impl->device != nullptr;
        _frequency = frequency;
    }
}

AudioSystem::~AudioSystem() {
    // Leaves the list first, so Current() falls back to the newest system still alive.
    std::erase(LiveSystems(), this);
    MakeCurrent();
    // Players belong to their callers and may outlive the system. Detach frees their sources while
    // the context still exists and clears their pointer to this object, so their destructors do
    // not call back into it.
    for (AudioPlayer* player : _players) {
        player->Detach();
    }
    _players.clear();
    _impl->Close();
}

AudioSystem* AudioSystem::Current() {
    return LiveSystems().empty() ? nullptr : LiveSystems().back();
}

void AudioSystem::MakeCurrent() const {
    if (_impl->context && alcGetCurrentContext() != _impl->context) {
        alcMakeContextCurrent(_impl->context);
    }
}

std::unique_ptr<AudioPlayer> AudioSystem::CreatePlayer() {
    // Uses `new` because make_unique cannot reach the private constructor, which is open to this
    // class as a friend.
    return std::unique_ptr<AudioPlayer>(new AudioPlayer(this));
}

int AudioSystem::PlayingCount() const {
    return static_cast<int>(std::count_if(_players.begin(), _players.end(),
                                          [](const AudioPlayer* p) { return p->IsPlaying(); }));
}

void AudioSystem::SetMasterVolume(float volume) {
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_impl->context) {
        MakeCurrent();
        alListenerf(AL_GAIN, _masterVolume);
    }
}

std::span<const float> AudioSystem::RenderFrame(int sampleCount) {
    if (_output != AudioOutput::Loopback) {
        Log::Error("Audio: RenderFrame needs the loopback output");
        return {};
    }
    Mix(std::max(sampleCount, 0));
    // The span points into the shared mix buffer, so it holds only until the next Mix.
    return _impl->mix;
}

std::span<const float> AudioSystem::RenderForFrame(int64_t frameIndex, int fps) {
    return RenderFrame(SamplesForFrame(_frequency, frameIndex, fps));
}

std::span<const float> AudioSystem::RenderNextFrame(int fps) {
    return RenderForFrame(_renderedFrames++, fps);
}

// Takes the difference of two rounded-down positions, so fractions carry over and no drift builds
// up. At 44100 Hz and 24 fps a frame is 1837.5 samples: frame 0 gets 1837, frame 1 gets 3675 -
// 1837 = 1838, and 24 frames make exactly 44100.
int AudioSystem::SamplesForFrame(int frequency, int64_t frameIndex, int fps) {
    if (fps <= 0 || frameIndex < 0) {
        return 0;
    }
    const int64_t end = (frameIndex + 1) * frequency / fps;
    const int64_t start = frameIndex * frequency / fps;
    return static_cast<int>(end - start);
}

void AudioSystem::Update() {
    if (_impl->streaming) {
        // The callback mixes as many frames as the stream asks for and lends it the mix buffer,
        // which the next call overwrites.
        _impl->stream.Pump([this](int frames) {
            Mix(frames);
            return std::span<const float>(_impl->mix);
        });
    } else if (_output == AudioOutput::Device && !_hasDevice && _impl->context) {
        // Works from the total time since the start instead of adding up steps, so rounding does
        // not accumulate: half a second at 48000 Hz makes 24000 frames due.
        const auto elapsed = WallClock::now() - _impl->clockStart;
        const int64_t due = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() *
                            _frequency / 1000000;
        int64_t behind = due - _impl->clockRendered;
        // After a stall of 3 s at 48000 Hz, 144000 frames are missing, over the limit of 48000.
        // The count jumps to 4800 short of what is due and only those 4800 are mixed, which brings
        // it level again.
        if (behind > int64_t{MaxCatchUpSeconds} * _frequency) {
            _impl->clockRendered = due - _frequency / 10;
            behind = _frequency / 10;
        }
        if (behind > 0) {
            Mix(static_cast<int>(behind));
            _impl->clockRendered += behind;
        }
    } else if (--_impl->sweepCountdown <= 0) {
        // A directly played device never goes through Mix, so its sweeps are counted here; the
        // branches above leave that to Mix.
        SweepBuffers();
        // A card that goes away (a headset unplugged) stops every source; OpenAL Soft 1.19
        // cannot move to another device, so the run goes on silent and says so once.
        if (_output == AudioOutput::Device && !_impl->warnedDisconnect &&
            alcIsExtensionPresent(_impl->device, "ALC_EXT_disconnect")) {
            // Starts as true, so a query that writes nothing is not taken for a lost device.
            ALCint connected = ALC_TRUE;
            alcGetIntegerv(_impl->device, ALC_CONNECTED, 1, &connected);
            if (!connected) {
                Log::Warning(
                    "Audio: the sound device was disconnected; the app goes on without "
                    "sound");
                _impl->warnedDisconnect = true;
            }
        }
    }
}

bool AudioSystem::StartRecording(const std::filesystem::path& wavPath) {
    // OpenAL mixes a directly played device internally, so no samples would reach the recorder. A
    // loopback, a stream and a run without a device all go through Mix and can be recorded.
    if (_output == AudioOutput::Device && _hasDevice && !_impl->streaming) {
        Log::Error("Audio: cannot record " + wavPath.string() +
                   ": the sound device is played directly (open it as recordable)");
        return false;
    }
    return _impl->recorder.Open(wavPath, 2, _frequency);
}

void AudioSystem::StopRecording() {
    _impl->recorder.Close();
}

bool AudioSystem::IsRecording() const {
    return _impl->recorder.IsOpen();
}

void AudioSystem::Mix(int sampleCount) {
    // Filled with silence first, so without a context callers and the recorder still get the right
    // length. A frame is two floats: 800 frames make 1600 values.
    _impl->mix.assign(static_cast<size_t>(sampleCount) * 2, 0.0f);
    if (_impl->context && sampleCount > 0) {
        MakeCurrent();
        _impl->render(_impl->device, _impl->mix.data(), sampleCount);
    }
    _impl->recorder.Write(_impl->mix);
    if (--_impl->sweepCountdown <= 0) {
        SweepBuffers();
    }
}

void AudioSystem::SweepBuffers() {
    _impl->sweepCountdown = SweepInterval;
    // Erasing an entry may delete its OpenAL buffer, which needs this context to be current.
    MakeCurrent();
    std::erase_if(_impl->buffers, [](const auto& entry) { return entry.second.clip.expired(); });
}

// Makes a deferred context on first need and tells whether there is one to work with. A failure
// also closes the device, so _hasDevice is taken back and later calls return false without another
// attempt.
bool AudioSystem::EnsureContext() {
    if (!_impl->context && _impl->contextDeferred && _impl->device) {
        if (_impl->CreateLoopbackContext(_impl->deferredFrequency)) {
            // SetMasterVolume only stores the value while there is no context; it reaches the
            // listener here.
            alListenerf(AL_GAIN, _masterVolume);
        } else {
            _hasDevice = false;
        }
    }
    return _impl->context != nullptr;
}

// Gives the buffer for the clip's present samples, uploading them if the clip is new to the cache
// or its version has changed. It returns null for an empty clip, without a context or when the
// upload fails, and Play then leaves its source as it was.
std::shared_ptr<AudioSystem::Buffer> AudioSystem::BufferFor(
    const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->Samples() == 0 || !EnsureContext()) {
        return nullptr;
    }
    MakeCurrent();
    // Adds an empty entry for a clip not seen before, which is why the failure path below erases
    // it.
    auto& cached = _impl->buffers[clip->Id()];
    if (cached.buffer && cached.version == clip->Version()) {
        return cached.buffer;
    }
    // A buffer that a source holds cannot be refilled, so a changed clip gets a new one; the
    // old one goes when its last player lets go of it.
    auto buffer = std::make_shared<Buffer>();
    // Clears an error left by earlier calls, so the check after the upload sees only errors from
    // here on.
    alGetError();
    alGenBuffers(1, &buffer->id);
    // A stereo clip goes in as it is; others are made stereo first.
    std::vector<float> converted;
    if (clip->Channels() != 2) {
        converted = ToStereo(*clip);
    }
    const std::span<const float> stereo = clip->Channels() == 2 ? clip->Data() : converted;
    if (_impl->floatBuffers) {
        alBufferData(buffer->id, AL_FORMAT_STEREO_FLOAT32, stereo.data(),
                     static_cast<ALsizei>(stereo.size() * sizeof(float)), clip->Frequency());
    } else {
        std::vector<int16_t> pcm(stereo.size());
        std::transform(stereo.begin(), stereo.end(), pcm.begin(), [](float v) {
            // Clamped before the cast because 1.5 would scale to about 49150, beyond what int16_t
            // holds; it becomes 32767 instead.
            return static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        });
        alBufferData(buffer->id, AL_FORMAT_STEREO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->Frequency());
    }
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: clip '" + clip->Name() + "' could not be handed to OpenAL");
        // Players still holding an older buffer of this clip keep it alive through their own
        // reference.
        _impl->buffers.erase(clip->Id());
        return nullptr;
    }
    cached = {clip, clip->Version(), buffer};
    return buffer;
}

uint32_t AudioSystem::BufferId(const Buffer& buffer) {
    return buffer.id;
}

// Returns 0 when there is no context or no voice left; the player accepts that and stays silent.
uint32_t AudioSystem::CreateSource() {
    if (!EnsureContext()) {
        return 0;
    }
    MakeCurrent();
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!_impl->warnedVoices) {
            Log::Warning("Audio: out of OpenAL voices; further players stay silent");
            _impl->warnedVoices = true;
        }
        return 0;
    }
    // Position zero relative to the listener keeps the source at the listener, wherever that is.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    return source;
}

void AudioSystem::Register(AudioPlayer* player) {
    _players.push_back(player);
}

// Called by a player destroyed while the system lives. Detach does not call it, so the
// destructor's loop over _players is not disturbed.
void AudioSystem::Unregister(AudioPlayer* player) {
    std::erase(_players, player);
}

}  // namespace Engine
