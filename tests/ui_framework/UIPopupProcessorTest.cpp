/*
 * Checks the popup stack: what happens to a popup when another opens over it, how their canvases
 * are sorted, and whether the back key or a touch reaches them. SetUp opens Sound over Main, so a
 * back key that gets past the popups shows up as a return to Main, and one that is held back
 * leaves Sound open. A closed popup is destroyed at the end of the frame, so tests that outlast it
 * watch a handle and not the raw pointer.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "tests/ui_framework/UiFrameworkFixture.h"

namespace Velvik::Core::Services::UI::Testing {
namespace {

using ProjectConstants::UIPopupType;
using ProjectConstants::UIScreenType;

class UIPopupProcessorTest : public UiFrameworkFixture {
protected:
    void SetUp() override {
        UiFrameworkFixture::SetUp();
        MakeService(UIScreenType::Main, true);
        service->Screens().OpenScreen(std::make_shared<ScreenOpenProperties>(UIScreenType::Sound));
        popups = &service->Popups();
    }
    UIPopup* OpenPopup(UIPopupType type,
                       PopupCombinationType combination = PopupCombinationType::Close) {
        return popups->OpenPopup(std::make_shared<PopupOpenProperties>(type, combination));
    }
    static int SortOrder(UIPopup* popup) {
        return popup->GetComponent<Engine::Canvas>()->SortOrder();
    }
    UIScreenType OpenScreenType() { return service->Screens().OpenedScreen()->ScreenType(); }

    UIPopupProcessor* popups = nullptr;
};

// The state expected right after the second popup opens, before any frame has run. That is why a
// popup below can be both closing and active.
struct CombinationCase {
    PopupCombinationType combination;
    // A closing popup leaves the stack at once, so this is 1 for Close and 2 for the types that
    // keep the popup below.
    size_t stackWithBoth;
    bool belowClosing, belowActive;
    int belowOrder, topOrder;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it has
// to stay in the namespace of the struct.
void PrintTo(const CombinationCase& c, std::ostream* os) {
    *os << "combination " << static_cast<int>(c.combination);
}

class PopupCombination : public UIPopupProcessorTest,
                         public ::testing::WithParamInterface<CombinationCase> {};

TEST_P(PopupCombination, TreatsThePopupBelowAndOrdersTheStack) {
    const CombinationCase& c = GetParam();
    UIPopup* a = OpenPopup(UIPopupType::FailConection);
    // The handle turns false once the popup is destroyed. In the Close case the raw pointer must
    // not be used after the first frame.
    Engine::Handle<UIPopup> below(a);
    int hidden = 0, shown = 0;
    // Both counters are attached after the popup has opened, so its first appearance is not
    // counted.
    a->Hidden.Add([&] { ++hidden; });
    a->Shown.Add([&] { ++shown; });
    EXPECT_EQ(SortOrder(a), 101);

    UIPopup* b = OpenPopup(UIPopupType::Daily, c.combination);
    EXPECT_EQ(popups->OpenedPopups().size(), c.stackWithBoth);
    EXPECT_EQ(popups->TopPopup(), b);
    EXPECT_EQ(a->IsClosing(), c.belowClosing);
    EXPECT_EQ(a->GetGameObject().ActiveSelf(), c.belowActive);
    EXPECT_EQ(a->IsHidden(), c.combination == PopupCombinationType::Hide);
    EXPECT_EQ(hidden, c.combination == PopupCombinationType::Hide ? 1 : 0);
    // Sort orders follow the place in the stack: 101 for the first popup and 102 for the second.
    // With Close the first has already left, so the newcomer gets 101 as well.
    EXPECT_EQ(SortOrder(a), c.belowOrder);
    EXPECT_EQ(SortOrder(b), c.topOrder);

    b->Close();
    Frames(1);
    // Here both popups are gone after one frame, so nothing is left to uncover and the next back
    // key goes to the screen.
    if (c.combination == PopupCombinationType::Close) {
        EXPECT_TRUE(popups->OpenedPopups().empty());
        EXPECT_FALSE(below);
        Back();
        EXPECT_EQ(OpenScreenType(), UIScreenType::Main) << "the back key reaches the screen again";
        return;
    }
    ASSERT_EQ(popups->TopPopup(), a);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    // An overlaid popup was never hidden, so it is not announced as shown again when the one above
    // it closes.
    EXPECT_EQ(shown, c.combination == PopupCombinationType::Hide ? 1 : 0);
    Back();
    EXPECT_FALSE(below) << "the popup below is the top again: the back key closed it";
    EXPECT_TRUE(popups->OpenedPopups().empty());
    EXPECT_EQ(OpenScreenType(), UIScreenType::Sound);
}

// Each row lists the combination, the stack size, closing and active for the popup below, then the
// sort orders of the lower and upper popup.
INSTANTIATE_TEST_SUITE_P(
    Types, PopupCombination,
    ::testing::Values(CombinationCase{PopupCombinationType::Close, 1, true, true, 101, 101},
                      CombinationCase{PopupCombinationType::Overlay, 2, false, true, 101, 102},
                      CombinationCase{PopupCombinationType::Hide, 2, false, false, 101, 102}),
    [](const auto& info) {
        switch (info.param.combination) {
            case PopupCombinationType::Close:
                return std::string("Close");
            case PopupCombinationType::Overlay:
                return std::string("Overlay");
            case PopupCombinationType::Hide:
                return std::string("Hide");
        }
        return std::string("Unknown");
    });

TEST_F(UIPopupProcessorTest, BackClosesAPopupThatAllowsItAndLeavesTheScreen) {
    Engine::Handle<UIPopup> popup(OpenPopup(UIPopupType::Daily));
    Back();
    EXPECT_FALSE(popup) << "closed, and with no close delay gone at the end of the frame";
    EXPECT_EQ(popups->TopPopup(), nullptr);
    EXPECT_EQ(OpenScreenType(), UIScreenType::Sound);
    // With the stack empty, the second key press is the one that reaches the screen.
    Back();
    EXPECT_EQ(OpenScreenType(), UIScreenType::Main);
}

TEST_F(UIPopupProcessorTest, APopupThatRefusesBackSwallowsTheKey) {
    UIPopup* popup = OpenPopup(UIPopupType::PremiumSoundsOffer);
    // Two presses show that the refusal lasts and that the second one is not passed on to the
    // screen either.
    Back();
    Back();
    EXPECT_FALSE(popup->IsClosing());
    EXPECT_EQ(popups->TopPopup(), popup);
    EXPECT_EQ(OpenScreenType(), UIScreenType::Sound);
    EXPECT_EQ(service->Screens().History().size(), 1u);
}

TEST_F(UIPopupProcessorTest, AClickOnTheBackdropClosesOnlyPopupsThatAskForIt) {
    UIPopup* stubborn = OpenPopup(UIPopupType::PremiumSoundsOffer);
    Frames(1);
    // Press and release are injected before the same frame, which makes a full click.
    Engine::Input::InjectPointerDown({540, 960});
    Engine::Input::InjectPointerUp({540, 960});
    Frames(1);
    EXPECT_FALSE(stubborn->IsClosing());

    // Daily opens with the default Close combination, which also closes the stubborn popup. That
    // is why no popup is left on top once the click has closed Daily.
    Engine::Handle<UIPopup> daily(OpenPopup(UIPopupType::Daily));
    Frames(1);
    Engine::Input::InjectPointerDown({540, 960});
    Engine::Input::InjectPointerUp({540, 960});
    Frames(1);
    EXPECT_FALSE(daily);
    EXPECT_EQ(popups->TopPopup(), nullptr);
}

TEST_F(UIPopupProcessorTest, ATypeWithoutTemplateFailsAndLeavesTheStack) {
    UIPopup* a = OpenPopup(UIPopupType::Daily);
    // A successful opening with the default combination would close the popup below. The checks
    // show that a missing template is noticed before that popup is touched.
    EXPECT_EQ(OpenPopup(static_cast<UIPopupType>(64)), nullptr);
    EXPECT_TRUE(world->Logged("No popup template of type 64"));
    EXPECT_EQ(popups->TopPopup(), a);
    EXPECT_FALSE(a->IsClosing());
}

}  // namespace
}  // namespace Velvik::Core::Services::UI::Testing
