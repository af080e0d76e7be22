/*
 * Keeps the sound settings itself and passes them on to a player made when first needed, so they
 * hold even while there is no audio system. Awake asks for the clip, whose callback stores it and
 * may play it. Both OnEnable and that callback test _playOnAwake: the first plays a clip that is
 * already there, the second one that arrives while the component is enabled. OnDestroy drops the
 * player and clip, then gives the asset key back.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Runtime.h"

namespace Engine {

GW_REGISTER_COMPONENT(AudioSource)

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() = default;

void AudioSource::Reflect(FieldVisitor& visitor) {
    Component::Reflect(visitor);
    visitor.Field("clip", _clipKey);
    visitor.Field("volume", _volume);
    visitor.Field("pitch", _pitch);
    visitor.Field("loop", _loop);
    visitor.Field("mute", _mute);
    visitor.Field("playOnAwake", _playOnAwake);
}

// Makes the player once and copies the kept settings into it. Without a current system _player
// stays null, and the next SetClip or Play tries again.
void AudioSource::EnsurePlayer() {
    if (_player) {
        return;
    }
    AudioSystem* system = AudioSystem::Current();
    if (!system) {
        return;
    }
    _player = system->CreatePlayer();
    _player->SetVolume(_volume);
    _player->SetPitch(_pitch);
    // Read back because the player corrects unusable values: -1 becomes 0.
    _pitch = _player->Pitch();
    _player->SetLoop(_loop);
    _player->SetMute(_mute);
    _player->SetClip(_clip);
}

void AudioSource::Awake() {
    EnsurePlayer();
    if (_clipKey.Empty() || !Runtime::Exists()) {
        return;
    }
    // Set when the load is asked for, not when it ends, so a source destroyed in between still
    // releases its key.
    _clipKeyLoaded = true;
    // The callback holds a handle instead of `this`, as the component may be gone by the time the
    // clip arrives.
    Handle<AudioSource> self(this);
    Runtime::Current().Assets().Load<AudioClip>(
        _clipKey.key, [self](std::shared_ptr<AudioClip> clip) {
            // A source destroyed while its clip loaded has already given the key back.
            if (!self || !clip) {
                return;
            }
            self->SetClip(std::move(clip));
            // A source disabled during the load stays quiet here; OnEnable plays the clip later.
            if (self->_playOnAwake && self->IsActiveAndEnabled()) {
                self->Play();
            }
        });
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    _player.reset();
    _clip.reset();
    // Releases only a key that Awake asked for; clearing the flag keeps a repeated call from
    // releasing it twice.
    if (_clipKeyLoaded && Runtime::Exists()) {
        Runtime::Current().Assets().Release(_clipKey.key);
        _clipKeyLoaded = false;
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Stored before EnsurePlayer, so a player made there starts with the new clip, and without a
    // system the clip waits here.
    _clip = std::move(clip);
    EnsurePlayer();
    if (_player) {
        _player->SetClip(_clip);
    }
}

void AudioSource::Play() {
    EnsurePlayer();
    if (_player) {
        _player->Play();
    }
}

void AudioSource::Pause() {
    if (_player) {
        _player->Pause();
    }
}

void AudioSource::UnPause() {
    if (_player) {
        _player->UnPause();
    }
}

void AudioSource::Stop() {
    if (_player) {
        _player->Stop();
    }
}

bool AudioSource::IsPlaying() const {
    return _player && _player->IsPlaying();
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_player) {
        _player->SetVolume(_volume);
    }
}

void AudioSource::SetPitch(float pitch) {
    if (_player) {
        _player->SetPitch(pitch);
        _pitch = _player->Pitch();
    } else {
        // Kept as given until EnsurePlayer makes a player and reads the corrected value back.
        _pitch = pitch;
    }
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_player) {
        _player->SetLoop(loop);
    }
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (_player) {
        _player->SetMute(mute);
    }
}

float AudioSource::Time() const {
    return _player ? _player->Time() : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (_player) {
        _player->SetTime(seconds);
    }
}

}  // namespace Engine
