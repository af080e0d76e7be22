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
class RawImage;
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
/// The object carries an Image (the touch target, and the flat picture when the sound's model
/// cannot be made) and RectTransformEvents (the touches); `_modelPicture`, a raw image over it,
/// shows the control's own instance of the sound's 3D model icon.
class ModelIcon;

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
    /// The control's own model icon, or null when it shows the flat picture.
    ModelIcon* IconInstance() const;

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
    void ShowIcon();
    /// Fades and scales the equalizer's root to the given values.
    void TweenEqualizer(float alpha, float scale, float seconds);
    void PulseRings(float deltaTime);
    float RepetitionLength() const;
    Engine::Task Repetitions();
    Engine::Task Rings();
    Engine::RectTransform* Rect() const;

    Engine::AssetRef<SoundControllConfig> _config;
    Engine::Handle<Engine::CanvasGroup> _equalizerRoot;
    Engine::Handle<Engine::RawImage> _modelPicture;
    Engine::Handle<Velvik::Core::Services::ISoundService> _soundService;

    bool _isPointerDown = false;
    bool _firstLoop = false;
    float _clipPlayTime = 0;
    std::shared_ptr<SoundsHolder::Sound> _sound;
    Engine::Handle<Engine::AudioSource> _audioSource;
    Engine::TaskId _repetitionTask;
    Engine::TaskId _ringTask;
    std::vector<Engine::Handle<Engine::Image>> _equalizerImages;
    Engine::Handle<ModelIcon> _iconInstance;
    uint64_t _shownPicture = 0;  // content hash of the picture the raw image has
    bool _subscribed = false;
    float _tilt = 0;  // degrees, of the flat picture's playing wobble
};

}  // namespace Gigglewick
