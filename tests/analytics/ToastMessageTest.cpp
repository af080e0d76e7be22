/*
 * Checks the game's own toast and the native one. SetUp creates the CustomToast template that
 * ShowCustom writes to and keeps its canvas group and label, through which the tests follow
 * opacity and text. They sample one timeline: fully visible by 0.25 s, fading from 1 s and gone by
 * 1.25 s. The native toast is whichever implementation is installed in Sdks, so that test swaps a
 * simulated phone for the desktop one.
 */
#include <gtest/gtest.h>

#include "analytics/CustomToast.h"
#include "analytics/ToastMessage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "platform/sim/SimNativeToast.h"
#include "platform/system/SystemNativeToast.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace Gigglewick::Testing {
namespace {

class ToastMessageTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        root = Engine::Prefab::Instantiate("templates/ui/CustomToast.json", nullptr);
        ASSERT_NE(root, nullptr);
        group = root->GetComponent<Engine::CanvasGroup>();
        label = root->GetComponentInChildren<Engine::TextLabel>();
        ASSERT_NE(group, nullptr);
        ASSERT_NE(label, nullptr);
        // Gives the toast a frame to start before a test sends it a message.
        Frames(1);
    }
    float Alpha() const { return group->Alpha(); }

    Engine::GameObject* root = nullptr;
    Engine::CanvasGroup* group = nullptr;
    Engine::TextLabel* label = nullptr;
};

TEST_F(ToastMessageTest, FadesInStaysAndFadesOutOnUnscaledTime) {
    Engine::Time::SetTimeScale(0);  // a paused game: the toast plays on
    ToastMessage::ShowCustom("Video failed");
    EXPECT_EQ(label->GetText(), "Video failed");
    Seconds(0.1);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    // 0.25 s in all, the end of the fade-in.
    Seconds(0.15);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Seconds(0.7);  // 0.95 s: still on show
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Seconds(0.3);  // 1.25 s: faded out
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    // The time scale is global, so it is put back for the tests that follow.
    Engine::Time::SetTimeScale(1);
}

TEST_F(ToastMessageTest, ASecondMessageReplacesTheFirstAtOnceAndStaysItsOwnTime) {
    ToastMessage::ShowCustom("first");
    Seconds(0.3);
    ASSERT_FLOAT_EQ(Alpha(), 1.0f);
    ToastMessage::ShowCustom("second");
    EXPECT_EQ(label->GetText(), "second");
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "the first one's sequence ends at once";
    Seconds(0.25);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    // The first would have started fading at 1.0 s; the second stays until 0.3 + 1.0 s.
    Seconds(0.7);
    // Now 1.25 s after the first message and 0.95 s after the second. Had the first sequence kept
    // running, the toast would be invisible by now.
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Seconds(0.1);  // 1.05 s after the second: fading
    EXPECT_LT(Alpha(), 1.0f);
    // 1.25 s after the second message, the end of its own fade-out.
    Seconds(0.2);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(ToastMessageTest, WithoutACustomToastInTheScenesNothingIsShown) {
    Engine::Destroy(root);
    // Lets the destruction take effect, so that ShowCustom cannot find the old toast.
    Frames(1);
    ToastMessage::ShowCustom("nobody sees this");
    Frames(2);
    EXPECT_EQ(ToastMessage::CustomInstance(), nullptr);
}

TEST_F(ToastMessageTest, TheInstanceIsFoundOrMadeOnce) {
    ToastMessage* made = ToastMessage::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "Auto_ToastMessage");
    // The second call has to find the object made by the first and not add another.
    EXPECT_EQ(ToastMessage::Instance(), made);
}

TEST_F(ToastMessageTest, ThePhonesToastShowsEachTextAndTheDesktopOnlyLogsIt) {
    Platform::Sim::SimNativeToast phone;
    // Only the address is handed over and the toast is a local, so it has to stay alive for as
    // long as it is installed.
    Platform::Sdks::SetNativeToast(&phone);
    ToastMessage::ShowNative("first");
    ToastMessage::ShowNative("second");  // replaces the first at once
    Frames(1);
    // Collects the texts of labels whose path begins with NativeToast/, which keeps the fixture's
    // own CustomToast label out of the result.
    auto toasts = [&] {
        std::vector<std::string> texts;
        for (auto* label : world->runtime().FindComponents<Engine::TextLabel>()) {
            if (label->GetGameObject().Path().rfind("NativeToast/", 0) == 0) {
                texts.push_back(label->GetText());
            }
        }
        return texts;
    };
    EXPECT_EQ(toasts(), std::vector<std::string>{"second"});
    Seconds(2.1);
    EXPECT_TRUE(toasts().empty()) << "a short toast lasts 2 s";

    Platform::System::SystemNativeToast desktop;
    Platform::Sdks::SetNativeToast(&desktop);
    ToastMessage::ShowNative("on the desktop");
    Frames(1);
    // The desktop version puts no label into the scene; the log is where its text goes.
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(Logged("on the desktop"));
    // Uninstalled before the local toasts go out of scope, or Sdks would be left pointing at a
    // destroyed object.
    Platform::Sdks::SetNativeToast(nullptr);
}

}  // namespace
}  // namespace Gigglewick::Testing
