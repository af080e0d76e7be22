/*
 * Checks how long screens, popups and toasts stay alive for their closing animations and what
 * opacity they show meanwhile. Templates are built as JSON, instantiated directly or through a
 * processor, and then advanced by whole frames of 1/60 s. Lifetimes are observed through engine
 * handles, which turn false once the object is destroyed, so a raw pointer is not read after that
 * point. Most waits stop just short of a deadline and then step just past it, to pin the moment
 * down from both sides.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Content.h"
#include "engine/core/Prefab.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/ui_framework/UiFrameworkFixture.h"
#include "ui/EffectSequencePlayer.h"
#include "ui/FeedbackUIAnimation.h"
#include "ui/ScreenOpenCloseAnimation.h"
#include "ui/ToastAnimation.h"

namespace Velvik::Core::Services::UI::Testing {
namespace {

using nlohmann::json;
using ProjectConstants::UIScreenType;

// Describes a channel with a single number as its value, as the alpha channels here need; Unused
// carries a three-part value instead.
json Channel(bool use, float duration, float value, const char* ease = "linear") {
    return {{"use", use}, {"duration", duration}, {"value", value}, {"ease", ease}};
}
// With a duration of 0, such a channel adds nothing to the delay, which matters because unused
// channels are counted too.
json Unused() {
    return {{"use", false}, {"duration", 0}, {"value", {0, 0, 0}}};
}

class AnimationTest : public UiFrameworkFixture {
protected:
    // The template is written here, after the base set-up and before MakeProcessor looks it up by
    // the same key.
    void SetUp() override {
        UiFrameworkFixture::SetUp();
        // An opening that fades in over 0.3 s; a closing that fades out in 0.2 s while an
        // unused position channel carries 0.5 s.
        json animation = {
            {"type", "ScreenOpenCloseAnimation"},
            {"_openAnimation",
             {{"anchoredPosition", Unused()},
              {"rotation", Unused()},
              {"scale", Unused()},
              {"alpha", Channel(true, 0.3f, 0)}}},
            {"_closeAnimation",
             {{"anchoredPosition", {{"use", false}, {"duration", 0.5}, {"value", {0, -300}}}},
              {"rotation", Unused()},
              {"scale", Unused()},
              {"alpha", Channel(true, 0.2f, 0)}}}};
        WriteTemplate("uitest/screens/Animated.json",
                      {{"name", "AnimatedScreen"},
                       {"components",
                        {{{"type", "RectTransform"}},
                         {{"type", "Canvas"}},
                         {{"type", "CanvasGroup"}},
                         {{"type", "ProbeScreen"}, {"_screenType", 256}},
                         animation}}});
    }
    // Needs MakeProcessor to have run, since the processor is null until then.
    UIScreen* OpenAnimated() {
        auto args = std::make_shared<ScreenOpenProperties>(UIScreenType::RhythmMenu);
        return processor->OpenScreen(args);
    }
    // Kept apart from SetUp so that tests which don't open screens through this processor can
    // leave it unbuilt. Main is included because the closing test needs a second screen to open.
    void MakeProcessor() {
        UIScreenProcessor::Options options;
        options._screens = {
            {"uitest/screens/Animated.json", Engine::Prefab::Get("uitest/screens/Animated.json")},
            {ScreenKey(UIScreenType::Main), Engine::Prefab::Get(ScreenKey(UIScreenType::Main))}};
        processor = std::make_unique<UIScreenProcessor>(options);
    }
    std::unique_ptr<UIScreenProcessor> processor;
};

TEST_F(AnimationTest, AnOpacityOpeningStartsTransparentAndEndsAtTheAuthoredOpacity) {
    MakeProcessor();
    UIScreen* screen = OpenAnimated();
    auto* group = screen->GetComponent<Engine::CanvasGroup>();
    // The channel's value of 0 is where the opening starts from, and it applies at once, before
    // any frame has run.
    EXPECT_EQ(group->Alpha(), 0.0f);
    // Nine frames are 0.15 s, half of the 0.3 s fade.
    Frames(9);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.01f) << "linear";
    Frames(9);
    EXPECT_EQ(group->Alpha(), 1.0f);
}

TEST_F(AnimationTest, AnUnusedCloseChannelStillLengthensTheStay) {
    MakeProcessor();
    UIScreen* screen = OpenAnimated();
    Frames(20);
    Engine::Handle<UIScreen> closing(screen);
    auto* group = screen->GetComponent<Engine::CanvasGroup>();
    // The delay is the longest channel duration, used or not: the larger of 0.2 and 0.5.
    EXPECT_EQ(screen->GetComponent<ScreenOpenCloseAnimation>()->GetDelay(), 0.5f);

    // Opening another screen is what closes the first one.
    processor->OpenScreen(std::make_shared<ScreenOpenProperties>(UIScreenType::Main));
    Frames(12);
    EXPECT_EQ(group->Alpha(), 0.0f) << "the fade is over after 0.2 s";
    Frames(15);  // 0.45 s
    EXPECT_TRUE(closing);
    // This makes 31 frames since the closing began, about 0.52 s, just past the 0.5 s delay.
    Frames(4);
    EXPECT_FALSE(closing);
}

// One row of the delay table; expected is in seconds, and name serves as both the test's suffix
// and its printed form.
struct DelayCase {
    const char* name;
    int eventType;
    bool useForceDelay;
    float expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as DelayCase.
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

class FeedbackDelay : public AnimationTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(FeedbackDelay, ComesFromTheForcedValueOrTheSequenceOnCloseAndHide) {
    const DelayCase& c = GetParam();
    json node = {{"name", "Fx"},
                 {"components",
                  {{{"type", "RectTransform"}},
                   {{"type", "EffectSequencePlayer"},
                    {"effects",
                     {{{"kind", "punch"}, {"duration", 0.3}},
                      {{"kind", "fade"}, {"delay", 0.2}, {"duration", 0.4}}}}},
                   {{"type", "FeedbackUIAnimation"},
                    {"useForceDelay", c.useForceDelay},
                    {"forceDelay", 0.75},
                    {"_eventType", c.eventType}}}}};
    Engine::TemplateAsset asset{"uitest/Fx.json", node};
    Engine::GameObject* fx = Engine::Prefab::Instantiate(asset, nullptr);
    EXPECT_FLOAT_EQ(fx->GetComponent<FeedbackUIAnimation>()->GetDelay(), c.expected);
}

// The generator turns each name into part of the test's name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedbackDelay,
    ::testing::Values(DelayCase{"OpenOnly", 1, false, 0}, DelayCase{"OpenForced", 1, true, 0.75f},
                      DelayCase{"Close", 2, false, 0.6f}, DelayCase{"Hide", 8, false, 0.6f},
                      DelayCase{"ShowOnly", 4, false, 0}, DelayCase{"CloseForced", 2, true, 0.75f}),
    [](const auto& info) { return std::string(info.param.name); });

// The event type combines the close and hide bits, so opening must leave the panel untouched. The
// fade adds its CanvasGroup only when it plays, which makes a missing component the proof that
// nothing has played.
TEST_F(AnimationTest, AFeedbackOnCloseAndHidePlaysWhenThePopupDoes) {
    WriteTemplate(
        "uitest/popups/Animated.json",
        {{"name", "AnimatedPopup"},
         {"components",
          {{{"type", "RectTransform"}},
           {{"type", "Canvas"}},
           {{"type", "UIPopup"}, {"_popupType", 2}, {"_closeByBackDeviceKey", true}}}},
         {"children",
          {{{"name", "Panel"},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "EffectSequencePlayer"},
               {"effects",
                {{{"kind", "fade"}, {"fromAlpha", 1}, {"toAlpha", 0}, {"duration", 0.4}}}}},
              {{"type", "FeedbackUIAnimation"}, {"_eventType", 2 | 8}}}}}}}});
    UIPopupProcessor::Options options;
    options._popups = {
        {"uitest/popups/Animated.json", Engine::Prefab::Get("uitest/popups/Animated.json")}};
    UIPopupProcessor popups(options);
    UIPopup* popup = popups.OpenPopup(
        std::make_shared<PopupOpenProperties>(ProjectConstants::UIPopupType::Daily));
    auto* panel = popup->GetGameObject().Find("Panel");
    Frames(2);
    EXPECT_EQ(panel->GetComponent<Engine::CanvasGroup>(), nullptr) << "nothing played on open";

    Engine::Handle<UIPopup> handle(popup);
    popup->Close();
    // Half of the 0.4 s fade from 1 to 0 has passed, hence 0.5.
    Frames(12);  // 0.2 s
    auto* group = panel->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.02f);
    // 23 frames in all, about 0.38 s; the two frames further on make it about 0.42 s, past the
    // sequence's end.
    Frames(11);
    EXPECT_TRUE(handle) << "kept for the sequence's 0.4 s";
    Frames(2);
    EXPECT_FALSE(handle);
}

TEST_F(AnimationTest, TheToastFadesInAfterThreeFramesAndOutWhenClosed) {
    MakeService(UIScreenType::Main, true);
    Engine::TemplateAsset asset{
        "uitest/toasts/Faded.json",
        {{"name", "Toast"},
         {"components",
          {{{"type", "RectTransform"}},
           {{"type", "Canvas"}},
           {{"type", "CanvasGroup"}},
           {{"type", "UIToast"}, {"closeDelay", 5.0}, {"tmp", "Message"}},
           {{"type", "ToastAnimation"}, {"animationDuration", 0.2}}}},
         {"children", {{{"name", "Message"}, {"components", {{{"type", "Text"}}}}}}}}};
    Engine::GameObject* copy = Engine::Prefab::Instantiate(asset, nullptr);
    auto* toast = copy->GetComponent<UIToast>();
    auto* group = copy->GetComponent<Engine::CanvasGroup>();
    // The close delay of 5 s far exceeds the 27 frames this test runs, so the toast goes only
    // because of the explicit Close below.
    toast->Open("hello", {});
    EXPECT_EQ(group->Alpha(), 0.0f);
    Frames(2);
    EXPECT_EQ(group->Alpha(), 0.0f) << "still waiting for its width";
    // After eight frames, three of them spent waiting, at most half of the 0.2 s fade has run, so
    // a linear fade would not exceed 0.5.
    Frames(6);
    EXPECT_GT(group->Alpha(), 0.5f) << "the default curve is ahead of linear";
    EXPECT_LT(group->Alpha(), 1.0f);
    Frames(6);
    EXPECT_EQ(group->Alpha(), 1.0f);

    Engine::Handle<UIToast> handle(toast);
    toast->Close();
    // 11 frames are about 0.18 s, just short of the fade's 0.2 s, and 13 are about 0.22 s.
    Frames(11);
    EXPECT_TRUE(handle);
    EXPECT_LT(group->Alpha(), 0.1f);
    Frames(2);
    EXPECT_FALSE(handle) << "destroyed after its fade";
}

}  // namespace
}  // namespace Velvik::Core::Services::UI::Testing
