/*
 * Runs the loading screen in the real main scene and checks its duration, its percent text and
 * what happens when the time is up. By default the main menu opens and the bottom bar appears,
 * while open properties can bring their own duration and action. Time is counted in frames of 1/60
 * second, so each test stops one frame short of the end and then steps over it.
 */
#include <memory>

#include "catalogue/LoadingScreen.h"
#include "core/DataService.h"
#include "engine/ui/Text.h"
#include "tests/menu/MenuFixture.h"
#include "ui/UIService.h"

namespace Gigglewick::Testing {
namespace {

using ProjectConstants::UIScreenType;

class LoadingScreenTest : public MenuFixture {
protected:
    LoadingScreen* Loading() const {
        auto* open = Ui().Screens().OpenedScreen();
        return open ? open->GetGameObject().GetComponent<LoadingScreen>() : nullptr;
    }
    std::string Percent(const Engine::GameObject& screen) const {
        return screen.Find("Percent")->GetComponent<Engine::Text>()->GetText();
    }
    // Counts scene roots by name, so a second bar made by mistake shows up as 2.
    int Bars() const {
        int count = 0;
        for (const auto& root : world->runtime().ActiveScene().Roots()) {
            count += root->Name() == "BottomNavigation" ? 1 : 0;
        }
        return count;
    }
    UIScreenType Open() const { return Ui().Screens().OpenedScreen()->ScreenType(); }
};

TEST_F(LoadingScreenTest, FirstRunTakesTheFirstStartDurationAndCountsToAHundred) {
    ASSERT_EQ(Data().Data().IternalData.SessionNum, 1);
    LoadingScreen* loading = Loading();
    ASSERT_NE(loading, nullptr);
    EXPECT_FLOAT_EQ(loading->Duration(), 4.0f);
    // A handle instead of a raw pointer, because the screen is read again after the main menu has
    // opened and the test must be able to tell whether it still exists.
    Engine::Handle<Engine::GameObject> screen(&loading->GetGameObject());
    EXPECT_EQ(Percent(*screen), "0%");
    EXPECT_EQ(Bars(), 0);

    // 4 seconds are 240 frames; after 239 the text must still read 99% and not round up to 100%.
    Frames(239);
    EXPECT_EQ(Open(), UIScreenType::Loading);
    EXPECT_EQ(Percent(*screen), "99%");
    Frames(1);
    EXPECT_EQ(Open(), UIScreenType::Main);
    ASSERT_TRUE(screen);  // still fading out
    EXPECT_EQ(Percent(*screen), "100%");
    EXPECT_EQ(Bars(), 1);
}

TEST_F(LoadingScreenTest, LaterRunsTakeTheUsualDuration) {
    // The save folder survives the restart, so the session number goes from 1 to 2 and the shorter
    // duration applies.
    Restart();
    ASSERT_EQ(Data().Data().IternalData.SessionNum, 2);
    ASSERT_NE(Loading(), nullptr);
    EXPECT_FLOAT_EQ(Loading()->Duration(), 2.0f);
    Frames(119);
    EXPECT_EQ(Open(), UIScreenType::Loading);
    Frames(1);
    EXPECT_EQ(Open(), UIScreenType::Main);
}

TEST_F(LoadingScreenTest, OpenPropertiesRunTheirActionInsteadAndMakeNoSecondBar) {
    SkipLoading();
    ASSERT_EQ(Bars(), 1);
    int calls = 0;
    Ui().Screens().OpenScreen(
        std::make_shared<LoadingScreen::LoadingScreenProperties>(0.5f, [&calls] { ++calls; }), true,
        true);
    ASSERT_NE(Loading(), nullptr);
    EXPECT_FLOAT_EQ(Loading()->Duration(), 0.5f);
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    // Another second shows that the action runs once and that it replaces opening the main menu.
    Frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Open(), UIScreenType::Loading);
    EXPECT_EQ(Bars(), 1);
}

}  // namespace
}  // namespace Gigglewick::Testing
