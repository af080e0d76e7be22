/*
 * Drives three UI widgets (press feedback, shared font sizes and sprite flipping) through small
 * prefabs described in JSON, and reads the results back as scale, font size, sprite key, recorded
 * haptics and recorded sounds. Configs are written first, then the prefab is instantiated, then a
 * frame runs so that Start can happen, and after that come the events. Pointer input is either
 * injected, which needs a canvas and a button, or passed straight to the widget's handlers.
 * Expected times are counted in frames of 1/60 s, so 0.1 s is 6 frames.
 */
#include <gtest/gtest.h>

#include "core/DataService.h"
#include "core/ISoundService.h"
#include "core/ServiceLocator.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "tests/ui_framework/UiFrameworkFixture.h"
#include "ui/ButtonInteractionFeedback.h"
#include "ui/FontSizeFitter.h"
#include "ui/SpriteAnimation.h"

namespace Velvik::Core::Services::UI::Testing {
namespace {

using nlohmann::json;
using Platform::HapticPreset;
using ProjectConstants::UIScreenType;

class ButtonFeedbackTest : public UiFrameworkFixture {
protected:
    void SetUp() override {
        UiFrameworkFixture::SetUp();
        // Interactable: the defaults plus a light vibration; switched off: a small shrink and
        // a failure buzz.
        WriteTemplate("uitest/configs/Feedback.json",
                      {{"interactable", {{"useVibration", true}, {"vibrationPreset", 4}}},
                       {"nonInteractable",
                        {{"scaleValue", 0.95},
                         {"outAnimDuration", 0.1},
                         {"outAnimEase", "linear"},
                         {"useVibration", true},
                         {"vibrationPreset", 3}}}});
        MakeService(UIScreenType::Main, true, true);
        data = ServiceLocator::Default()->GetService<DataService>();
        // The pointer in Down and Up is fixed at (540, 960) and has to land inside this 300 by 120
        // rectangle. Changing the size, or adding a position, can make the presses miss.
        Engine::TemplateAsset asset{
            "uitest/FeedbackButton.json",
            {{"name", "Canvas"},
             {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}},
             {"children",
              {{{"name", "Button"},
                {"components",
                 {{{"type", "RectTransform"}, {"sizeDelta", {300, 120}}},
                  {{"type", "Image"}},
                  {{"type", "Button"}},
                  {{"type", "ButtonInteractionFeedback"},
                   {"config", "uitest/configs/Feedback.json"}}}}}}}}};
        std::vector<std::string> errors;
        Engine::GameObject* canvas = Engine::Prefab::Instantiate(asset, nullptr, &errors);
        // The message is evaluated only on failure, so front() is not called on the empty vector
        // of the good case. A failure leaves SetUp here with button still null.
        ASSERT_TRUE(errors.empty()) << errors.front();
        button = canvas->Find("Button");
        Frames(1);  // Start
    }
    float Scale() const { return button->GetTransform().LocalScale().x; }
    // The frame that delivers the press also counts as the first step of the shrink, so a test
    // that calls Down has already spent one frame of the animation.
    void Down() {
        Engine::Input::InjectPointerDown({540, 960});
        Frames(1);
    }
    // As with Down, one frame of the release animation has run on return.
    void Up() {
        Engine::Input::InjectPointerUp({540, 960});
        Frames(1);
    }

    // Both are borrowed pointers, filled in by SetUp and not deleted here.
    DataService* data = nullptr;
    Engine::GameObject* button = nullptr;
};

TEST_F(ButtonFeedbackTest, APressShrinksLinearlyAndTheReleaseSpringsBackPastOne) {
    Down();
    // The shrink goes from 1 to 0.8 in 6 frames, so one frame takes off 0.2 / 6, about 0.0333, and
    // leaves about 0.9667. The five frames below complete it.
    EXPECT_NEAR(Scale(), 1 - 0.2f / 6, 1e-4f) << "one frame of a linear 0.1 s shrink";
    Frames(5);
    EXPECT_FLOAT_EQ(Scale(), 0.8f);

    Up();
    // Up has already run the first release frame, so the peak starts from that value. With the 14
    // frames of the loop that makes 15 frames, or 0.25 s.
    float peak = Scale();
    for (int i = 0; i < 14; ++i) {
        Frames(1);
        peak = std::max(peak, Scale());
    }
    EXPECT_GT(peak, 1.01f) << "out-back overshoots";
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "back at rest after 0.25 s";
}

TEST_F(ButtonFeedbackTest, VibrationFollowsTheOptionsAndTheUsersSetting) {
    Down();
    Up();
    // One entry after a press and a release shows that the press vibrates and the release does
    // not.
    EXPECT_EQ(haptics.Played(), std::vector<HapticPreset>{HapticPreset::LightImpact});

    // The setting changes after the button has started, so this passes only if it is read at the
    // time of the press and not kept from Start.
    data->Data().Settings.Vibration = false;
    Down();
    Up();
    EXPECT_EQ(haptics.Played().size(), 1u) << "the user switched vibration off";
}

TEST_F(ButtonFeedbackTest, ASwitchedOffButtonUsesTheNonInteractableOptionsAtEachEvent) {
    Down();
    // The press above ran with the interactable options. Switching the button off before the
    // release shows that the options are chosen anew for each event.
    button->GetComponent<Engine::Button>()->SetInteractable(false);
    Up();
    // With the frame inside Up this is 7 frames, enough for a 6-frame release but not for the
    // interactable one, which needs 15.
    Frames(6);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "released with the 0.1 s linear release";

    Down();
    Frames(6);
    EXPECT_FLOAT_EQ(Scale(), 0.95f);
    // The first press used the interactable preset and the second the non-interactable one.
    // Neither release added an entry.
    EXPECT_EQ(haptics.Played(),
              (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::Failure}));
}

TEST_F(ButtonFeedbackTest, WithoutAConfigItSaysSoAndDoesNothing) {
    Engine::TemplateAsset asset{
        "uitest/Bare.json",
        {{"name", "Bare"},
         {"components", {{{"type", "RectTransform"}}, {{"type", "ButtonInteractionFeedback"}}}}}};
    Engine::GameObject* bare = Engine::Prefab::Instantiate(asset, nullptr);
    Frames(1);
    EXPECT_TRUE(world->Logged("Button Interaction Feedback: config is null"));
    Engine::PointerEventData event;
    // The handler is called directly because this prefab has no Canvas, Image or Button for an
    // injected press to go through. After the three frames below, the default shrink would be
    // halfway, at 0.9, so an animation started by mistake would show.
    bare->GetComponent<ButtonInteractionFeedback>()->OnPointerDown(event);
    Frames(3);
    EXPECT_EQ(bare->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(ButtonFeedbackTest, AClickSoundComesFromItsPackWhileSoundIsOn) {
    WriteTemplate("uitest/configs/SoundFeedback.json",
                  {{"interactable", {{"useSound", true}, {"soundType", 4}}},
                   {"nonInteractable", json::object()}});
    Engine::GameObject* holder = Engine::GameObject::Create("Sounds");
    auto* sounds = holder->AddComponent<FakeSounds>();
    // The fake is bound before the prefab exists, so the widget finds it whether it looks the
    // service up at Start or at the press.
    ServiceLocator::Default()->BindService<ISoundService>(sounds);
    Engine::TemplateAsset asset{"uitest/SoundButton.json",
                                {{"name", "Clicky"},
                                 {"components",
                                  {{{"type", "RectTransform"}},
                                   {{"type", "ButtonInteractionFeedback"},
                                    {"config", "uitest/configs/SoundFeedback.json"}}}}}};
    // There is no Button on this prefab, and the interactable options still apply: the sound of
    // pack 4 comes from them.
    auto* feedback =
        Engine::Prefab::Instantiate(asset, nullptr)->GetComponent<ButtonInteractionFeedback>();
    Frames(1);
    Engine::PointerEventData event;
    feedback->OnPointerDown(event);
    feedback->OnPointerUp(event);
    // Sound is switched off between two presses of the same widget. A sound from the release or
    // from the second press would appear as a second entry in the list.
    data->Data().Settings.SoundGlobal = false;
    feedback->OnPointerDown(event);
    EXPECT_EQ(sounds->played, std::vector<std::string>{"pack 4"});
    EXPECT_TRUE(haptics.Played().empty()) << "this config asks for no vibration";
}

// The tests choose each label's own fit through maxSize, then check which size the labels of one
// key end up sharing.
class FontSizeFitterTest : public UiFrameworkFixture {
protected:
    /// A roomy label whose best fit is its maximum size.
    Engine::GameObject* Label(const std::string& key, int maxSize) {
        Engine::TemplateAsset asset{
            "uitest/Label.json",
            {{"name", "Label"},
             {"components",
              {{{"type", "RectTransform"}, {"sizeDelta", {900, 300}}},
               {{"type", "Text"}, {"text", "Play"}, {"minSize", 10}, {"maxSize", maxSize}},
               {{"type", "FontSizeFitter"}, {"_key", key}}}}}};
        return Engine::Prefab::Instantiate(asset, nullptr);
    }
    static float Size(Engine::GameObject* label) {
        return label->GetComponent<Engine::Text>()->FontSize();
    }
};

TEST_F(FontSizeFitterTest, LabelsOfOneKeyEndAtTheGroupMinimum) {
    // The map lives for the whole run, so the key is this test's own.
    Engine::GameObject* a = Label("group-minimum", 40);
    Engine::GameObject* b = Label("group-minimum", 32);
    Engine::GameObject* c = Label("group-minimum", 36);
    Engine::GameObject* other = Label("another-group", 36);
    // The frames let each label find its own fit and then take the group's value: min(40, 32, 36)
    // is 32. The label under the other key stays at 36.
    Frames(4);
    EXPECT_EQ(Size(a), 32);
    EXPECT_EQ(Size(b), 32);
    EXPECT_EQ(Size(c), 32);
    EXPECT_EQ(Size(other), 36);
    // With best fit left on, this label could grow back to its own 40 and undo the shared size.
    EXPECT_FALSE(a->GetComponent<Engine::Text>()->BestFit());

    // A later label takes the smaller of its own fit and what the key has seen.
    Engine::GameObject* late = Label("group-minimum", 44);
    Engine::GameObject* smaller = Label("another-group", 28);
    Frames(4);
    // The late label would fit at 44, but its key has already seen 32, so it takes 32. The other
    // newcomer fits at 28, below the 36 seen so far, and keeps its own size.
    EXPECT_EQ(Size(late), 32);
    EXPECT_EQ(Size(smaller), 28);
    EXPECT_EQ(Size(other), 36) << "earlier labels keep their size";
    // The newcomer lowers the stored minimum even though the older label of that key is not
    // resized.
    EXPECT_EQ(FontSizeFitter::MinFontSizes().at("another-group"), 28);
}

class SpriteAnimationTest : public UiFrameworkFixture {};

TEST_F(SpriteAnimationTest, FlipsOnRealTimeWhileTheGameIsPaused) {
    Engine::TemplateAsset asset{
        "uitest/Spinner.json",
        {{"name", "Spinner"},
         {"components",
          {{{"type", "RectTransform"}},
           {{"type", "Image"}, {"sprite", "sprites/star"}},
           {{"type", "SpriteAnimation"},
            {"frameDuration", 0.1},
            {"sprites", {"sprites/star", "sprites/heart", "sprites/crown"}}}}}}};
    Engine::GameObject* spinner = Engine::Prefab::Instantiate(asset, nullptr);
    auto* image = spinner->GetComponent<Engine::Image>();
    // Scaled time now stands still, so a wait measured in it would never end and the picture would
    // stay the same.
    Engine::Time::SetTimeScale(0);
    Frames(1);  // Start: the wait begins

    std::vector<std::string> shown;
    std::vector<long long> at;
    // In 25 frames there is room for four flips of 6 frames each. The third one wraps round from
    // the last picture to the first.
    for (int i = 0; i < 25; ++i) {
        Frames(1);
        // An entry is added only when the picture differs from the last one noted, so both lists
        // hold one element per change, plus the picture seen first.
        if (shown.empty() || shown.back() != image->SpriteKey()) {
            shown.push_back(image->SpriteKey());
            at.push_back(Engine::Time::FrameCount());
        }
    }
    // The time scale is static state that outlives this test's objects, so it is put back to
    // normal before the checks.
    Engine::Time::SetTimeScale(1);
    EXPECT_EQ(shown, (std::vector<std::string>{"sprites/star", "sprites/heart", "sprites/crown",
                                               "sprites/star", "sprites/heart"}));
    // The first entry marks when watching began, not a flip, so the gap after it need not be a
    // full wait. Gaps are compared from the third entry on.
    for (size_t i = 2; i < at.size(); ++i) {
        EXPECT_EQ(at[i] - at[i - 1], 6) << "0.1 s apart at 60 frames a second";
    }
}

TEST_F(SpriteAnimationTest, WithoutPicturesNothingChanges) {
    Engine::TemplateAsset asset{"uitest/Still.json",
                                {{"name", "Still"},
                                 {"components",
                                  {{{"type", "RectTransform"}},
                                   {{"type", "Image"}, {"sprite", "sprites/star"}},
                                   {{"type", "SpriteAnimation"}, {"frameDuration", 0.1}}}}}};
    Engine::GameObject* still = Engine::Prefab::Instantiate(asset, nullptr);
    // Twenty frames cover more than three waits of 0.1 s, so a flip would have had time to happen.
    Frames(20);
    EXPECT_EQ(still->GetComponent<Engine::Image>()->SpriteKey(), "sprites/star");
    EXPECT_EQ(still->GetComponent<SpriteAnimation>()->FramesChanged(), 0);
}

}  // namespace
}  // namespace Velvik::Core::Services::UI::Testing
