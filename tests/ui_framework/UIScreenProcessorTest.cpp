/*
 * Pins down how screens open, enter the history and close. Opening a screen announces the change
 * and closes the old screen, while the back key or TryOpenPreviousScreen takes the last record
 * from the history and opens it again. Tests observe this through the history, the list of
 * announced changes and the journal written by the probe screens. The last two are cleared just
 * before the steps of interest, so that setup does not show up in them.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "tests/ui_framework/UiFrameworkFixture.h"

namespace Velvik::Core::Services::UI::Testing {
namespace {

using ProjectConstants::UIScreenType;
using Changes = std::vector<std::pair<UIScreenType, UIScreenType>>;

class UIScreenProcessorTest : public UiFrameworkFixture {
protected:
    void SetUp() override {
        UiFrameworkFixture::SetUp();
        MakeService(UIScreenType::Loading, true);
        screens = &service->Screens();
        // Subscribed after the service has opened its first screen, so that opening is not in the
        // list. The lambda captures this fixture, whose list must live as long as events can
        // arrive.
        screens->ScreenChanged.Add(
            [this](UIScreenType from, UIScreenType to) { changes.emplace_back(from, to); });
        // The journal is shared by the whole process, so this drops entries of earlier tests and
        // of the first screen.
        Journal().clear();
    }
    std::shared_ptr<ScreenOpenProperties> Props(UIScreenType type) {
        return std::make_shared<ScreenOpenProperties>(type);
    }
    // Gives null when the open screen is not a ProbeScreen, so callers must expect one before they
    // use the result.
    ProbeScreen* Open() const { return dynamic_cast<ProbeScreen*>(screens->OpenedScreen()); }
    UIScreenType OpenType() const { return screens->OpenedScreen()->ScreenType(); }

    UIScreenProcessor* screens = nullptr;
    Changes changes;
};

TEST_F(UIScreenProcessorTest, BackReopensThePreviousScreenWithTheSameArgumentsObject) {
    auto main = Props(UIScreenType::Main);
    screens->OpenScreen(main, true, true);
    screens->OpenScreen(Props(UIScreenType::Category), true, true);
    ASSERT_EQ(screens->History().size(), 2u);  // Loading (saved first screen), Main
    changes.clear();

    EXPECT_TRUE(screens->TryOpenPreviousScreen());
    EXPECT_EQ(OpenType(), UIScreenType::Main);
    EXPECT_EQ(Open()->openedWith, main) << "the very object, not a copy";
    EXPECT_EQ(changes, (Changes{{UIScreenType::Category, UIScreenType::Main}}));
    // Going back takes Main out of the history and does not put Category in, so the size drops
    // from 2 to 1.
    EXPECT_EQ(screens->History().size(), 1u);

    EXPECT_TRUE(screens->TryOpenPreviousScreen());
    EXPECT_EQ(OpenType(), UIScreenType::Loading);
    EXPECT_FALSE(screens->TryOpenPreviousScreen()) << "history is empty";
    EXPECT_EQ(OpenType(), UIScreenType::Loading);
    // Two successful returns give two changes. The third attempt found an empty history and
    // announced nothing.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(UIScreenProcessorTest, AnUnsavedOpeningIsNeverPushedAndKeepsTheEarlierRecord) {
    // A saved, B with (false, false), C with (true, true): only A is in the history.
    auto main = Props(UIScreenType::Main);
    // Traced by the flags: Main becomes the current record without Loading being pushed, the next
    // opening leaves that record in place, and Sound pushes it. The history therefore holds Main
    // alone.
    screens->OpenScreen(main, false, true);
    screens->OpenScreen(Props(UIScreenType::Loading), false, false);
    screens->OpenScreen(Props(UIScreenType::Sound), true, true);
    ASSERT_EQ(screens->History().size(), 1u);
    EXPECT_EQ(screens->History().back(), main);

    Back();
    EXPECT_EQ(OpenType(), UIScreenType::Main);
    EXPECT_EQ(Open()->openedWith, main);
}

TEST_F(UIScreenProcessorTest, ReopeningTheOpenTypeMakesAFreshCopyAndAnnouncesTheChange) {
    UIScreen* first = screens->OpenScreen(Props(UIScreenType::Main));
    Engine::Handle<UIScreen> firstHandle(first);
    Journal().clear();
    changes.clear();

    UIScreen* second = screens->OpenScreen(Props(UIScreenType::Main));
    EXPECT_NE(first, second);
    EXPECT_EQ(changes, (Changes{{UIScreenType::Main, UIScreenType::Main}}));
    // The new screen opens before the event and before the old one closes.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"open Main", "close Main"}));
    // The old screen can still be read here because it is destroyed at the end of the frame. After
    // the next line only the handle may be used.
    EXPECT_TRUE(first->IsClosing());
    Frames(1);
    EXPECT_FALSE(firstHandle) << "no close delay: destroyed at the end of the frame";
}

TEST_F(UIScreenProcessorTest, EveryScreenTakesTheStartSortOrderUnderTheHolder) {
    UIScreen* a = screens->OpenScreen(Props(UIScreenType::Main));
    UIScreen* b = screens->OpenScreen(Props(UIScreenType::Sound));
    EXPECT_EQ(a->GetComponent<Engine::Canvas>()->SortOrder(), 10);
    EXPECT_EQ(b->GetComponent<Engine::Canvas>()->SortOrder(), 10);
    Engine::GameObject* holder = screens->GetOptions().ScreenHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(b->GetGameObject().Parent(), holder);
    // Both screens have the same sort order, so what sets the new one apart is its place as the
    // last child of the holder.
    EXPECT_EQ(b->GetGameObject().SiblingIndex(), static_cast<int>(holder->ChildCount()) - 1);
}

TEST_F(UIScreenProcessorTest, ATypeWithoutTemplateFailsAndChangesNothing) {
    UIScreen* open = screens->OpenScreen(Props(UIScreenType::Main));
    const size_t history = screens->History().size();
    changes.clear();

    // This type has no template. The checks below show that the failure comes before the history,
    // the current record or the open screen is changed.
    EXPECT_EQ(screens->OpenScreen(Props(UIScreenType::TalkingCactus)), nullptr);
    EXPECT_TRUE(world->Logged("No screen template of type 32768"));
    EXPECT_EQ(screens->OpenedScreen(), open);
    EXPECT_EQ(screens->History().size(), history);
    EXPECT_EQ(screens->OpenedScreenProperties()->screenType, UIScreenType::Main);
    EXPECT_TRUE(changes.empty());
}

TEST_F(UIScreenProcessorTest, AClosedScreenStaysForItsLongestActivePartDelay) {
    screens->OpenScreen(Props(UIScreenType::SoundMatchGame));
    Engine::Handle<UIScreen> game(screens->OpenedScreen());
    screens->OpenScreen(Props(UIScreenType::Main));
    ASSERT_TRUE(game);
    // At 60 frames a second, 27 frames are 0.45 s, just short of the 0.5 s delay. Five more make
    // 32 frames, about 0.53 s, which is past it but far from 3 s.
    Frames(27);  // 0.45 s
    EXPECT_TRUE(game) << "its 0.5 s part is still animating";
    Frames(5);
    EXPECT_FALSE(game) << "the inactive part's 3 s do not count";
}

TEST_F(UIScreenProcessorTest, AScreenThatRewritesBackHandlesTheKeyAndHistoryStays) {
    screens->OpenScreen(Props(UIScreenType::Main));
    screens->OpenScreen(Props(UIScreenType::GamesMenu));
    Frames(1);  // its first per-frame step comes after Start
    const size_t history = screens->History().size();
    Journal().clear();

    Back();
    EXPECT_EQ(OpenType(), UIScreenType::GamesMenu);
    EXPECT_EQ(screens->History().size(), history);
    // The single entry also shows that no screen was opened or closed by the key.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"back GamesMenu"}));
}

// Does without the setup above, which saves the first screen, because this test needs the service
// started with an unsaved one.
class UIServiceStartTest : public UiFrameworkFixture {};

TEST_F(UIServiceStartTest, AnUnsavedFirstScreenIsNeverReachedByBack) {
    MakeService(UIScreenType::Loading, false);
    ASSERT_NE(service->Screens().OpenedScreen(), nullptr);
    EXPECT_EQ(service->Screens().OpenedScreen()->ScreenType(), UIScreenType::Loading);

    service->Screens().OpenScreen(std::make_shared<ScreenOpenProperties>(UIScreenType::Main));
    // The first screen left no record, so opening Main has nothing to push. The back key then
    // finds an empty history and Main stays.
    EXPECT_TRUE(service->Screens().History().empty());
    Back();
    EXPECT_EQ(service->Screens().OpenedScreen()->ScreenType(), UIScreenType::Main);
}

}  // namespace
}  // namespace Velvik::Core::Services::UI::Testing
