#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/ModelIconPicture.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Task.h"
#include "engine/render3d/ModelAnimator.h"
#include "ui/ScreenOpenProperties.h"
#include "ui/UIScreen.h"

namespace Engine {
class AudioSource;
class Button;
class Image;
class RawImage;
class TextLabel;
}  // namespace Engine

namespace Gigglewick {

class ModelIconPlacerService;

/// The talking cactus (`UIScreenType.TalkingCactus`): a press of its one button starts
/// recording the microphone, a second press (or the end of `recordingLength`) has the cactus
/// repeat the recording at `pitch`, after which it waits again. Three states, each a frame task;
/// a change of state stops the running task and the audio and starts the next.
///
/// The recording is played silently from its first second on while listening, so that the
/// player already holds it; talking rewinds it and plays it aloud for the time listened,
/// shortened by the pitch.
class TalkingCactusScreen : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(TalkingCactusScreen, Velvik::Core::Services::UI::UIScreen)
public:
    enum class PlayerState { Idle = 0, Listening = 1, Talking = 2 };

    class Args : public Velvik::Core::Services::UI::ScreenOpenProperties {
    public:
        Args() : ScreenOpenProperties(ProjectConstants::UIScreenType::TalkingCactus) {}
    };

    PlayerState State() const { return _playerState; }
    /// Seconds spent listening: the length of the recording that plays next.
    float TimeInListen() const { return _timeInListen; }
    /// The debug overlay's lines for this frame: state, volume, playback time, listen, delay.
    std::vector<std::string> DebugLines() const;
    static const char* StateName(PlayerState state);
    /// The cactus model's animation controller (none when the model has none).
    Engine::ModelAnimator* PlayerAnimator() const { return _playerAnimator.Get(); }

    void OnClose() override;
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnRecordStopButton();
    void SwitchState(bool forceStop);
    /// False, with the screen's line saying so, when no microphone can be recorded.
    bool CanListen();
    void ShowHint(const std::string& key);
    void SetAnimator(bool play, bool listen);
    void SetButtonSprite(const Engine::AssetKey& sprite);
    Engine::Task IdleTask();
    Engine::Task ListeningTask();
    Engine::Task TalkingTask();

    Engine::Handle<Engine::RawImage> icon;
    Engine::AssetKey cactusModelIconPrefab;
    int recordingLength = 5;
    int recordingFrequency = 44100;
    float pitch = 1.3f;
    Engine::Handle<Engine::Button> recordStopButton;
    /// Where the record and stop pictures go; the button's own image when none is given.
    Engine::Handle<Engine::Image> recordStopIcon;
    Engine::AssetKey recordButtonSprite;
    Engine::AssetKey stopButtonSprite;
    bool drawDebug = false;
    Engine::Handle<Engine::TextLabel> _hintText;
    Engine::Handle<Engine::TextLabel> _debugText;

    Engine::Handle<ModelIconPlacerService> _modelIconService;

    PlayerState _playerState = PlayerState::Idle;
    float _timeInListen = 0;
    float _volume = 0;
    float _listenDelay = 0;
    Engine::Handle<Engine::ModelAnimator> _playerAnimator;
    Engine::Handle<Engine::AudioSource> _audioSource;
    ModelIconPicture _modelInstance;
    bool _stopped = false;
};

}  // namespace Gigglewick
