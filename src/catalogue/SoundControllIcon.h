#pragma once

#include <memory>
#include <vector>

#include "catalogue/SoundControllConfig.h"
#include "catalogue/SoundsHolder.h"
#include "engine/core/Component.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Event.h"

namespace Engine {
class AudioSource;
class CanvasGroup;
class Image;
class RectTransform;
struct PointerEventData;
}  // namespace Engine

namespace Velvik::Core::Services {
class ISoundService;
}

namespace Gigglewick {

/// The sound screen's play control: the sound's big icon, driven by touch.
///
/// A press starts the sound on a looping player from the sound service; the first repetition
/// always plays to its end. While the pointer stays down every further repetition gets a new
/// pitch in 1 ± `pitchRandomSize`; a release after the first repetition stops it at once. A
/// press while it plays restarts it with a bounce. Rings under `_equalizerRoot` grow out of the
/// control the whole time and pulse with the clip's samples; they are seen only while the root's
/// alpha is up, i.e. while a sound plays.
///
/// The object carries an Image (the icon) and RectTransformEvents (the touches).
class SoundControllIcon : public Engine::Component {
    GW_COMPONENT(SoundControllIcon, Engine::Component)
public:
    /// Sets the sound, shows its icon and starts the rings. Call once, when the screen opens.
    void Init(std::shared_ptr<SoundsHolder::Sound> sound);
    /// Starts the sound, or restarts it when it plays (the timer calls this too).
    void TrySpawnSound();
    /// Called every time a sound is started, before the new player exists.
    Engine::Event<> SoundSpawned;

    /// The playing player, or empty.
    Engine::AudioSource* PlayingSource() const;
    bool IsPointerDown() const { return _isPointerDown; }
    /// The first repetition after a press has not ended yet.
    bool FirstLoop() const { return _firstLoop; }
    /// The live rings, oldest first.
    std::vector<Engine::Image*> EqualizerImages() const;
    const SoundControllConfig* Config() const { return _config.Get(); }

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPointerDown(Engine::PointerEventData& data);
    void OnPointerUp(Engine::PointerEventData& data);
    void StopSound();
    void ReplayBounce(float duration);
    void SetIconAnim(bool active, float duration);
    void PulseRings(float deltaTime);
    float RepetitionLength() const;
    Engine::Task Repetitions();
    Engine::Task Rings();
    Engine::RectTransform* Rect() const;

    Engine::AssetRef<SoundControllConfig> _config;
    Engine::Handle<Engine::CanvasGroup> _equalizerRoot;
    Engine::Handle<Velvik::Core::Services::ISoundService> _soundService;

    bool _isPointerDown = false;
    bool _firstLoop = false;
    float _clipPlayTime = 0;
    std::shared_ptr<SoundsHolder::Sound> _sound;
    Engine::Handle<Engine::AudioSource> _audioSource;
    Engine::TaskId _repetitionTask;
    Engine::TaskId _ringTask;
    std::vector<Engine::Handle<Engine::Image>> _equalizerImages;
    bool _subscribed = false;
    float _tilt = 0;  // degrees, of the playing wobble
};

}  // namespace Gigglewick
