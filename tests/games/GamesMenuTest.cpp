/*
 * Checks, once for each of four games, that its menu button opens it on top of the games menu and
 * that the back key then leads to the menu and on to the main screen. OpenGame does the opening,
 * and the screen history shows what lies underneath.
 */
#include "tests/games/GamesFixture.h"
#include "ui/UIService.h"

namespace Gigglewick::Testing {
namespace {

using ProjectConstants::UIScreenType;

class GamesMenuTest : public GamesFixture, public ::testing::WithParamInterface<UIScreenType> {};

TEST_P(GamesMenuTest, AButtonOpensItsGameOverTheMenuAndBackReturnsToIt) {
    OpenGame(GetParam());
    // Calling back() on an empty history is undefined, so this has to stop the test first.
    ASSERT_FALSE(Ui().Screens().History().empty());
    EXPECT_EQ(Ui().Screens().History().back()->screenType, UIScreenType::GamesMenu);
    Seconds(0.5);
    Back();
    EXPECT_EQ(OpenType(), UIScreenType::GamesMenu);
    Back();
    EXPECT_EQ(OpenType(), UIScreenType::Main);
}

INSTANTIATE_TEST_SUITE_P(Games, GamesMenuTest,
                         ::testing::Values(UIScreenType::SoundMatchGame, UIScreenType::SoundHitGame,
                                           UIScreenType::SoundRowGame, UIScreenType::RhythmMenu),
                         [](const auto& info) {
                             // Test names must be unique within the suite: a fifth game needs its
                             // own case, or it would share Row with SoundRowGame.
                             switch (info.param) {
                                 case UIScreenType::SoundMatchGame:
                                     return std::string("Match");
                                 case UIScreenType::SoundHitGame:
                                     return std::string("Hit");
                                 case UIScreenType::RhythmMenu:
                                     return std::string("Rhythm");
                                 default:
                                     return std::string("Row");
                             }
                         });

}  // namespace
}  // namespace Gigglewick::Testing
