/*
 * Holds what the sound cards share: taking a category, choosing one of its sounds, playing it and
 * flashing a result. Init must run first; it registers the card with CategoryUsers, asks the
 * category to load the chosen sound and listens for its clip. PlaySound and StopSound share one
 * audio source handle, so a new sound replaces the old. ReleaseCategory gives the registration
 * back and has to be called by a subclass, since OnDestroy here only removes the icon.
 */
#include "games/GameCard3D.h"

#include "catalogue/ModelIcon.h"
#include "core/ISoundService.h"
#include "core/ServiceLocator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "games/CategoryUsers.h"
#include "localization/DLocalizationManager.h"

namespace Gigglewick {

using Velvik::Core::Services::ServiceLocator;

GW_REGISTER_COMPONENT(GameCard3D)

void GameCard3D::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("icon", icon);
    v.Field("title", title);
    v.Field("gradient", gradient);
    v.Field("successColor", successColor);
    v.Field("failColor", failColor);
    v.Inject("_soundService", &GameCard3D::_soundService);
}

void GameCard3D::Init(std::shared_ptr<SoundsHolder::SoundCategory> category) {
    // The subclass injects its own slots; this fills the ones declared here.
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this,
                                              &GameCard3D::StaticType());
    _category = std::move(category);
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    _button = GetComponent<Engine::Button>();
    if (Engine::Button* button = _button.Get()) {
        button->onClick.Add(this, [this] { OnButtonClicked(); });
    } else {
        Engine::Log::Error("Game card: no button on the card", this);
    }
    if (!_category) {
        Engine::Log::Error("Game card: no category", this);
        return;
    }
    CategoryUsers::Acquire(_category);
    // Set only after Acquire, so a card that failed to get a category never takes part in the
    // count when it is released.
    _holdsCategory = true;
    _iconInstance.Create(_category->ModelIcon().key, icon.Get());
    if (Engine::Text* label = title.Get()) {
        label->SetText(DTools::DLocalizationManager::Instance().GetLocalText(_category->NameKey()));
    }
    const int index = Engine::Random::Shared().Range(0, _category->SoundsCount());
    _category->LoadSoundByIndex(index);
    // The list can be absent or too short for the index. _sound then stays empty, the card never
    // reports its sound as loaded, and PlaySound logs a warning.
    if (_category->Sounds() && index < static_cast<int>(_category->Sounds()->size())) {
        _sound = (*_category->Sounds())[static_cast<size_t>(index)];
        _sound->EventClipSet.Add(this, [this] { OnSoundLoaded(); });
    }
    // Called once by hand because the clip may be there already, and the subscription only covers
    // later arrivals. Without a clip this just leaves the flag false.
    OnSoundLoaded();
}

void GameCard3D::OnSoundLoaded() {
    _soundsLoaded = _sound && _sound->Clip() != nullptr;
    if (_soundsLoaded) {
        EventSoundsLoaded.Raise();
    }
}

bool GameCard3D::IsPlaying() const {
    const Engine::AudioSource* source = _audioSource.Get();
    return source && source->IsPlaying();
}

void GameCard3D::PlaySound() {
    StopSound();
    if (!_sound || !_sound->Clip()) {
        Engine::Log::Warning("Clip was not loaded", this);
        return;
    }
    if (auto* sounds = _soundService.Get()) {
        _audioSource = sounds->PlayClip(_sound->Clip(), false);
    }
    if (ModelIcon* model = _iconInstance.Icon()) {
        model->SetActiveAnim(true, _sound->Clip()->Length());
    }
}

void GameCard3D::StopSound() {
    Engine::AudioSource* source = _audioSource.Get();
    if (!source) {
        return;
    }
    // Silent in this very frame, though the object goes only at its end.
    source->Stop();
    Engine::Destroy(&source->GetGameObject());
    if (ModelIcon* model = _iconInstance.Icon()) {
        model->SetActiveAnim(false, 0);
    }
    // Clearing the handle makes a second StopSound return at the null check. PlaySound relies on
    // that, as it stops first every time.
    _audioSource = {};
}

void GameCard3D::SuccessAnimation() {
    Flash(successColor);
}

void GameCard3D::FailAnimation() {
    Flash(failColor);
}

void GameCard3D::Flash(Engine::Color color) {
    Engine::Tweens().Kill(Id());
    Engine::Image* image = gradient.Get();
    if (!image) {
        return;
    }
    // The same colour with zero alpha, so only opacity moves: the default failColor goes from (1,
    // 0.3, 0.3, 0) to (1, 0.3, 0.3, 1) in 0.2 s, and back in another 0.2 s.
    const Engine::Color clear{color.r, color.g, color.b, 0};
    image->SetColor(clear);
    Engine::Handle<Engine::Image> target(image);
    auto get = [target] { return target ? target->GetColor() : Engine::Color{}; };
    auto set = [target](Engine::Color c) {
        if (target) {
            target->SetColor(c);
        }
    };
    Engine::Handle<GameCard3D> self(this);
    Engine::Tweens().To(get, set, color, 0.2f).SetTarget(this).OnComplete([self, get, set, clear] {
        if (self) {
            Engine::Tweens().To(get, set, clear, 0.2f).SetTarget(self.Get());
        }
    });
}

void GameCard3D::ReleaseCategory() {
    StopSound();
    if (_holdsCategory) {
        // Cleared before the release, so calling this again cannot take a second user off the
        // count.
        _holdsCategory = false;
        CategoryUsers::Release(_category);
    }
}

void GameCard3D::Update() {
    _iconInstance.Refresh();
}

void GameCard3D::OnDestroy() {
    _iconInstance.Destroy();
}

}  // namespace Gigglewick
