#pragma once

#include <memory>

#include "catalogue/ModelIconPicture.h"
#include "catalogue/SoundsHolder.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {
class AudioSource;
class Button;
class CanvasGroup;
class Image;
class RawImage;
class Text;
}  // namespace Engine

namespace Velvik::Core::Services {
class ISoundService;
}

namespace Gigglewick {

/// The shared base of the hit and row games' cards: a card stands for one category, shows its
/// model icon and name, holds one randomly chosen sound of it and plays that sound on request
/// (never two at once), and flashes a coloured gradient for success or failure.
///
/// NOTE: the card owns its model icon instance and destroys it with itself; it leaves its clip
/// subscription in place, which the category's ReleaseSounds clears.
class GameCard3D : public Engine::Component {
    GW_COMPONENT(GameCard3D, Engine::Component)
public:
    void PlaySound();
    void StopSound();
    void SuccessAnimation();
    void FailAnimation();

    /// True once the chosen sound's clip is present.
    bool SoundsLoaded() const { return _soundsLoaded; }
    /// Raised whenever the chosen sound's clip arrives; possibly more than once.
    Engine::Event<> EventSoundsLoaded;

    const std::shared_ptr<SoundsHolder::SoundCategory>& Category() const { return _category; }
    const std::shared_ptr<SoundsHolder::Sound>& ChosenSound() const { return _sound; }
    ModelIcon* IconInstance() const { return _iconInstance.Icon(); }
    bool IsPlaying() const;

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Init(std::shared_ptr<SoundsHolder::SoundCategory> category);
    virtual void OnButtonClicked() = 0;
    void OnSoundLoaded();
    /// Stops the sound and lets go of the category's clips (once), for a card going away.
    void ReleaseCategory();

    void Update() override;
    void OnDestroy() override;

    Engine::Handle<Engine::RawImage> icon;
    Engine::Handle<Engine::Text> title;
    Engine::Handle<Engine::Image> gradient;
    Engine::Color successColor{0.25f, 0.85f, 0.4f, 1};
    Engine::Color failColor{1, 0.3f, 0.3f, 1};

    Engine::Handle<Velvik::Core::Services::ISoundService> _soundService;
    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    Engine::Handle<Engine::Button> _button;
    std::shared_ptr<SoundsHolder::SoundCategory> _category;
    std::shared_ptr<SoundsHolder::Sound> _sound;
    Engine::Handle<Engine::AudioSource> _audioSource;
    ModelIconPicture _iconInstance;

private:
    void Flash(Engine::Color color);

    bool _soundsLoaded = false;
    bool _holdsCategory = false;
};

}  // namespace Gigglewick
