/*
 * Plays stereo float blocks made by a callback through one OpenAL source, moving buffers between a
 * queued list and a free list. Pump does nothing until Open has succeeded; it then takes played
 * buffers off the source, renders chunks until the queue is full, and restarts the source if it is
 * not playing. The OpenAL calls on the source and buffers run inside a ContextScope, so the
 * caller's own context is back in place whenever the callback renders. Close releases everything
 * and also runs from the destructor.
 */
#include "engine/audio/DeviceStream.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

namespace Engine {
namespace {

ALCdevice* Device(void* device) {
    return static_cast<ALCdevice*>(device);
}
ALCcontext* Context(void* context) {
    return static_cast<ALCcontext*>(context);
}

// Makes one context current for a scope and puts the previous one back.
class ContextScope {
public:
    explicit ContextScope(ALCcontext* context) : _previous(alcGetCurrentContext()) {
        alcMakeContextCurrent(context);
    }
    ~ContextScope() { alcMakeContextCurrent(_previous); }

private:
    ALCcontext* _previous;
};

}  // namespace

DeviceStream::~DeviceStream() {
    Close();
}

bool DeviceStream::Open(const std::string& name, int frequency, int chunkFrames, int queueFrames) {
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device) {
        return false;
    }
    // A rate of 0 or less uses the second list, which leaves the choice of rate to the device.
    const ALCint withRate[] = {ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE, 0};
    const ALCint noRate[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
    ALCcontext* context = alcCreateContext(device, frequency > 0 ? withRate : noRate);
    if (!context) {
        alcCloseDevice(device);
        return false;
    }
    _device = device;
    _context = context;
    // The requested rate is only a hint, so the real one is read back; every buffer is later
    // labelled with it.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &_frequency);
    const char* specifier = alcGetString(device, ALC_DEVICE_SPECIFIER);
    _name = specifier ? specifier : "";
    _chunk = std::max(chunkFrames, 64);
    // Rounds up to whole chunks, with at least two so that one can play while another waits: 1000
    // frames in chunks of 256 give (1000 + 255) / 256 = 4.
    _queueChunks = std::max(2, (queueFrames + _chunk - 1) / _chunk);

    const ContextScope scope(context);
    _float = alIsExtensionPresent("AL_EXT_FLOAT32");
    alGenSources(1, &_source);
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    return true;
}

void DeviceStream::Pump(const Render& render) {
    if (!_context) {
        return;
    }
    ALCcontext* context = Context(_context);
    {
        const ContextScope scope(context);
        ALint processed = 0;
        alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
        // OpenAL hands buffers back in the order they were queued, so the front of _queued is the
        // one that comes off the source.
        while (processed-- > 0 && !_queued.empty()) {
            ALuint buffer = _queued.front();
            alSourceUnqueueBuffers(_source, 1, &buffer);
            _queued.pop_front();
            _free.push_back(buffer);
        }
    }
    while (static_cast<int>(_queued.size()) < _queueChunks) {
        // The mix runs in its own context; only the queueing happens in ours.
        const std::span<const float> mix = render(_chunk);
        const ContextScope scope(context);
        ALuint buffer = 0;
        if (_free.empty()) {
            alGenBuffers(1, &buffer);
        } else {
            buffer = _free.back();
            _free.pop_back();
        }
        if (_float) {
            alBufferData(buffer, AL_FORMAT_STEREO_FLOAT32, mix.data(),
                         static_cast<ALsizei>(mix.size_bytes()), _frequency);
        } else {
            _pcm.resize(mix.size());
            // Clamping keeps loud mixes inside the 16-bit range: 1.5 becomes 32767 and -1.0
            // becomes -32767.
            std::transform(mix.begin(), mix.end(), _pcm.begin(), [](float v) {
                return static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
            });
            alBufferData(buffer, AL_FORMAT_STEREO16, _pcm.data(),
                         static_cast<ALsizei>(_pcm.size() * sizeof(int16_t)), _frequency);
        }
        alSourceQueueBuffers(_source, 1, &buffer);
        _queued.push_back(buffer);
    }
    const ContextScope scope(context);
    ALint state = AL_STOPPED;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    // Stopped at the start, or after the queue ran dry when the app stalled.
    if (state != AL_PLAYING) {
        alSourcePlay(_source);
    }
}

void DeviceStream::Close() {
    if (!_context) {
        return;
    }
    {
        const ContextScope scope(Context(_context));
        alSourceStop(_source);
        // Detaches the queue from the source, as OpenAL refuses to delete a buffer that is still
        // attached.
        alSourcei(_source, AL_BUFFER, 0);
        alDeleteSources(1, &_source);
        for (ALuint buffer : _queued) {
            alDeleteBuffers(1, &buffer);
        }
        for (ALuint buffer : _free) {
            alDeleteBuffers(1, &buffer);
        }
        _queued.clear();
        _free.clear();
    }
    // The scope above has ended, so the previous context is current again before this one is
    // destroyed. The device can close only after its context is gone.
    alcDestroyContext(Context(_context));
    alcCloseDevice(Device(_device));
    _context = nullptr;
    _device = nullptr;
}

}  // namespace Engine
