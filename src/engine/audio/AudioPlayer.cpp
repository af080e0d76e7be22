/*
 * Drives one OpenAL source and keeps the settings that must last while there is no source or
 * buffer to hold them. Play gets the clip's buffer from the system, attaches it if it differs from
 * the held one and starts the source; a position set while stopped waits in _pendingOffset until
 * then. OpenAL calls here need the system's context to be current, which some methods get through
 * SourceState or Stop. Without a source, or after Detach, settings are still kept but nothing
 * sounds.
 */
#include "engine/audio/AudioPlayer.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Engine {

AudioPlayer::AudioPlayer(AudioSystem* system) : _system(system) {
    _source = _system->CreateSource();
    // Registered even if the source is 0, so that a system destroyed first can still clear _system
    // here.
    _system->Register(this);
}

AudioPlayer::~AudioPlayer() {
    if (_system) {
        _system->Unregister(this);
        Detach();
    }
}

void AudioPlayer::Detach() {
    if (!_system) {
        return;
    }
    _system->MakeCurrent();
    if (_source) {
        alSourceStop(_source);
        // OpenAL refuses to delete a buffer that a source still holds, so the source lets go
        // before _buffer drops what may be the last reference.
        alSourcei(_source, AL_BUFFER, 0);
        alDeleteSources(1, &_source);
        _source = 0;
    }
    _buffer.reset();
    _system = nullptr;
}

int AudioPlayer::SourceState() const {
    if (!_system || !_source) {
        // Reading as stopped here keeps Pause, UnPause and TimeSamples from making OpenAL calls on
        // a missing source.
        return AL_STOPPED;
    }
    _system->MakeCurrent();
    ALint state = AL_INITIAL;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state;
}

void AudioPlayer::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    if (_system && _source) {
        alSourcei(_source, AL_BUFFER, 0);
    }
    _buffer.reset();
    _clip = std::move(clip);
}

void AudioPlayer::Play() {
    if (!_system || !_source || !_clip) {
        return;
    }
    _system->MakeCurrent();
    const int state = SourceState();
    auto buffer = _system->BufferFor(_clip);
    if (!buffer) {
        return;
    }
    if (buffer != _buffer) {
        // A recording clip changed since the last play: swap in its new buffer, which can only
        // be done on a stopped source.
        alSourceStop(_source);
        alSourcei(_source, AL_BUFFER, static_cast<ALint>(AudioSystem::BufferId(*buffer)));
        _buffer = std::move(buffer);
        alSourcei(_source, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
        alSourcef(_source, AL_PITCH, _pitch);
        ApplyGain();
    } else if (state == AL_PAUSED) {
        alSourcePlay(_source);
        // A paused source goes on from its own offset. SetTimeSamples writes a new position
        // straight to a paused source, so nothing is pending.
        return;
    }
    alSourcePlay(_source);
    // OpenAL applies an offset given to a stopped source with a fade-in over the first block;
    // given to a playing source it takes effect at once, and nothing is mixed in between.
    if (_pendingOffset > 0) {
        alSourcei(_source, AL_SAMPLE_OFFSET, static_cast<ALint>(_pendingOffset));
    }
    _pendingOffset = 0;
}

void AudioPlayer::Pause() {
    if (SourceState() == AL_PLAYING) {
        alSourcePause(_source);
    }
}

void AudioPlayer::UnPause() {
    if (SourceState() == AL_PAUSED) {
        alSourcePlay(_source);
    }
}

void AudioPlayer::Stop() {
    _pendingOffset = 0;
    if (_system && _source) {
        _system->MakeCurrent();
        alSourceStop(_source);
    }
}

bool AudioPlayer::IsPlaying() const {
    return SourceState() == AL_PLAYING;
}

bool AudioPlayer::IsPaused() const {
    return SourceState() == AL_PAUSED;
}

void AudioPlayer::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioPlayer::SetPitch(float pitch) {
    // NaN and infinity fall back to normal speed and negative values to 0: -2 gives 0.
    _pitch = std::isfinite(pitch) ? std::max(pitch, 0.0f) : 1.0f;
    if (_system && _source) {
        _system->MakeCurrent();
        alSourcef(_source, AL_PITCH, _pitch);
    }
}

void AudioPlayer::SetLoop(bool loop) {
    _loop = loop;
    if (_system && _source) {
        _system->MakeCurrent();
        alSourcei(_source, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
    }
}

void AudioPlayer::SetMute(bool mute) {
    _mute = mute;
    ApplyGain();
}

void AudioPlayer::ApplyGain() {
    if (_system && _source) {
        _system->MakeCurrent();
        alSourcef(_source, AL_GAIN, _mute ? 0.0f : _volume);
    }
}

float AudioPlayer::Time() const {
    if (!_clip) {
        return 0.0f;
    }
    // Divides in double because a float holds whole numbers exactly only up to 16777216, about 5.8
    // minutes of frames at 48000 Hz.
    return static_cast<float>(static_cast<double>(TimeSamples()) / _clip->Frequency());
}

void AudioPlayer::SetTime(float seconds) {
    if (_clip && std::isfinite(seconds)) {
        SetTimeSamples(std::llround(static_cast<double>(seconds) * _clip->Frequency()));
    }
}

int64_t AudioPlayer::TimeSamples() const {
    const int state = SourceState();
    if (state == AL_PLAYING || state == AL_PAUSED) {
        ALint offset = 0;
        alGetSourcei(_source, AL_SAMPLE_OFFSET, &offset);
        return offset;
    }
    // When stopped, this is where the next Play begins: 0 after a clip has run out, unless a
    // position was set since.
    return _pendingOffset;
}

void AudioPlayer::SetTimeSamples(int64_t samples) {
    if (!_clip || _clip->Samples() == 0) {
        return;
    }
    // The last position is one frame before the end: 50000 in a clip of 48000 frames becomes
    // 47999.
    const int64_t clamped = std::clamp<int64_t>(samples, 0, _clip->Samples() - 1);
    const int state = SourceState();
    if (state == AL_PLAYING || state == AL_PAUSED) {
        alSourcei(_source, AL_SAMPLE_OFFSET, static_cast<ALint>(clamped));
    } else {
        _pendingOffset = clamped;
    }
}

}  // namespace Engine
