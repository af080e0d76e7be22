/*
 * Drives a record-and-repeat loop. Start builds the model and wires the button; after that
 * presses, the time limit in Update and the end of playback all go through SwitchState, which
 * starts one coroutine per state. The coroutines share _audioSource, whose clip comes from the
 * microphone in Listening and is played aloud in Talking, and _timeInListen, which Update counts
 * and Talking turns into a playback time. The listening and talking tasks end at once when the
 * model has no animator. Closing and disabling lead to one forced stop, after which _stopped
 * blocks presses, permission answers and the timer.
 */
#include "cactus/TalkingCactusScreen.h"

#include <charconv>

#include "catalogue/ModelIcon.h"
#include "catalogue/ModelIconPlacerService.h"
#include "core/ServiceLocator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render3d/ModelAnimator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextLabel.h"
#include "localization/DLocalizationManager.h"
#include "platform/Device.h"
#include "platform/IPermissions.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(TalkingCactusScreen)

using Velvik::Core::Services::ServiceLocator;

namespace {
// The microphone's default device.
constexpr const char* kDevice = "";

// The shortest text that reads back as the same float, as the platform writes numbers.
std::string Number(float value) {
    // 32 characters are ample: the shortest form of a float, such as -1.1754944e-38, takes about
    // 14, so the error branch is only a fallback.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("NaN");
}
}  // namespace

const char* TalkingCactusScreen::StateName(PlayerState state) {
    switch (state) {
        case PlayerState::Idle:
            return "Idle";
        case PlayerState::Listening:
            return "Listening";
        case PlayerState::Talking:
            return "Talking";
    }
    return "Idle";
}

void TalkingCactusScreen::Reflect(Engine::FieldVisitor& v) {
    UIScreen::Reflect(v);
    v.Field("icon", icon);
    v.Field("cactusModelIconPrefab", cactusModelIconPrefab);
    v.Field("recordingLength", recordingLength);
    v.Field("recordingFrequency", recordingFrequency);
    v.Field("pitch", pitch);
    v.Field("recordStopButton", recordStopButton);
    v.Field("recordStopIcon", recordStopIcon);
    v.Field("recordButtonSprite", recordButtonSprite);
    v.Field("stopButtonSprite", stopButtonSprite);
    v.Field("drawDebug", drawDebug);
    v.Field("_hintText", _hintText);
    v.Field("_debugText", _debugText);
    v.Inject("_modelIconService", &TalkingCactusScreen::_modelIconService);
}

void TalkingCactusScreen::Start() {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    if (ModelIcon* model = _modelInstance.Create(cactusModelIconPrefab.key, icon.Get())) {
        if (ModelIconPlacerService* placer = _modelIconService.Get()) {
            placer->AddIcon(model);
        }
        _playerAnimator = Engine::Handle<Engine::ModelAnimator>(
            model->GetGameObject().GetComponentInChildren<Engine::ModelAnimator>(true));
    }
    _audioSource =
        Engine::Handle<Engine::AudioSource>(GetGameObject().GetComponent<Engine::AudioSource>());
    if (!_audioSource) {
        Engine::Log::Error("Talking cactus: no audio source on the screen", this);
    }
    if (Engine::Button* button = recordStopButton.Get()) {
        button->onClick.Add(this, [this] { OnRecordStopButton(); });
    } else {
        Engine::Log::Error("Talking cactus: no record button", this);
    }
    if (Engine::TextLabel* debug = _debugText.Get()) {
        debug->GetGameObject().SetActive(drawDebug);
    }
    // Started directly, not through SwitchState, because the state is already Idle and a switch
    // would move on to Listening.
    StartCoroutine(IdleTask());
}

void TalkingCactusScreen::Update() {
    UIScreen::Update();
    _modelInstance.Refresh();
    if (drawDebug) {
        if (Engine::TextLabel* debug = _debugText.Get()) {
            std::string text;
            for (const std::string& line : DebugLines()) {
                text += (text.empty() ? "" : "\n") + line;
            }
            debug->SetText(text);
        }
    }
    // The clock runs only in Listening; during Talking the value stays put, as TalkingTask needs
    // it for the playback time.
    if (_stopped || _playerState != PlayerState::Listening) {
        return;
    }
    _timeInListen += static_cast<float>(Engine::Time::DeltaTime());
    // With a recordingLength of 5, the first frame that brings the total to 5 seconds or more acts
    // like a press of the stop button.
    if (_timeInListen >= static_cast<float>(recordingLength)) {
        SwitchState(false);
    }
}

std::vector<std::string> TalkingCactusScreen::DebugLines() const {
    const Engine::AudioSource* source = _audioSource.Get();
    return {StateName(_playerState), "volume: " + Number(_volume),
            "time: " + Number(source ? source->Time() : 0.0f), "listen: " + Number(_timeInListen),
            "delay: " + Number(_listenDelay)};
}

void TalkingCactusScreen::OnRecordStopButton() {
    // Without a microphone there is nothing to ask permission for.
    if (_stopped || !CanListen()) {
        return;
    }
    Platform::IPermissions* permissions = Platform::Services::Permissions();
    if (!permissions ||
        !permissions->HasUserAuthorizedPermission(Platform::IPermissions::Microphone)) {
        if (!permissions) {
            Engine::Log::Error(
                "Talking cactus: no permissions service; cannot ask for the microphone", this);
            return;
        }
        // The answer may come after the screen is gone, so the callbacks hold a handle and look
        // the screen up again instead of capturing this.
        Engine::Handle<TalkingCactusScreen> self(this);
        permissions->RequestUserPermission(
            Platform::IPermissions::Microphone,
            [self] {
                // State and device are checked afresh because both may have changed while the
                // question was open.
                TalkingCactusScreen* screen = self.Get();
                if (screen && !screen->_stopped && screen->_playerState != PlayerState::Talking &&
                    screen->CanListen()) {
                    screen->SwitchState(false);
                }
            },
            [self] {
                if (TalkingCactusScreen* screen = self.Get(); screen && !screen->_stopped) {
                    screen->ShowHint("cactus_mic_denied");
                }
            });
        return;
    }
    if (_playerState != PlayerState::Talking && CanListen()) {
        SwitchState(false);
    }
}

bool TalkingCactusScreen::CanListen() {
    // Only a start of listening needs a device; stopping always works.
    if (_playerState != PlayerState::Idle) {
        return true;
    }
    Engine::Microphone* microphone = Engine::Microphone::Current();
    if (microphone && microphone->CanCapture(kDevice)) {
        return true;
    }
    ShowHint("cactus_no_mic");
    return false;
}

// Moves one step round from Idle to Listening to Talking and back to Idle. With forceStop it only
// halts: audio and tasks stop, the microphone ends, no task starts and _playerState keeps its
// value.
void TalkingCactusScreen::SwitchState(bool forceStop) {
    if (Engine::AudioSource* source = _audioSource.Get()) {
        source->Stop();
        // Rewound so that the next Play starts at the beginning of the recording, not where the
        // silent playback had got to.
        source->SetTime(0);
    }
    // Cancels pending waits too: if stop is pressed 0.5 seconds into listening, ListeningTask must
    // not reach its delayed Play during the talk.
    StopAllCoroutines();
    if (!forceStop) {
        switch (_playerState) {
            case PlayerState::Idle:
                _playerState = PlayerState::Listening;
                StartCoroutine(ListeningTask());
                break;
            case PlayerState::Listening:
                _playerState = PlayerState::Talking;
                StartCoroutine(TalkingTask());
                break;
            case PlayerState::Talking:
                // Set before the task starts, because IdleTask calls CanListen, which looks for a
                // device only in Idle.
                _playerState = PlayerState::Idle;
                StartCoroutine(IdleTask());
                break;
        }
        return;
    }
    // The screen can close before the permission was ever granted, so it is checked before the
    // microphone is touched.
    Platform::IPermissions* permissions = Platform::Services::Permissions();
    if (permissions &&
        permissions->HasUserAuthorizedPermission(Platform::IPermissions::Microphone)) {
        if (Engine::Microphone* microphone = Engine::Microphone::Current()) {
            microphone->End(kDevice);
        }
    }
}

void TalkingCactusScreen::ShowHint(const std::string& key) {
    if (Engine::TextLabel* hint = _hintText.Get()) {
        hint->SetText(key.empty() ? std::string()
                                  : DTools::DLocalizationManager::Instance().GetLocalText(key));
    }
}

// Used in three combinations: idle is false, false; listening is false, true; talking is true,
// false. Default is the opposite of Play, so it stays set while listening.
void TalkingCactusScreen::SetAnimator(bool play, bool listen) {
    Engine::ModelAnimator* animator = _playerAnimator.Get();
    if (!animator) {
        return;
    }
    animator->SetBool("Play", play);
    animator->SetBool("Default", !play);
    // The cactus's own poses: it leans in to listen and keeps talking for as long as it plays.
    animator->SetBool("Listen", listen);
    animator->SetBool("Talk", play);
}

void TalkingCactusScreen::SetButtonSprite(const Engine::AssetKey& sprite) {
    Engine::Button* button = recordStopButton.Get();
    if (!button) {
        return;
    }
    // TalkingTask hides the button, so this is what brings it back when IdleTask runs.
    button->GetGameObject().SetActive(true);
    Engine::Image* image = recordStopIcon ? recordStopIcon.Get()
                                          : button->GetGameObject().GetComponent<Engine::Image>();
    if (image) {
        image->SetSpriteKey(sprite.key);
    }
}

Engine::Task TalkingCactusScreen::IdleTask() {
    // When CanListen returns false in Idle it has already put up its own line, which the usual
    // hint must not overwrite.
    if (CanListen()) {
        ShowHint("cactus_hint");
    }
    if (!_playerAnimator) {
        co_return;
    }
    SetButtonSprite(recordButtonSprite);
    SetAnimator(false, false);
    if (Engine::AudioSource* source = _audioSource.Get(); source && source->Clip()) {
        source->SetClip(nullptr);
        source->SetPitch(1);
    }
    co_await Engine::NextFrame();
}

Engine::Task TalkingCactusScreen::ListeningTask() {
    if (!_playerAnimator) {
        co_return;
    }
    SetButtonSprite(stopButtonSprite);
    _timeInListen = 0;
    _listenDelay = 0;
    SetAnimator(false, true);
    ShowHint("cactus_listening");
    Engine::AudioSource* source = _audioSource.Get();
    Engine::Microphone* microphone = Engine::Microphone::Current();
    if (source) {
        source->SetVolume(0);
        source->SetPitch(1);
        // One second more than the listening limit is asked for, 6 for a limit of 5, so a frame
        // that slightly overshoots the limit still falls inside the clip.
        source->SetClip(
            microphone ? microphone->Start(kDevice, false, recordingLength + 1, recordingFrequency)
                       : nullptr);
    }
    co_await Engine::Seconds(1);
    // The source is looked up again after the wait, since it may have gone in that second.
    if (Engine::AudioSource* s = _audioSource.Get()) {
        s->Play();
    }
}

Engine::Task TalkingCactusScreen::TalkingTask() {
    if (!_playerAnimator) {
        co_return;
    }
    if (Engine::Button* button = recordStopButton.Get()) {
        button->GetGameObject().SetActive(false);
    }
    SetAnimator(true, false);
    ShowHint("");
    if (Engine::Microphone* microphone = Engine::Microphone::Current()) {
        microphone->End(kDevice);
    }
    if (Engine::AudioSource* source = _audioSource.Get(); source && source->Clip()) {
        source->SetVolume(1);
        source->SetPitch(pitch);
        source->Play();
    }
    // At pitch 1.3 the clip runs 1.3 times as fast, so 2.6 seconds of listening take 2 seconds to
    // play. The wait happens even with no clip, so the screen still returns to Idle.
    co_await Engine::Seconds(_timeInListen / pitch);
    // Nothing may follow this call, as it stops all coroutines, this one included.
    SwitchState(false);
}

void TalkingCactusScreen::OnClose() {
    // Leaving stops everything at once: the closing fade must not start the playback.
    OnDisable();
    UIScreen::OnClose();
}

// OnClose calls this too, and the first call does the work: _stopped turns later ones away, so the
// icon is not removed twice.
void TalkingCactusScreen::OnDisable() {
    if (_stopped) {
        return;
    }
    _stopped = true;
    // The icon is taken from the placer before it is destroyed, so that the placer is not left
    // with a dead one.
    if (ModelIcon* model = _modelInstance.Icon(); model && _modelIconService) {
        _modelIconService->RemoveIcon(model);
    }
    _modelInstance.Destroy();
    SwitchState(true);
}

}  // namespace Gigglewick
