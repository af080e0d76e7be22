/*
 * Checks how the bottom bar follows screen changes: which button is inert, when the bar slides
 * away and how it returns. Each test gets its own copy of the bar beside the running menu. Most
 * tests raise the screen change by hand and then step frames to watch the slide, while the last
 * presses the buttons and looks at the screen that opens. The slide lasts 18 frames, and the frame
 * counts below depend on that.
 */
#include "catalogue/BottomNavigation.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/menu/MenuFixture.h"
#include "tests/menu/MenuTestContent.h"
#include "ui/UIService.h"

namespace Gigglewick::Testing {
namespace {

using ProjectConstants::UIScreenType;

/// A second copy of the authored bar, raised screen changes by hand.
class BottomNavigationTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The menu has to be up before the copy is made, so that the copy starts with the main
        // screen open.
        SkipLoading();
        auto bar = MenuTestContent::AppTemplate("templates/widgets/BottomNavigation.json");
        bar["name"] = "TestBar";
        MenuTestContent::Write("menutest/Bar.json", bar);
        root = Engine::Prefab::Instantiate("menutest/Bar.json", nullptr);
        Frames(1);
    }
    Engine::Button* ButtonOf(const std::string& name) const {
        return root->Find("BannerOffset/Bar/" + name)->GetComponent<Engine::Button>();
    }
    Engine::GameObject* Bar() const { return root->Find("BannerOffset/Bar"); }
    Engine::Vector2 BarPosition() const {
        // The cast relies on the bar, as a UI object, having a RectTransform for its transform.
        return static_cast<Engine::RectTransform&>(Bar()->GetTransform()).AnchoredPosition();
    }
    void Change(UIScreenType from, UIScreenType to) { Ui().ScreenChanged().Raise(from, to); }

    Engine::GameObject* root = nullptr;
};

TEST_F(BottomNavigationTest, StartsWithTheMainMenuButtonInert) {
    // The button of the screen being shown is the inert one, and the menu starts on Main.
    EXPECT_FALSE(ButtonOf("NavMain")->Interactable());
    EXPECT_TRUE(ButtonOf("NavGamesMenu")->Interactable());
}

TEST_F(BottomNavigationTest, OnAScreenWithAButtonOnlyThatButtonIsInert) {
    Change(UIScreenType::Main, UIScreenType::GamesMenu);
    EXPECT_TRUE(Bar()->ActiveSelf());
    EXPECT_TRUE(ButtonOf("NavMain")->Interactable());
    EXPECT_FALSE(ButtonOf("NavGamesMenu")->Interactable());
}

TEST_F(BottomNavigationTest, SlidesAwayOnOtherScreensAndComesBackWithTheMenu) {
    const float height = static_cast<Engine::RectTransform&>(Bar()->GetTransform()).Size().y;
    // With a height of zero the position checks below could not tell a hidden bar from a resting
    // one.
    ASSERT_GT(height, 0);
    Change(UIScreenType::Main, UIScreenType::Category);
    // Half of the slide: the bar must be between its resting place at 0 and its hidden place at
    // -height, and still active.
    Frames(9);
    EXPECT_TRUE(Bar()->ActiveSelf());
    EXPECT_LT(BarPosition().y, 0);
    EXPECT_GT(BarPosition().y, -height);
    Frames(9);  // 0.3 s
    EXPECT_FLOAT_EQ(BarPosition().y, -height);
    // The bar is switched off only once it has arrived, or the slide would not be seen.
    EXPECT_FALSE(Bar()->ActiveSelf());

    Change(UIScreenType::Category, UIScreenType::Main);
    // On the way back the bar is active and its buttons are up to date at once, before the slide
    // has run.
    EXPECT_TRUE(Bar()->ActiveSelf());
    EXPECT_FALSE(ButtonOf("NavMain")->Interactable());
    EXPECT_TRUE(ButtonOf("NavGamesMenu")->Interactable());
    Frames(18);
    EXPECT_EQ(BarPosition(), (Engine::Vector2{0, 0}));
    EXPECT_TRUE(Bar()->ActiveSelf());
}

TEST_F(BottomNavigationTest, ReturningBeforeTheSlideEndsKeepsTheBar) {
    Change(UIScreenType::Main, UIScreenType::Category);
    Frames(5);
    Change(UIScreenType::Category, UIScreenType::Main);
    // Longer than a full slide, so a hiding step left over from the interrupted slide would have
    // run by now and switched the bar off.
    Frames(30);
    EXPECT_TRUE(Bar()->ActiveSelf());
    EXPECT_EQ(BarPosition(), (Engine::Vector2{0, 0}));
}

TEST_F(BottomNavigationTest, AButtonOpensItsScreen) {
    ButtonOf("NavGamesMenu")->Press();
    EXPECT_EQ(Ui().Screens().OpenedScreen()->ScreenType(), UIScreenType::GamesMenu);
    // Makes sure the press below counts, whatever state the bar has left the button in.
    ButtonOf("NavMain")->SetInteractable(true);
    // Opens a screen other than Main first, so that the last check proves the press changed the
    // screen.
    Ui().Screens().OpenScreen(std::make_shared<Velvik::Core::Services::UI::ScreenOpenProperties>(
                                  UIScreenType::VipGamesMenu),
                              true, true);
    ButtonOf("NavMain")->Press();
    EXPECT_EQ(Ui().Screens().OpenedScreen()->ScreenType(), UIScreenType::Main);
}

}  // namespace
}  // namespace Gigglewick::Testing
