// The talking cactus in the app's main scene: its states, the microphone permission, the
// recording and what the recorded mix holds afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cactus/TalkingCactusScreen.h"
#include "core/ServiceLocator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDriver.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render3d/ModelAnimator.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRenderer.h"
#include "localization/DLocalizationManager.h"
#include "platform/Device.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimPermissions.h"
#include "tests/cactus/MixAnalysis.h"
#include "tests/support/TestWorld.h"
#include "ui/UIScreenProcessor.h"
#include "ui/UIService.h"

namespace Gigglewick {
namespace {

using Platform::Sim::SimPermissions;
using State = TalkingCactusScreen::PlayerState;
namespace fs = std::filesystem;

// A machine without a sound card: it lists a default device that cannot be opened.
class NoDeviceMicrophone final : public Engine::Microphone {
public:
    std::vector<std::string> Devices() const override { return {"Default"}; }
    // Devices lists an entry all the same, so a list that is not empty does not prove that
    // recording is possible; this answer does.
    bool CanCapture(std::string_view) const override { return false; }
    std::shared_ptr<Engine::AudioClip> Start(std::string_view, bool, int, int) override {
        // Counted so that a test can show the screen never even tried to record.
        ++starts;
        return nullptr;
    }
    void End(std::string_view) override {}
    bool IsRecording(std::string_view) const override { return false; }
    int64_t GetPosition(std::string_view) const override { return 0; }
    void Update() override {}
    int starts = 0;
};

// Builds the app's main scene with simulated device, permissions and audio, opens the cactus and
// steps it in simulated time. Start and Stop are called by the tests themselves and may alternate
// several times within one test; accessors such as Source and Hint need the cactus screen to be
// open.
class TalkingCactusTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps parallel test processes apart, the counter the tests within one
        // process.
        _dir = fs::temp_directory_path() /
               ("gw_cactus_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        Engine::Input::Reset();
        Engine::Screen::SetSize(1080, 1920);
        Engine::Screen::SetDensityScale(1);
    }

    void TearDown() override {
        // A test may have called Stop already; a second call only resets empty pointers and sets
        // null again. It comes before the folder is removed, so the mix file is closed by then.
        Stop();
        fs::remove_all(_dir);
    }

    // The main scene with the cactus open; `record` writes the mix to mix.wav.
    void Start(SimPermissions::State mic, bool record = false,
               Engine::Microphone* microphone = nullptr) {
        world = std::make_unique<Engine::Testing::TestWorld>();
        Engine::AudioDriverOptions options;
        options.headless = true;
        // The spoken phrase stands in for a live microphone, so the recordings are repeatable.
        options.micInput = GW_CACTUS_PHRASE;
        if (record) {
            options.recordAudio = MixPath();
        }
        audio = std::make_unique<Engine::AudioDriver>(world->runtime(), options);
        // Set once the driver exists, so this microphone is the current one whatever the driver's
        // constructor did.
        if (microphone) {
            Engine::Microphone::SetCurrent(microphone);
        }
        // Device and permissions are registered before the scene loads, so its components find
        // them from the start.
        _device = std::make_unique<Platform::Sim::SimDevice>(_dir / "data");
        Platform::Services::SetDevice(_device.get());
        permissions = std::make_unique<SimPermissions>(nullptr);
        permissions->SetMicrophone(mic);
        Platform::Services::SetPermissions(permissions.get());
        _events = std::make_unique<Engine::EventSystem>(world->runtime());
        _ui = std::make_unique<Engine::UIRenderer>(world->runtime(), nullptr);
        // Drops the instance of an earlier Start, so texts are loaded afresh.
        DTools::DLocalizationManager::ResetInstance();
        std::vector<std::string> errors;
        ASSERT_TRUE(Engine::Prefab::LoadSceneContent("scenes/Main.json",
                                                     world->runtime().ActiveScene(), &errors));
        ASSERT_TRUE(errors.empty()) << errors.front();
        world->Seconds(4);  // the loading screen
        // Opened only after the loading time has passed; the two frames after it let the screen
        // appear before it is looked up.
        Ui().Screens().OpenScreen(std::make_shared<TalkingCactusScreen::Args>());
        world->Frames(2);
        ASSERT_NE(Screen(), nullptr);
    }

    void Stop() {
        // Takes things down in the reverse of Start: UI, events and audio were built on the
        // world's runtime and must go before it.
        _ui.reset();
        _events.reset();
        audio.reset();
        // The pointer may lead to a microphone local to the test, so it is cleared before that
        // object goes out of scope.
        Engine::Microphone::SetCurrent(nullptr);
        world.reset();
        DTools::DLocalizationManager::ResetInstance();
        // Each service pointer is cleared before its object is destroyed, so the registry never
        // holds a dangling one.
        Platform::Services::SetPermissions(nullptr);
        permissions.reset();
        Platform::Services::SetDevice(nullptr);
        _device.reset();
        Engine::Input::Reset();
    }

    fs::path MixPath() const { return _dir / "mix.wav"; }

    // The service is looked up on each call and dereferenced unchecked, so a loaded scene is
    // required.
    Velvik::Core::Services::UI::UIService& Ui() const {
        return *Velvik::Core::Services::ServiceLocator::Default()
                    ->GetService<Velvik::Core::Services::UI::UIService>();
    }

    TalkingCactusScreen* Screen() const {
        auto* opened = Ui().Screens().OpenedScreen();
        // Null when no screen is open, and also when the opened one is not the cactus.
        return opened ? opened->GetGameObject().GetComponent<TalkingCactusScreen>() : nullptr;
    }
    Engine::GameObject* Child(const std::string& path) const {
        // Returns null without an open cactus screen, which lets Button be checked before use.
        return Screen() ? Screen()->GetGameObject().Find(path) : nullptr;
    }
    Engine::GameObject* Button() const { return Child("Controls/RecordStopButton"); }
    Engine::AudioSource* Source() const {
        return Screen()->GetGameObject().GetComponent<Engine::AudioSource>();
    }
    std::string Hint() const { return Child("Hint")->GetComponent<Engine::TextLabel>()->GetText(); }
    static std::string Text(const std::string& key) {
        return DTools::DLocalizationManager::Instance().GetLocalText(key);
    }

    // A press as the user makes it: only a shown button can be pressed.
    void Press() {
        Engine::GameObject* button = Button();
        ASSERT_TRUE(button && button->ActiveInHierarchy()) << "the button is hidden";
        // Raises the click directly, past any hit test, which is why visibility is asserted first.
        // The frame after it lets the screen react.
        button->GetComponent<Engine::Button>()->onClick.Raise();
        world->Frames(1);
    }

    Engine::GameObject* Prompt() const {
        // Searched anew each time, so the result turns null once the prompt is gone.
        return world->runtime().PersistentScene().FindRoot("PermissionPrompt");
    }

    std::unique_ptr<Engine::Testing::TestWorld> world;
    std::unique_ptr<Engine::AudioDriver> audio;
    std::unique_ptr<SimPermissions> permissions;

private:
    fs::path _dir;
    std::unique_ptr<Platform::Sim::SimDevice> _device;
    std::unique_ptr<Engine::EventSystem> _events;
    std::unique_ptr<Engine::UIRenderer> _ui;
};

// One way for listening to end: by a second press or by running into the 5 s limit.
struct Flow {
    const char* name;
    double secondPressAfter;  // < 0: no second press
    double listened;          // seconds of recording that play back
};

class TalkingCactusFlow : public TalkingCactusTest, public ::testing::WithParamInterface<Flow> {};

// Follows one round through Idle, Listening, Talking and back to Idle, checking the audio source,
// the button and the hint in each state.
TEST_P(TalkingCactusFlow, ListensThenRepeatsAtTheRaisedPitchForTheShortenedTime) {
    const Flow flow = GetParam();
    Start(SimPermissions::State::Grant);
    EXPECT_EQ(Screen()->State(), State::Idle);
    EXPECT_EQ(Hint(), Text("cactus_hint"));
    Press();
    ASSERT_EQ(Screen()->State(), State::Listening);
    EXPECT_EQ(Hint(), Text("cactus_listening"));
    Engine::AudioSource* source = Source();
    ASSERT_TRUE(source->Clip());
    EXPECT_EQ(source->Clip()->Frequency(), 44100);
    EXPECT_EQ(source->Clip()->Samples(), 6 * 44100);  // recordingLength + 1 s
    EXPECT_EQ(source->Volume(), 0.0f);
    EXPECT_FALSE(source->IsPlaying());
    world->Seconds(1.1);
    EXPECT_TRUE(source->IsPlaying()) << "the silent play from the first second on";
    EXPECT_EQ(source->Volume(), 0.0f);

    if (flow.secondPressAfter > 0) {
        // 1.1 s have passed since the first press, so only the rest is waited: 2.0 - 1.1 = 0.9 s.
        world->Seconds(flow.secondPressAfter - 1.1);
        Press();
    } else {
        // Stops about three frames short of the 5 s limit: 5.0 - 1.1 - 0.05 = 3.85 s more. Four
        // further frames then carry it over, which pins the limit down from both sides.
        world->Seconds(5.0 - 1.1 - 3.0 / 60);
        EXPECT_EQ(Screen()->State(), State::Listening);
        world->Frames(4);
    }
    ASSERT_EQ(Screen()->State(), State::Talking);
    // State changes fall on frames, so the time may be off by up to one and a half of them, 0.025
    // s.
    EXPECT_NEAR(Screen()->TimeInListen(), flow.listened, 1.5 / 60);
    EXPECT_FALSE(Button()->ActiveInHierarchy());
    EXPECT_FALSE(audio->GetMicrophone().IsRecording(""));
    EXPECT_TRUE(source->IsPlaying());
    // The source that played silently while listening is now audible.
    EXPECT_EQ(source->Volume(), 1.0f);
    EXPECT_NEAR(source->Pitch(), 1.3f, 1e-6);

    // Playing 1.3 times as fast shortens the recording: 2.0 s last about 1.54 s and 5.0 s about
    // 3.85 s. The checks lie three frames before that end and one frame after it.
    const double talk = flow.listened / 1.3;
    world->Seconds(talk - 3.0 / 60);
    EXPECT_EQ(Screen()->State(), State::Talking);
    world->Seconds(4.0 / 60);
    EXPECT_EQ(Screen()->State(), State::Idle);
    EXPECT_TRUE(Button()->ActiveInHierarchy());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->Clip()) << "idle clears the recording";
    EXPECT_EQ(source->Pitch(), 1.0f);
    EXPECT_EQ(Hint(), Text("cactus_hint"));
}

INSTANTIATE_TEST_SUITE_P(Cactus, TalkingCactusFlow,
                         ::testing::Values(Flow{"StoppedAfterTwoSeconds", 2.0, 2.0},
                                           Flow{"ListeningRunsOut", -1, 5.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TalkingCactusTest, TheCactusLeansInToListenAndTalksUntilThePlaybackEnds) {
    Start(SimPermissions::State::Grant);
    Engine::ModelAnimator* animator = Screen()->PlayerAnimator();
    ASSERT_TRUE(animator && animator->Instance());
    // Copies the name into a string, so a comparison does not depend on the animator's own
    // storage.
    auto state = [&] {
        return std::string(animator->Instance()->GetAnimator().CurrentStateName());
    };
    world->Seconds(0.5);
    EXPECT_EQ(state(), "Rest");
    Press();
    world->Seconds(0.5);
    EXPECT_EQ(state(), "Listen");
    // The source is what plays silently during listening; the animator's flag must stay off until
    // talking.
    EXPECT_FALSE(animator->GetBool("Play"));
    world->Seconds(1.5);
    // About 2 s were recorded, so talking lasts about 2 / 1.3 = 1.54 s. The checks follow 0.3, 1.3
    // and 2.1 s after this press: twice inside the playback, once past it.
    Press();
    world->Seconds(0.3);
    EXPECT_EQ(state(), "Talk");
    EXPECT_TRUE(animator->GetBool("Play"));
    world->Seconds(1.0);  // past one talking loop and the sound animation's length
    EXPECT_EQ(state(), "Talk");
    world->Seconds(0.8);
    EXPECT_EQ(Screen()->State(), State::Idle);
    EXPECT_EQ(state(), "Rest");
}

TEST_F(TalkingCactusTest, TheFirstPressOnlyAsksAndAGrantStartsListeningAtOnce) {
    Start(SimPermissions::State::Ask);
    Press();
    world->Frames(2);
    EXPECT_EQ(Screen()->State(), State::Idle);
    ASSERT_NE(Prompt(), nullptr);
    EXPECT_FALSE(audio->GetMicrophone().IsRecording(""));
    world->Seconds(2);
    EXPECT_EQ(Screen()->State(), State::Idle) << "the prompt waits for the user";
    // No frame runs between this click and the checks, so the grant must start listening within
    // the click itself.
    Prompt()->Find("Dialog/PermissionAllowButton")->GetComponent<Engine::Button>()->onClick.Raise();
    EXPECT_EQ(Screen()->State(), State::Listening);
    EXPECT_TRUE(audio->GetMicrophone().IsRecording(""));
    // The answer is stored, which is why the later press needs no prompt.
    EXPECT_EQ(permissions->Microphone(), SimPermissions::State::Grant);
    world->Frames(1);
    EXPECT_EQ(Prompt(), nullptr);
    world->Seconds(1);
    Press();
    EXPECT_EQ(Screen()->State(), State::Talking) << "granted now: no second prompt";
}

TEST_F(TalkingCactusTest, ADenialLeavesTheScreenIdleWithItsMessageAndTheNextPressAsksAgain) {
    struct Case {
        const char* name;
        SimPermissions::State state;
        bool prompts;
    };
    // Both end with the same message, but only the first shows a prompt, and shows it again on the
    // next press.
    for (const Case& c : {Case{"asked and denied", SimPermissions::State::Ask, true},
                          Case{"denied for good", SimPermissions::State::Deny, false}}) {
        SCOPED_TRACE(c.name);
        Start(c.state);
        Press();
        if (c.prompts) {
            ASSERT_NE(Prompt(), nullptr);
            Prompt()
                ->Find("Dialog/PermissionDenyButton")
                ->GetComponent<Engine::Button>()
                ->onClick.Raise();
        }
        // Gives the prompt time to disappear and the hint time to change.
        world->Frames(2);
        EXPECT_EQ(Prompt(), nullptr);
        EXPECT_EQ(Screen()->State(), State::Idle);
        EXPECT_EQ(Hint(), Text("cactus_mic_denied"));
        EXPECT_FALSE(audio->GetMicrophone().IsRecording(""));
        EXPECT_TRUE(Button()->ActiveInHierarchy());
        Press();
        world->Frames(1);
        EXPECT_EQ(Prompt() != nullptr, c.prompts);
        EXPECT_EQ(Screen()->State(), State::Idle);
        // Ends this case's world so the next one starts with its own permission state.
        Stop();
    }
}

TEST_F(TalkingCactusTest, LeavingWhileListeningEndsTheRecordingAndNothingPlaysAfterwards) {
    Start(SimPermissions::State::Grant);
    Press();
    world->Seconds(1.5);
    ASSERT_TRUE(audio->GetMicrophone().IsRecording(""));
    // Opening the main screen replaces the cactus in the middle of listening, with no second
    // press.
    Ui().Screens().OpenScreen(std::make_shared<Velvik::Core::Services::UI::ScreenOpenProperties>(
        ProjectConstants::UIScreenType::Main));
    world->Frames(1);
    EXPECT_FALSE(audio->GetMicrophone().IsRecording(""));
    // 8 s outlast what an abandoned round could still do: 3.5 s of listening left plus about 3.85
    // s of playback. Each frame is checked, since a sound that started and ended in between would
    // not show at the end.
    for (int i = 0; i < 8 * 60; ++i) {
        world->Frames(1);
        ASSERT_EQ(audio->System().PlayingCount(), 0) << "frame " << i;
    }
    // Reopened, the cactus starts again from waiting.
    Ui().Screens().OpenScreen(std::make_shared<TalkingCactusScreen::Args>());
    world->Frames(2);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->State(), State::Idle);
    EXPECT_TRUE(Button()->ActiveInHierarchy());
}

TEST_F(TalkingCactusTest, WithoutACaptureDeviceTheScreenSaysSoInsteadOfListening) {
    // The missing device must win over the permission, whether that is granted or still to be
    // asked.
    for (SimPermissions::State permission :
         {SimPermissions::State::Grant, SimPermissions::State::Ask}) {
        // Declared before Start and inside the loop, so it outlives the Stop that unregisters it.
        NoDeviceMicrophone microphone;
        Start(permission, false, &microphone);
        // Shown on opening, before any press.
        EXPECT_EQ(Hint(), Text("cactus_no_mic"));
        Press();
        world->Seconds(1);
        EXPECT_EQ(Prompt(), nullptr) << "nothing to ask permission for";
        EXPECT_EQ(Screen()->State(), State::Idle);
        EXPECT_EQ(microphone.starts, 0);
        EXPECT_EQ(Hint(), Text("cactus_no_mic"));
        Stop();
    }
}

TEST_F(TalkingCactusTest, DebugLinesNameTheStateAndItsNumbers) {
    Start(SimPermissions::State::Grant);
    // Before the first press each number is zero.
    EXPECT_EQ(Screen()->DebugLines(),
              (std::vector<std::string>{"Idle", "volume: 0", "time: 0", "listen: 0", "delay: 0"}));
    Press();
    world->Seconds(0.5);
    const auto lines = Screen()->DebugLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Listening");
    EXPECT_EQ(lines[2], "time: 0") << "the silent play starts after a second";
    // Only the beginning is compared, as the further digits depend on the exact frame count.
    EXPECT_EQ(lines[3].rfind("listen: 0.5", 0), 0u) << lines[3];
}

TEST_F(TalkingCactusTest, TheMixHoldsTwoSecondsOfSpeechPlayedInAboutOnePointFiveFourSecondsHigher) {
    // Recording is switched on, so the mix is measured as it was heard and not just the source's
    // settings.
    Start(SimPermissions::State::Grant, true);
    Press();
    world->Seconds(2);
    Press();
    // Longer than the 1.54 s of playback, so the mix holds all of it and the screen is idle again.
    world->Seconds(3);
    ASSERT_EQ(Screen()->State(), State::Idle);
    Stop();  // closes the mix file

    // The file outlives Stop, because the folder is removed only in TearDown.
    const Testing::Playback played = Testing::MeasurePlayback(MixPath(), GW_CACTUS_PHRASE, 2.0);
    ASSERT_TRUE(played.heard > 0) << "nothing was heard";
    // The expected length is about 1.538 s; it is measured in 10 ms windows, so 0.05 s allows five
    // of them.
    EXPECT_NEAR(played.heard, 2.0 / 1.3, 0.05);
    // The silent play during listening must not reach the mix; sound leading up to the playback
    // would pull this start below 2 s.
    EXPECT_GT(played.start, 2.0) << "silent while listening, until the second press";
    // The pitch ratio compares medians, which mean little with only a few windows.
    ASSERT_GE(played.voicedWindows, 10) << "too few voiced windows to compare";
    EXPECT_NEAR(played.pitchRatio, 1.3, 0.04) << played.voicedWindows << " voiced windows";
    // Puts the measured values into the test report, so they can be read even when the test
    // passes.
    RecordProperty("heard_seconds", std::to_string(played.heard));
    RecordProperty("pitch_ratio", std::to_string(played.pitchRatio));
    RecordProperty("voiced_windows", played.voicedWindows);
}

}  // namespace
}  // namespace Gigglewick
