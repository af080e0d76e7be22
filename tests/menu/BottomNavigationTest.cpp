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

/// The authored bar with a second button for the games menu, raised screen changes by hand.
class BottomNavigationTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        SkipLoading();
        auto bar = MenuTestContent::AppTemplate("templates/widgets/BottomNavigation.json");
        auto& barNode = bar["children"][0];
        auto& nav = MenuTestContent::Component(barNode, "BottomNavigation");
        nav["buttons"].push_back({{"screenType", 16}, {"button", "Bar/Games"}});
        auto games = barNode["children"].back();
        games["name"] = "Games";
        barNode["children"].push_back(games);
        bar["name"] = "TestBar";
        MenuTestContent::Write("menutest/Bar.json", bar);
        root = Engine::Prefab::Instantiate("menutest/Bar.json", nullptr);
        Frames(1);
    }
    Engine::Button* ButtonOf(const std::string& name) const {
        return root->Find("Bar/" + name)->GetComponent<Engine::Button>();
    }
    Engine::GameObject* Bar() const { return root->Find("Bar"); }
    Engine::Vector2 BarPosition() const {
        return static_cast<Engine::RectTransform&>(Bar()->GetTransform()).AnchoredPosition();
    }
    void Change(UIScreenType from, UIScreenType to) { Ui().ScreenChanged().Raise(from, to); }

    Engine::GameObject* root = nullptr;
};

TEST_F(BottomNavigationTest, StartsWithTheMainMenuButtonInert) {
    EXPECT_FALSE(ButtonOf("Sounds")->Interactable());
    EXPECT_TRUE(ButtonOf("Games")->Interactable());
}

TEST_F(BottomNavigationTest, OnAScreenWithAButtonOnlyThatButtonIsInert) {
    Change(UIScreenType::Main, UIScreenType::GamesMenu);
    EXPECT_TRUE(Bar()->ActiveSelf());
    EXPECT_TRUE(ButtonOf("Sounds")->Interactable());
    EXPECT_FALSE(ButtonOf("Games")->Interactable());
}

TEST_F(BottomNavigationTest, SlidesAwayOnOtherScreensAndComesBackWithTheMenu) {
    const float height = static_cast<Engine::RectTransform&>(Bar()->GetTransform()).Size().y;
    ASSERT_GT(height, 0);
    Change(UIScreenType::Main, UIScreenType::Category);
    Frames(9);
    EXPECT_TRUE(Bar()->ActiveSelf());
    EXPECT_LT(BarPosition().y, 0);
    EXPECT_GT(BarPosition().y, -height);
    Frames(9);  // 0.3 s
    EXPECT_FLOAT_EQ(BarPosition().y, -height);
    EXPECT_FALSE(Bar()->ActiveSelf());

    Change(UIScreenType::Category, UIScreenType::Main);
    EXPECT_TRUE(Bar()->ActiveSelf());
    EXPECT_FALSE(ButtonOf("Sounds")->Interactable());
    EXPECT_TRUE(ButtonOf("Games")->Interactable());
    Frames(18);
    EXPECT_EQ(BarPosition(), (Engine::Vector2{0, 0}));
    EXPECT_TRUE(Bar()->ActiveSelf());
}

TEST_F(BottomNavigationTest, ReturningBeforeTheSlideEndsKeepsTheBar) {
    Change(UIScreenType::Main, UIScreenType::Category);
    Frames(5);
    Change(UIScreenType::Category, UIScreenType::Main);
    Frames(30);
    EXPECT_TRUE(Bar()->ActiveSelf());
    EXPECT_EQ(BarPosition(), (Engine::Vector2{0, 0}));
}

TEST_F(BottomNavigationTest, AButtonOpensItsScreen) {
    ButtonOf("Games")->Press();  // no games template here: the processor reports it
    ButtonOf("Sounds")->SetInteractable(true);
    Ui().Screens().OpenScreen(std::make_shared<Velvik::Core::Services::UI::ScreenOpenProperties>(
                                  UIScreenType::VipGamesMenu),
                              true, true);
    ButtonOf("Sounds")->Press();
    EXPECT_EQ(Ui().Screens().OpenedScreen()->ScreenType(), UIScreenType::Main);
}

}  // namespace
}  // namespace Gigglewick::Testing
