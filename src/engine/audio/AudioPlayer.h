#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioSystem.h"

namespace Engine {

class AudioClip;

/// One voice: an OpenAL source playing one clip, with volume, pitch, loop and mute.
/// Made by AudioSystem::CreatePlayer and owned by the caller; destroying it stops the sound at
/// once. Main thread only.
///
/// Play() plays from the current position: from the start, from a position set while stopped,
/// or on from where Pause() left off; on a playing player it restarts. Stop() rewinds to 0.
/// Pitch is quantised by OpenAL Soft to steps of 1/4096 (1.1 plays as 4506/4096).
class AudioPlayer {
public:
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    /// Setting a clip (or none) stops the player and rewinds it.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }

    void Play();
    void Pause();
    /// Resumes a paused player; does nothing otherwise.
    void UnPause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const;

    /// 0..1.
    void SetVolume(float volume);
    float Volume() const { return _volume; }
    /// Playback rate and pitch together; 1 is normal, 0 holds the sound.
    void SetPitch(float pitch);
    float Pitch() const { return _pitch; }
    void SetLoop(bool loop);
    bool Loop() const { return _loop; }
    /// A muted player plays on silently; its volume is kept.
    void SetMute(bool mute);
    bool Mute() const { return _mute; }

    /// Playback position in seconds of the clip (not scaled by pitch).
    float Time() const;
    void SetTime(float seconds);
    /// Playback position in sample frames of the clip.
    int64_t TimeSamples() const;
    void SetTimeSamples(int64_t samples);

private:
    friend class AudioSystem;
    explicit AudioPlayer(AudioSystem* system);
    /// The system is going away: release the source and fall silent.
    void Detach();
    int SourceState() const;
    void ApplyGain();

    AudioSystem* _system;
    uint32_t _source = 0;
    std::shared_ptr<AudioClip> _clip;
    std::shared_ptr<AudioSystem::Buffer> _buffer;
    int64_t _pendingOffset = 0;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
};

}  // namespace Engine
