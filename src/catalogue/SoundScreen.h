#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/SoundScreenOpenProperties.h"
#include "engine/core/Event.h"
#include "ui/UIScreen.h"

namespace Engine {
class Button;
class CanvasGroup;
class Dropdown;
class Slider;
class TextLabel;
class Transform;
}  // namespace Engine

namespace Velvik::Core::Services {
class SystemVolumeControllService;
}

namespace Gigglewick {

class SoundControllIcon;

/// The screen of one sound (`UIScreenType.Sound`): its name, the play control, a timer that
/// plays the sound once after a chosen number of seconds with a countdown in its place, and the
/// device's media volume as a slider and two buttons.
///
/// The slider follows the device volume (changed with the phone's own keys, say) within a
/// fraction of a second, except while the finger is on it: then it sets the volume.
class SoundScreen : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(SoundScreen, Velvik::Core::Services::UI::UIScreen)
public:
    using SoundScreenOpenProperties = Gigglewick::SoundScreenOpenProperties;

    /// The tapped icon on the category screen, set on open (empty when none was given).
    Engine::Handle<Engine::Transform> IconTransform;
    /// Raised at the end of every open.
    Engine::Event<> EventSoundScreenOpened;

    void OnOpen(std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties> args) override;

    /// What picking drop-down option `index` does: counts `_timerOptions[index]` seconds down
    /// and then plays the sound.
    void StartTimer(int index);
    bool IsTimerActive() const { return _isTimerActive; }
    SoundControllIcon* SoundControll() const { return _soundControll.Get(); }

    /// "mm:ss": 5 → "00:05", 75 → "01:15", 600 → "10:00".
    static std::string FormatCountdown(int seconds);

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StopTimer();
    void ListenToDropdown();
    void ChangeVolume(float step);
    void WriteSliderVolume();
    Engine::Task Countdown(int seconds);

    Engine::Handle<SoundControllIcon> _soundControll;
    Engine::Handle<Engine::TextLabel> _title;
    Engine::Handle<Engine::Dropdown> _timerDropdown;
    Engine::Handle<Engine::TextLabel> _timerText;
    Engine::Handle<Engine::CanvasGroup> _timerDropdownCanvasGroup;
    Engine::Handle<Engine::CanvasGroup> _timerCanvasGroup;
    std::vector<int> _timerOptions;
    Engine::Handle<Engine::Slider> _volumeControllSlider;
    Engine::Handle<Engine::Button> _volumeUpButton;
    Engine::Handle<Engine::Button> _volumeDownButton;
    Engine::Handle<Velvik::Core::Services::SystemVolumeControllService> _volumeControllService;

    bool _isTimerActive = false;
    bool _pointerOnSlider = false;
    float _systemSoundValue = 0;
};

}  // namespace Gigglewick
