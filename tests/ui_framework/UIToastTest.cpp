/*
 * Checks the toast's label width, its replacement by a newer toast and the ways it closes. A
 * single toast is on show at a time, so ShowToast closes the current one as part of opening the
 * next. Layout and destruction need frames to take effect, which is why the tests step frames
 * before they measure a width or expect a handle to be empty.
 */
#include <gtest/gtest.h>

#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "tests/ui_framework/UiFrameworkFixture.h"

namespace Velvik::Core::Services::UI::Testing {
namespace {

using ProjectConstants::UIScreenType;
using ProjectConstants::UIToastType;

class UIToastTest : public UiFrameworkFixture {
protected:
    void SetUp() override {
        UiFrameworkFixture::SetUp();
        MakeService(UIScreenType::Main, true);
        toasts = &service->Toasts();
    }
    // Layout sets this width, so it means something only after a frame has run.
    static float Width(UIToast* toast) { return toast->Label()->GetRectTransform().Size().x; }

    UIToastProcessor* toasts = nullptr;
};

TEST_F(UIToastTest, ALongTextIsCappedAtExactlyTheMaximumTwoFramesAfterOpening) {
    UIToast* toast = toasts->ShowToast(
        UIToastType::Info, "This message is far too long to fit on a single line of a toast");
    ASSERT_NE(toast, nullptr);
    ASSERT_NE(toast->Label(), nullptr);
    Frames(1);
    // The width is capped one frame after the label has been fitted, so for one frame it is wider
    // than allowed.
    EXPECT_GT(Width(toast), 400.0f) << "first the label takes its text's width";
    Frames(1);
    EXPECT_EQ(Width(toast), 400.0f);
    // With the fit still on, the next layout would stretch the label back to its text's width.
    EXPECT_FALSE(toast->Label()->HorizontalFit());
    EXPECT_EQ(toast->Label()->GetRectTransform().Size().y, 80.0f) << "height unchanged";
    Frames(5);
    EXPECT_EQ(Width(toast), 400.0f) << "later layouts leave it";
}

TEST_F(UIToastTest, AShortTextKeepsItsNaturalWidth) {
    UIToast* toast = toasts->ShowToast(UIToastType::Info, "Saved");
    Frames(1);
    const float natural = Width(toast);
    Frames(3);
    EXPECT_GT(natural, 0.0f);
    EXPECT_LT(natural, 400.0f);
    EXPECT_EQ(Width(toast), natural);
    EXPECT_TRUE(toast->Label()->HorizontalFit());
}

TEST_F(UIToastTest, ANewToastReplacesTheOneOnShow) {
    UIToast* first = toasts->ShowToast(UIToastType::Info, "first");
    int firstClosed = 0;
    first->Closed.Add([&] { ++firstClosed; });
    Frames(1);
    UIToast* second = toasts->ShowToast(UIToastType::Info, "second");
    // No frame has run since the second call, so Closed is raised inside ShowToast itself.
    EXPECT_EQ(firstClosed, 1);
    EXPECT_TRUE(first->IsClosing());
    EXPECT_EQ(toasts->OpenedToast(), second);
    EXPECT_EQ(second->Label()->GetText(), "second");
    Frames(1);
    // The first one is gone; a third toast must not try to close it again.
    UIToast* third = toasts->ShowToast(UIToastType::Info, "third");
    EXPECT_TRUE(second->IsClosing());
    EXPECT_EQ(toasts->OpenedToast(), third);
    EXPECT_EQ(firstClosed, 1);
}

TEST_F(UIToastTest, AToastClosesByItselfAfterItsDelayOrEarlierWhenTouched) {
    UIToast* timed = toasts->ShowToast(UIToastType::Info, "timed");
    Engine::Handle<UIToast> timedHandle(timed);
    // The two waits bracket the delay: still open at 1.9 s, gone by 2.1 s. The raw pointer must
    // not be used after the second wait.
    world->Seconds(1.9);
    EXPECT_FALSE(timed->IsClosing());
    world->Seconds(0.2);
    EXPECT_FALSE(timedHandle);
    EXPECT_EQ(toasts->OpenedToast(), nullptr);

    Engine::Handle<UIToast> touched(toasts->ShowToast(UIToastType::Info, "touch me"));
    Frames(2);
    Engine::Input::InjectPointerDown({540, 960});
    // The press alone closes the toast; no release is needed.
    Frames(1);
    EXPECT_FALSE(touched) << "closed by the touch";
    EXPECT_EQ(toasts->OpenedToast(), nullptr);
    // Ends the press so that the pointer is not left held down.
    Engine::Input::InjectPointerUp({540, 960});
    Frames(1);
}

TEST_F(UIToastTest, AnUnknownTypeFailsWithoutTouchingTheToastOnShow) {
    UIToast* shown = toasts->ShowToast(UIToastType::Info, "kept");
    // Type 2 has no template. The failure has to come before the current toast is closed, or the
    // user would be left with none.
    EXPECT_EQ(toasts->ShowToast(static_cast<UIToastType>(2), "lost"), nullptr);
    EXPECT_TRUE(world->Logged("No toast template of type 2"));
    EXPECT_EQ(toasts->OpenedToast(), shown);
    EXPECT_FALSE(shown->IsClosing());
}

}  // namespace
}  // namespace Velvik::Core::Services::UI::Testing
