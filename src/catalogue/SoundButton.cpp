/*
 * Shows one sound as an entry with a model picture and a title, and opens its screen on a tap.
 * Init fills in the entry and, if the clip is still missing, dims it and waits for the sound's
 * event; OnClipSet then drops that subscription and enables the entry. Update keeps the picture
 * current and switches it with the entry's place on or off the screen. Both the subscription and
 * the icon instance are given up in OnDestroy.
 */
#include "catalogue/SoundButton.h"

#include "catalogue/EntryColours.h"
#include "catalogue/SoundScreenOpenProperties.h"
#include "catalogue/UiRectUtility.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/DLocalizationManager.h"
#include "ui/UIService.h"

namespace Gigglewick {

using Velvik::Core::Services::ServiceLocator;

GW_REGISTER_COMPONENT(SoundButton)

namespace {
constexpr float kDisabledAlpha = 0.25f;
}

void SoundButton::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("_icon", _icon);
    v.Field("_bottom", _bottom);
    v.Field("_title", _title);
    v.Field("_blockAnimDuration", _blockAnimDuration);
    v.Field("_colors", _colors);
    v.Inject("_uiService", &SoundButton::_uiService);
}

SoundButton* SoundButton::Init(std::shared_ptr<SoundsHolder::Sound> sound) {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    _sound = std::move(sound);
    _button = GetGameObject().GetComponentInChildren<Engine::Button>(true);
    if (Engine::Button* button = _button.Get()) {
        // Clearing first keeps a repeated Init from opening the screen twice for one tap.
        button->onClick.Clear();
        button->onClick.Add(this, [this] { OnClick(); });
    }
    if (!_sound) {
        Engine::Log::Error("Sound button: no sound", this);
        return this;
    }
    _iconInstance.Create(_sound->modelIcon.key, _icon.Get());
    if (Engine::Text* title = _title.Get()) {
        title->SetText(DTools::DLocalizationManager::Instance().GetLocalText(_sound->nameKey));
    }
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    // The fade works on a canvas group, so an entry without one gets it here.
    if (!_canvasGroup) {
        _canvasGroup = GetGameObject().AddComponent<Engine::CanvasGroup>();
    }
    // The fade starts from the entry's current alpha: a clip that arrives a frame later leaves
    // the entry barely dimmed instead of flashing it from the disabled alpha.
    const bool present = _sound->Clip() != nullptr;
    SetEntryEnabled(present);
    if (!present) {
        _sound->EventClipSet.Add(this, [this] { OnClipSet(); });
        _subscribed = true;
    }
    StartCoroutine(ColourTask());
    return this;
}

void SoundButton::SetEntryEnabled(bool enabled) {
    _enabled = enabled;
    // A fade still running is ended first, or two tweens would pull the same alpha towards
    // different values. With the default duration, a full entry then goes from 1 to 0.25 in 0.2
    // seconds.
    Engine::Tweens().Kill(Id());
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        Engine::Tweens()
            .To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
                enabled ? 1.0f : kDisabledAlpha, _blockAnimDuration)
            .SetTarget(this);
    }
    if (Engine::Button* button = _button.Get()) {
        button->SetInteractable(enabled);
    }
}

void SoundButton::OnClipSet() {
    Unsubscribe();
    SetEntryEnabled(_sound && _sound->Clip() != nullptr);
}

// A second call does nothing, so OnDestroy can call this whether or not the clip has arrived.
void SoundButton::Unsubscribe() {
    if (_subscribed && _sound) {
        _sound->EventClipSet.RemoveOwner(this);
    }
    _subscribed = false;
}

Engine::Task SoundButton::ColourTask() {
    // Waiting a frame lets the list finish adding entries in the current one before a colour is
    // chosen by place.
    co_await Engine::NextFrame();
    EntryColours::Apply(GetGameObject(), _colors, _bottom.Get(), _iconInstance);
}

void SoundButton::Update() {
    _iconInstance.Refresh();
    auto* rect = dynamic_cast<Engine::RectTransform*>(&GetTransform());
    if (!rect || !_iconInstance.Icon()) {
        return;
    }
    const bool onScreen = UiRectUtility::IsRectOnScreen(*rect);
    // The visibility is set on a change alone, not once a frame, since it switches the instance's
    // object on or off.
    if (onScreen != _iconInstance.Visible()) {
        _iconInstance.SetVisible(onScreen);
    }
}

void SoundButton::OnClick() {
    if (!_sound || !_uiService) {
        return;
    }
    // The screen also receives the transform of the tapped picture; the handle stays empty when
    // the entry has no picture.
    Engine::Handle<Engine::Transform> iconTransform;
    if (Engine::RawImage* icon = _icon.Get()) {
        iconTransform = Engine::Handle<Engine::Transform>(&icon->GetTransform());
    }
    _uiService->Screens().OpenScreen(
        std::make_shared<SoundScreenOpenProperties>(_sound, iconTransform), true, true);
}

void SoundButton::OnDestroy() {
    Unsubscribe();
    _iconInstance.Destroy();
}

}  // namespace Gigglewick
