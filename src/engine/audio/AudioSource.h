#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace Engine {

class AudioClip;
class AudioPlayer;

/// The audio player component: a thin wrapper of an AudioPlayer made from
/// AudioSystem::Current(). Authored fields: `clip` (an asset key, loaded when the component
/// awakes), `volume`, `pitch`, `loop`, `mute`, `playOnAwake` (plays when enabled and the clip
/// is there). Disabling the component or its object stops it; destroying it stops the sound
/// at once. Without an audio system it keeps its settings and stays silent.
class AudioSource : public Component {
    GW_COMPONENT(AudioSource, Component)
public:
    AudioSource();
    ~AudioSource() override;

    void Reflect(FieldVisitor& visitor) override;

    /// Setting a clip (or none) stops the source and rewinds it.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }

    /// Plays from the current position; restarts a playing source (see AudioPlayer).
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const;

    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    /// Playback position in seconds of the clip.
    float Time() const;
    void SetTime(float seconds);

    /// The voice underneath, or null without an audio system.
    AudioPlayer* Player() const { return _player.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EnsurePlayer();

    AssetKey _clipKey;
    bool _clipKeyLoaded = false;
    bool _playOnAwake = false;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    std::shared_ptr<AudioClip> _clip;
    std::unique_ptr<AudioPlayer> _player;
};

}  // namespace Engine
