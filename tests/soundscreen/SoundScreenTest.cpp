// The sound screen around the control: title, timer, countdown, volume and the icon fly-in.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "tests/soundscreen/SoundScreenFixture.h"

namespace Gigglewick::Testing {
namespace {

struct CountdownCase {
    int seconds;
    const char* text;
};

class FormatCountdownTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(FormatCountdownTest, MinutesAndSecondsTwoDigitsEach) {
    EXPECT_EQ(SoundScreen::FormatCountdown(GetParam().seconds), GetParam().text);
}

// The cases sit around the carries: 59 to 60 rolls over into a minute, 599 to 600 fills the second
// minute digit, and 3599 is the last value below an hour.
INSTANTIATE_TEST_SUITE_P(Texts, FormatCountdownTest,
                         ::testing::Values(CountdownCase{5, "00:05"}, CountdownCase{1, "00:01"},
                                           CountdownCase{59, "00:59"}, CountdownCase{60, "01:00"},
                                           CountdownCase{75, "01:15"}, CountdownCase{599, "09:59"},
                                           CountdownCase{600, "10:00"},
                                           CountdownCase{3599, "59:59"}));

class SoundScreenTest : public SoundScreenFixture {
protected:
    // The path is relative to the screen's own object, so Open must have run. A failed lookup is
    // reported with the path that was asked for.
    Engine::GameObject& Part(const char* path) const {
        Engine::GameObject* object = screen->GetGameObject().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    std::string TextOf(const char* path) const {
        return Part(path).GetComponent<Engine::TextLabel>()->GetText();
    }
    Engine::Dropdown& Dropdown() const {
        return *Part("TimerCard/TimerDropdown").GetComponent<Engine::Dropdown>();
    }
    bool CountdownShown() const { return Part("TimerCard/TimerCountdown").ActiveSelf(); }
};

// Option 0 is the resting entry and the five after it are the timers, so index 1 is 5 seconds and
// index 5 is 300.
TEST_F(SoundScreenTest, OpensWithTheSoundsNameAndTheTimerOptions) {
    Open();
    EXPECT_EQ(TextOf("TopBar/Title"), "Wet Fart");
    const auto& options = Dropdown().Options();
    ASSERT_EQ(options.size(), 6u);
    EXPECT_EQ(options[1].text, "5 sec");
    EXPECT_EQ(options[5].text, "300 sec");
    EXPECT_EQ(Dropdown().Value(), 0);
    EXPECT_FALSE(CountdownShown());
}

TEST_F(SoundScreenTest, ATimerCountsDownAndPlaysTheSoundOnceAfterItsSeconds) {
    Open();
    Dropdown().Pick(1);  // 5 s
    EXPECT_TRUE(screen->IsTimerActive());
    EXPECT_EQ(Dropdown().Value(), 0) << "the choice goes back to the resting option";
    EXPECT_TRUE(CountdownShown());
    EXPECT_EQ(TextOf("TimerCard/TimerCountdown/Time"), "00:05");
    // The text drops by one after each full second and nothing plays yet; the sound is due only on
    // the fifth second, stepped after this loop.
    for (const char* shown : {"00:04", "00:03", "00:02", "00:01"}) {
        Seconds(1);
        EXPECT_EQ(TextOf("TimerCard/TimerCountdown/Time"), shown);
        EXPECT_EQ(Player(), nullptr);
    }
    Seconds(1);
    ASSERT_NE(Player(), nullptr) << "plays exactly five one-second waits after the choice";
    EXPECT_EQ(spawned, 1);
    EXPECT_FALSE(screen->IsTimerActive());
    // The countdown doesn't vanish in the frame the sound starts, so this leaves 0.3 s for it to
    // hide and for the dropdown to return to full alpha.
    Seconds(0.3);
    EXPECT_FALSE(CountdownShown());
    EXPECT_NEAR(Part("TimerCard/TimerDropdown").GetComponent<Engine::CanvasGroup>()->Alpha(), 1,
                1e-3f);
    // 1.3 s after the start is well past the 0.5 s clip, so a player still present here would mean
    // that the sound had repeated.
    Seconds(1);
    EXPECT_EQ(Player(), nullptr) << "with the pointer up, once";
}

// The first timer had 7 of its 10 seconds left when the second choice was made. Waiting 5.1 s and
// then 8 s goes well past that moment, so a first timer left running would show up as a second
// spawn.
TEST_F(SoundScreenTest, ResettingTheChoiceDoesNotStartASecondTimer) {
    Open();
    Dropdown().Pick(2);  // 10 s
    Seconds(3);
    Dropdown().Pick(1);  // a new choice restarts the countdown at 5 s
    EXPECT_EQ(TextOf("TimerCard/TimerCountdown/Time"), "00:05");
    Seconds(5.1);
    EXPECT_EQ(spawned, 1);
    Seconds(8);
    EXPECT_EQ(spawned, 1);
}

// The tap comes 2 s into a 5 s countdown and itself plays the sound, which is the one spawn
// counted. The 6 s wait then passes the 3 s that were left.
TEST_F(SoundScreenTest, ATapOnTheControlCancelsTheTimer) {
    Open();
    Dropdown().Pick(1);
    Seconds(2);
    Press();
    Release();
    EXPECT_FALSE(screen->IsTimerActive());
    EXPECT_EQ(spawned, 1);
    Seconds(6);
    EXPECT_EQ(spawned, 1) << "the countdown ended with the tap";
    EXPECT_FALSE(CountdownShown());
}

// No frame is stepped after StartTimer, so the sound has to start within the call itself.
TEST_F(SoundScreenTest, AZeroSecondOptionPlaysAtOnce) {
    Open();
    screen->StartTimer(0);
    EXPECT_NE(Player(), nullptr);
    EXPECT_FALSE(screen->IsTimerActive());
}

TEST_F(SoundScreenTest, TheSliderFollowsTheDeviceVolumeAndTheButtonsStepIt) {
    volume->SetSystemVolume(1.0f);
    Open();
    auto& slider = *Part("VolumeCard/VolumeSlider").GetComponent<Engine::Slider>();
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    volume->SetSystemVolume(0.3f);  // the phone's own keys
    // Three frames are only 0.05 s, too short for the slider to have come even halfway from 1.0 to
    // 0.3; the full second that follows lets it settle.
    Frames(3);
    EXPECT_GT(slider.Value(), 0.5f) << "moves smoothly, not in one jump";
    Seconds(1);
    EXPECT_NEAR(slider.Value(), 0.3f, 0.01f);

    // Each button moves the volume by a tenth: up from 0.3 to 0.4, then twice down to 0.2.
    Click(Part("VolumeCard/VolumeUp"));
    EXPECT_NEAR(volume->GetSystemVolume(), 0.4f, 1e-5f);
    Click(Part("VolumeCard/VolumeDown"));
    Click(Part("VolumeCard/VolumeDown"));
    EXPECT_NEAR(volume->GetSystemVolume(), 0.2f, 1e-5f);
}

TEST_F(SoundScreenTest, TheIconFliesInFromTheTappedIconWhichGoes) {
    auto* holder = Engine::GameObject::Create("Category");
    holder->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
    auto* icon = Engine::GameObject::Create("Icon", holder);
    auto* iconRect = icon->AddComponent<Engine::RectTransform>();
    iconRect->SetSizeDelta({200, 180});
    iconRect->SetPosition({150, 300, 0});
    // The handle turns false once the object is destroyed, so it can still be asked after the icon
    // has gone, when the raw pointer must not be used.
    Engine::Handle<Engine::GameObject> iconObject(icon);

    Open(Engine::Handle<Engine::Transform>(iconRect));
    auto& display = *Part("IconDisplay").GetComponent<Engine::RectTransform>();
    // Open has already stepped one frame, so the flight may be a little under way; that is why the
    // start position and size are checked with wide margins.
    const Engine::Vector3 start = display.Position();
    EXPECT_LT(std::abs(start.x - 150), 60) << "starts at the tapped icon";
    EXPECT_LT(display.Size().x, 400);
    Frames(1);
    EXPECT_FALSE(iconObject) << "the tapped icon is gone";
    // Enough time for the flight to end. The resting place is then read from a second copy of the
    // template rather than written as numbers, so the test still holds if the layout is changed.
    Seconds(0.6);
    // Where an untouched copy of the screen has it.
    Engine::GameObject* reference =
        Engine::Prefab::Instantiate("templates/screens/Sound.json", nullptr);
    auto& home = *reference->Find("IconDisplay")->GetComponent<Engine::RectTransform>();
    EXPECT_NEAR(display.Position().x, home.Position().x, 0.5f);
    EXPECT_NEAR(display.Position().y, home.Position().y, 0.5f);
    EXPECT_NEAR(display.Size().x, home.Size().x, 0.5f);
    EXPECT_NEAR(display.Size().y, home.Size().y, 0.5f);
}

}  // namespace
}  // namespace Gigglewick::Testing
