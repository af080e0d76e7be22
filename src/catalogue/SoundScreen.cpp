/*
 * Shows one sound and ties its play control, countdown timer and volume slider together. OnOpen
 * fills the widgets from the open properties and subscribes to them, then raises
 * EventSoundScreenOpened. Picking a drop-down option runs StartTimer, which swaps the drop-down
 * for the countdown text and starts the Countdown coroutine; StopTimer swaps them back, at zero or
 * when a sound is started by hand. Volume flows one way at a time, chosen each frame in Update by
 * `_pointerOnSlider`: from the slider to the device while it is held, from the device to the
 * slider otherwise.
 */
#include "catalogue/SoundScreen.h"

#include <algorithm>
#include <string>

#include "catalogue/SoundControllIcon.h"
#include "core/ServiceLocator.h"
#include "core/SystemVolumeControllService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "localization/DLocalizationManager.h"
#include "ui/RectTransformEvents.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(SoundScreen)

using Engine::Tweens;
using Engine::Vector3;
using Velvik::Core::Services::ServiceLocator;

namespace {

constexpr float FadeTime = 0.25f;
// Both the end of a fade-out and the start of a fade-in, so a group leaves and returns at the same
// size: 1 to 1.25 going out, 1.25 to 1 coming in.
constexpr float PoppedScale = 1.25f;
constexpr float VolumeStep = 0.1f;
// How fast the slider catches up with the device volume, per second.
constexpr float VolumeFollowRate = 5.0f;

// Tweens a group's alpha and scale to the given values over the fade time; returns the alpha
// tween, whose end is the fade's end.
Engine::Tween FadeGroup(Engine::CanvasGroup* group, float alpha, float scale) {
    // The tween callbacks outlive this call, so they hold a handle and test it on each use; a raw
    // pointer would dangle if the group were destroyed in mid-fade.
    Engine::Handle<Engine::CanvasGroup> g(group);
    Engine::Tween fade = Tweens()
                             .To([g, alpha] { return g ? g->Alpha() : alpha; },
                                 [g](float a) {
                                     if (g) {
                                         g->SetAlpha(a);
                                     }
                                 },
                                 alpha, FadeTime)
                             .SetTarget(group);
    // Shares its target with the alpha tween, so one Kill with the group's id ends both. A tween
    // added here without that target would escape FadeOut, FadeIn and OnDestroy.
    Tweens()
        .To(
            [g] {
                return g ? g->GetTransform().LocalScale() : Vector3{1, 1, 1};
            },
            [g](Vector3 s) {
                if (g) {
                    g->GetTransform().SetLocalScale(s);
                }
            },
            Vector3{scale, scale, scale}, FadeTime)
        .SetTarget(group);
    return fade;
}

// Fades a group out while it grows, then switches its object off.
void FadeOut(Engine::CanvasGroup* group) {
    if (!group) {
        return;
    }
    Engine::Handle<Engine::CanvasGroup> g(group);
    // An earlier fade still running would pull the same alpha and scale the other way.
    Tweens().Kill(group->Id());
    FadeGroup(group, 0.0f, PoppedScale).OnComplete([g] {
        if (g) {
            g->GetGameObject().SetActive(false);
        }
    });
}

// Switches a group's object on, transparent and grown, and settles it in.
void FadeIn(Engine::CanvasGroup* group) {
    if (!group) {
        return;
    }
    // Must come before the new fade: a fade-out left running would switch the object off at its
    // end, under the group that is just appearing.
    Tweens().Kill(group->Id());
    group->GetGameObject().SetActive(true);
    group->SetAlpha(0);
    group->GetTransform().SetLocalScale({PoppedScale, PoppedScale, PoppedScale});
    FadeGroup(group, 1.0f, 1.0f);
}

}  // namespace

void SoundScreen::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("_soundControll", _soundControll);
    v.Field("_title", _title);
    v.Field("_timerDropdown", _timerDropdown);
    v.Field("_timerText", _timerText);
    v.Field("_timerDropdownCanvasGroup", _timerDropdownCanvasGroup);
    v.Field("_timerCanvasGroup", _timerCanvasGroup);
    v.Field("_timerOptions", _timerOptions);
    v.Field("_volumeControllSlider", _volumeControllSlider);
    v.Field("_volumeUpButton", _volumeUpButton);
    v.Field("_volumeDownButton", _volumeDownButton);
    v.Inject("_volumeControllService", &SoundScreen::_volumeControllService);
}

// Minutes are padded by testing the total against 600, the first value with two-digit minutes. 65
// gives 1 and 5, hence "01:05"; 6000 gives "100:00", as minutes are not wrapped into hours.
// Expects a value of zero or more.
std::string SoundScreen::FormatCountdown(int seconds) {
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    std::string text = seconds < 600 ? "0" : "";
    text += std::to_string(minutes) + ":";
    if (rest < 10) {
        text += "0";
    }
    text += std::to_string(rest);
    return text;
}

void SoundScreen::Awake() {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    if (Engine::Slider* slider = _volumeControllSlider.Get()) {
        if (auto* events =
                slider->GetComponent<Velvik::Core::Services::UI::RectTransformEvents>()) {
            // From here until the release, Update writes the slider's value to the device instead
            // of moving the slider.
            events->PointerDown.Add(this,
                                    [this](Engine::PointerEventData&) { _pointerOnSlider = true; });
            events->PointerUp.Add(this, [this](Engine::PointerEventData&) {
                // A click quicker than a frame goes down and up before any Update: the value it
                // set is written now, or the slider would spring back to the old volume.
                if (_pointerOnSlider) {
                    WriteSliderVolume();
                }
                _pointerOnSlider = false;
            });
        } else {
            Engine::Log::Error("Sound Screen: the volume slider has no RectTransformEvents", this);
        }
    }
}

// Properties of another type skip the whole setup, yet the opened event is still raised.
void SoundScreen::OnOpen(std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties> args) {
    UIScreen::OnOpen(args);
    if (auto props = std::dynamic_pointer_cast<SoundScreenOpenProperties>(args)) {
        IconTransform = props->IconTransform;
        if (SoundControllIcon* control = _soundControll.Get()) {
            control->Init(props->Sound);
            control->SoundSpawned.Add(this, [this] {
                // A sound started by hand cancels the timer.
                if (_isTimerActive) {
                    StopTimer();
                }
            });
        } else {
            Engine::Log::Error("Sound Screen: no play control", this);
        }

        if (Engine::TextLabel* title = _title.Get(); title && props->Sound) {
            title->SetText(
                DTools::DLocalizationManager::Instance().GetLocalText(props->Sound->nameKey));
        }

        if (Engine::Dropdown* dropdown = _timerDropdown.Get()) {
            const std::string unit =
                DTools::DLocalizationManager::Instance().GetLocalText("timer_sec");
            std::vector<std::string> texts;
            texts.reserve(_timerOptions.size());
            for (int seconds : _timerOptions) {
                texts.push_back(std::to_string(seconds) + " " + unit);
            }
            dropdown->ClearOptions();
            dropdown->AddOptions(texts);
            // Set without notifying and before ListenToDropdown, so that filling the list does not
            // start a countdown.
            dropdown->SetValueWithoutNotify(0);
            dropdown->RefreshShownValue();
            ListenToDropdown();
        }

        if (_volumeControllService) {
            _systemSoundValue = _volumeControllService->GetSystemVolume();
        }
        if (Engine::Slider* slider = _volumeControllSlider.Get()) {
            slider->SetValueWithoutNotify(_systemSoundValue);
        }
        // Unlimited on purpose: the volume service maps the value onto the device's steps.
        if (Engine::Button* up = _volumeUpButton.Get()) {
            up->onClick.Add(this, [this] { ChangeVolume(VolumeStep); });
        }
        if (Engine::Button* down = _volumeDownButton.Get()) {
            down->onClick.Add(this, [this] { ChangeVolume(-VolumeStep); });
        }
    }
    // Raised last because a listener may read IconTransform, which is set above.
    if (EventSoundScreenOpened.HasSubscribers()) {
        EventSoundScreenOpened.Raise();
    }
}

void SoundScreen::ListenToDropdown() {
    if (Engine::Dropdown* dropdown = _timerDropdown.Get()) {
        dropdown->onValueChanged.Add(this, [this](int index) { StartTimer(index); });
    }
}

// Steps from the volume the service reports now, not from the slider, which may still be catching
// up: 0.5 becomes 0.6 even if the slider shows 0.45. The slider is left for Update to move.
void SoundScreen::ChangeVolume(float step) {
    if (auto* service = _volumeControllService.Get()) {
        service->SetSystemVolume(service->GetSystemVolume() + step);
    }
}

void SoundScreen::StartTimer(int index) {
    if (index < 0 || index >= static_cast<int>(_timerOptions.size())) {
        Engine::Log::Error("Sound Screen: no timer option " + std::to_string(index), this);
        return;
    }
    _isTimerActive = true;
    if (Engine::Dropdown* dropdown = _timerDropdown.Get()) {
        // Putting the choice back on option 0 must not start a second timer.
        dropdown->onValueChanged.Clear();
        dropdown->SetValueWithoutNotify(0);
        dropdown->RefreshShownValue();
        ListenToDropdown();
    }
    FadeOut(_timerDropdownCanvasGroup.Get());
    FadeIn(_timerCanvasGroup.Get());
    StartCoroutine(Countdown(_timerOptions[static_cast<size_t>(index)]));
}

// The check comes before the wait, so an option of 3 shows 00:03, 00:02 and 00:01 for a second
// each and plays as 00:01 ends. Zero or less plays with no wait.
Engine::Task SoundScreen::Countdown(int seconds) {
    for (int s = seconds;; --s) {
        if (s <= 0) {
            // Must precede TrySpawnSound: it clears `_isTimerActive`, so the SoundSpawned handler
            // sees no timer and does not stop it a second time.
            StopTimer();
            if (SoundControllIcon* control = _soundControll.Get()) {
                control->TrySpawnSound();
            }
            co_return;
        }
        if (Engine::TextLabel* text = _timerText.Get()) {
            text->SetText(FormatCountdown(s));
        }
        co_await Engine::Seconds(1.0);
    }
}

// Reached from inside Countdown as well as from the SoundSpawned handler. It stops all of this
// component's coroutines, so any other one started on the screen would end with the timer.
void SoundScreen::StopTimer() {
    _isTimerActive = false;
    FadeOut(_timerCanvasGroup.Get());
    FadeIn(_timerDropdownCanvasGroup.Get());
    StopAllCoroutines();
}

void SoundScreen::Update() {
    UIScreen::Update();
    Engine::Slider* slider = _volumeControllSlider.Get();
    auto* service = _volumeControllService.Get();
    if (!slider || !service) {
        return;
    }
    if (_pointerOnSlider) {
        WriteSliderVolume();
        return;
    }
    // Covers a part of the remaining gap each frame. At 0.02 s a frame k is 0.1, so a slider at
    // 0.2 with the device at 0.8 moves to 0.26. The clamp makes a frame of 0.2 s or longer land
    // exactly on the target rather than overshoot.
    _systemSoundValue = service->GetSystemVolume();
    const float k =
        std::clamp(static_cast<float>(Engine::Time::DeltaTime()) * VolumeFollowRate, 0.0f, 1.0f);
    const float value = slider->Value();
    // Notifying here would report the screen's own following as a change of the slider.
    slider->SetValueWithoutNotify(value + (_systemSoundValue - value) * k);
}

void SoundScreen::WriteSliderVolume() {
    Engine::Slider* slider = _volumeControllSlider.Get();
    auto* service = _volumeControllService.Get();
    if (slider && service) {
        _systemSoundValue = slider->Value();
        service->SetSystemVolume(_systemSoundValue);
    }
}

// The fades are targeted at the groups, not at this screen, so they are killed by each group's id.
void SoundScreen::OnDestroy() {
    for (Engine::CanvasGroup* group : {_timerCanvasGroup.Get(), _timerDropdownCanvasGroup.Get()}) {
        if (group) {
            Tweens().Kill(group->Id());
        }
    }
}

}  // namespace Gigglewick
