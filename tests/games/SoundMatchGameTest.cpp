/*
 * Plays the card-matching game by tapping cards, waiting out the authored times and checking which
 * cards are open, how many remain, which sounds play and which screen is up. Except in the
 * clip-loading test, OpenAuthored or OpenTriples comes first and waits until the cards are
 * enabled. Sets then groups the cards by sound, so a test can pick a match or a mismatch whatever
 * the deal. The waits are sums of kAnim and kEndDelay, so these must stay equal to the times in
 * the game's content.
 */
#include <map>

#include "engine/core/ConfigAsset.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "games/MatchGameCard.h"
#include "games/SoundMatchGame.h"
#include "tests/games/GamesFixture.h"
#include "tests/menu/MenuTestContent.h"
#include "ui/UIService.h"

namespace Gigglewick::Testing {
namespace {

using ProjectConstants::UIScreenType;

// The authored timing: a turn-over, then the card's sound for this long before the verdict.
constexpr double kAnim = 0.4;
// From a tap to its verdict is thus 0.4 + 0.8 = 1.2; the extra 0.05 or 0.1 in the tests steps past
// such a boundary.
constexpr double kEndDelay = 0.8;

class SoundMatchGameTest : public GamesFixture {
protected:
    /// The authored game from the games menu, all clips loaded.
    void OpenAuthored() {
        OpenGame(UIScreenType::SoundMatchGame);
        game = Opened<SoundMatchGame>();
        WaitEnabled();
    }
    /// A copy of the authored screen with `cardsInPair` 3, opened outside the history.
    void OpenTriples() {
        auto node = MenuTestContent::AppTemplate("templates/screens/SoundMatchGame.json");
        auto& settings = MenuTestContent::Component(node, "SoundMatchGame");
        settings["cardPairs"] = 3;
        settings["cardsInPair"] = 3;
        MenuTestContent::Write("menutest/MatchTriples.json", node);
        Engine::GameObject* object =
            Engine::Prefab::Instantiate("menutest/MatchTriples.json", Find("UIRoot/Screens"));
        game = object->GetComponent<SoundMatchGame>();
        // Instantiating the prefab bypasses the UI service, so Open has to be called by hand with
        // the screen's properties.
        game->Open(std::make_shared<Velvik::Core::Services::UI::ScreenOpenProperties>(
            UIScreenType::SoundMatchGame));
        WaitEnabled();
    }
    void WaitEnabled() {
        ASSERT_TRUE(FramesUntil(
            [&] {
                for (const auto& c : game->AllCards()) {
                    if (!c->Enabled()) {
                        return false;
                    }
                }
                // Without this check a screen that has not dealt yet would pass, since the loop
                // finds no disabled card.
                return !game->AllCards().empty();
            },
            2));
        // Lets the fade-in end, so tests start with fully visible cards.
        Seconds(0.3);
    }
    /// The cards of each sound, in deal order.
    std::vector<std::vector<MatchGameCard*>> Sets() const {
        std::map<const SoundsHolder::Sound*, size_t> index;
        std::vector<std::vector<MatchGameCard*>> sets;
        for (const auto& c : game->AllCards()) {
            // The index offered is the slot that emplace_back is about to create, and a known
            // sound keeps its old one. A deal of A, B, A gives A slot 0 and B slot 1, so the sets
            // are {A, A} and {B}. Cards match only if they share the same Sound object.
            auto [it, fresh] = index.emplace(c->Sound().get(), sets.size());
            if (fresh) {
                sets.emplace_back();
            }
            sets[it->second].push_back(c.Get());
        }
        return sets;
    }
    // Reports whether the button accepted the tap, so tests can also assert a refusal. It does not
    // look at the blocking panel, which PanelActive covers.
    static bool Tap(MatchGameCard* card) {
        auto* button = card->GetComponent<Engine::Button>();
        if (!button->IsInteractable()) {
            return false;
        }
        button->Press();
        return true;
    }
    bool PanelActive() const {
        return game->GetGameObject().Find("BlockRaycastPanel")->ActiveSelf();
    }

    // Points into the screen now open; a new deal is a new object and needs a new lookup.
    SoundMatchGame* game = nullptr;
};

TEST_F(SoundMatchGameTest, TheDealHasEverySoundOnAPairOfCardsFromDifferentCategories) {
    OpenAuthored();
    auto sets = Sets();
    ASSERT_EQ(sets.size(), 6u);
    for (const auto& set : sets) {
        EXPECT_EQ(set.size(), 2u);
    }
    // Counts cards, not sounds: 6 sounds on 2 cards each.
    EXPECT_EQ(game->CardsToOpen(), 12);
    EXPECT_FALSE(game->GetGameObject().Find("LoadingPanel")->ActiveSelf());
}

TEST_F(SoundMatchGameTest, ACardTurnsOnWhenItsClipArrivesOrAtOnceWhenTheClipIsThere) {
    // OpenAuthored is not used because it would wait past the disabled state checked here.
    OpenGame(UIScreenType::SoundMatchGame);
    game = Opened<SoundMatchGame>();
    MatchGameCard* card = game->AllCards().front().Get();
    EXPECT_FALSE(card->Enabled());
    EXPECT_FALSE(card->GetComponent<Engine::Button>()->IsInteractable());
    EXPECT_TRUE(game->GetGameObject().Find("LoadingPanel")->ActiveSelf());
    ASSERT_TRUE(FramesUntil([&] { return card->Enabled(); }, 1));
    EXPECT_TRUE(card->GetComponent<Engine::Button>()->IsInteractable());
    auto* group = card->GetComponent<Engine::CanvasGroup>();
    EXPECT_LT(group->Alpha(), 0.5f);  // fades in from the dimmed look
    Seconds(0.3);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_FALSE(game->GetGameObject().Find("LoadingPanel")->ActiveSelf());

    // Every clip of the catalogue already there: the next deal starts enabled.
    Back();
    Seconds(0.5);  // the game has gone and released its clips
    auto catalogue = Engine::ConfigAsset::Load<SoundsHolder>("catalogues/MainSounds.json");
    for (const auto& category : catalogue->SoundCategories()) {
        category->LoadSounds();
    }
    Frames(2);
    OpenGame(UIScreenType::SoundMatchGame);
    game = Opened<SoundMatchGame>();
    // There is no wait after opening: cards whose clips are loaded must not need one.
    for (const auto& c : game->AllCards()) {
        EXPECT_TRUE(c->Enabled());
        EXPECT_TRUE(c->GetComponent<Engine::Button>()->IsInteractable());
    }
}

TEST_F(SoundMatchGameTest, AMismatchedPairClosesBothAfterTheSecondSoundPlayed) {
    OpenAuthored();
    auto sets = Sets();
    MatchGameCard* a = sets[0][0];
    MatchGameCard* b = sets[1][0];
    ASSERT_TRUE(Tap(a));
    Seconds(kAnim + 0.1);
    ASSERT_TRUE(Tap(b));
    // Counting from the first tap, b is tapped at 0.5 and face up at 0.9; this is 0.95, with its
    // sound playing and its verdict due at 1.7.
    Seconds(kAnim + 0.05);
    EXPECT_EQ(Playing(b->Sound()->Clip()), 1);
    EXPECT_TRUE(a->FaceUp());
    EXPECT_TRUE(b->FaceUp());
    Seconds(kEndDelay);
    EXPECT_EQ(LogCount("Close Card"), 2);
    EXPECT_EQ(Playing("MatchGameNegative"), 1);
    EXPECT_EQ(Playing(b->Sound()->Clip()), 0);  // cut off by the verdict
    // Closing takes another turn-over, from 1.7 to 2.1, and this wait ends at 2.25.
    Seconds(kAnim + 0.1);
    EXPECT_FALSE(a->FaceUp());
    EXPECT_FALSE(b->FaceUp());
    EXPECT_TRUE(a->GetComponent<Engine::Button>()->IsInteractable());
    EXPECT_EQ(game->CardsToOpen(), 12);
}

TEST_F(SoundMatchGameTest, AFoundPairStaysOpenAndCannotBeTappedAgain) {
    OpenAuthored();
    auto sets = Sets();
    ASSERT_TRUE(Tap(sets[2][0]));
    Seconds(kAnim + 0.1);
    ASSERT_TRUE(Tap(sets[2][1]));
    Seconds(kAnim + kEndDelay + 0.1);
    EXPECT_EQ(Playing("MatchGamePositive"), 1);
    EXPECT_EQ(game->CardsToOpen(), 10);
    EXPECT_TRUE(game->OpenedCards().empty());
    // A found pair has to stay open well after its verdict, not just at that moment.
    Seconds(1);
    EXPECT_TRUE(sets[2][0]->FaceUp());
    EXPECT_FALSE(Tap(sets[2][0]));
    EXPECT_EQ(LogCount("Close Card"), 0);
}

TEST_F(SoundMatchGameTest, InTriplesTwoMatchingCardsWaitForTheThirdAndAStrangerClosesAll) {
    OpenTriples();
    auto sets = Sets();
    ASSERT_EQ(sets.size(), 3u);
    ASSERT_EQ(sets[0].size(), 3u);
    ASSERT_TRUE(Tap(sets[0][0]));
    // Each card gets its own verdict before the next tap, so the checks below see a settled state.
    Seconds(kAnim + kEndDelay + 0.1);
    ASSERT_TRUE(Tap(sets[0][1]));
    Seconds(kAnim + kEndDelay + 0.1);
    // Two matching cards are neither closed nor counted as found while the set still lacks its
    // third.
    EXPECT_EQ(game->OpenedCards().size(), 2u);
    EXPECT_EQ(LogCount("Close Card"), 0);
    ASSERT_TRUE(Tap(sets[1][0]));
    Seconds(kAnim + kEndDelay + 0.1);
    EXPECT_EQ(LogCount("Close Card"), 3);
    EXPECT_TRUE(game->OpenedCards().empty());
    Seconds(kAnim + 0.1);
    for (MatchGameCard* c : {sets[0][0], sets[0][1], sets[1][0]}) {
        EXPECT_FALSE(c->FaceUp());
    }
}

TEST_F(SoundMatchGameTest, ThePanelBlocksWhileATurnIsFullUntilTheTurnOversEnd) {
    OpenAuthored();
    auto sets = Sets();
    ASSERT_TRUE(Tap(sets[0][0]));
    EXPECT_FALSE(PanelActive());  // one card turning of a pair
    Frames(6);
    ASSERT_TRUE(Tap(sets[1][0]));
    EXPECT_TRUE(PanelActive());  // two turning
    Seconds(kAnim);
    // Both turn-overs ended, neither card judged yet: a third may be tapped.
    EXPECT_FALSE(PanelActive());
    // Both cards have turned, yet they are not both in OpenedCards, so the third tap comes before
    // the two are compared.
    EXPECT_TRUE(game->OpenedCards().size() < 2u);
    EXPECT_TRUE(Tap(sets[2][0]));
    Seconds(2 * (kAnim + kEndDelay));
    EXPECT_FALSE(PanelActive());
}

TEST_F(SoundMatchGameTest, AWinBouncesShowsTheLoadingScreenThenAFreshDealAndBackLeavesToTheMenu) {
    OpenAuthored();
    // The handle turns empty once the first screen is destroyed, which the raw pointer could not
    // show.
    Engine::Handle<SoundMatchGame> first(game);
    for (const auto& set : Sets()) {
        ASSERT_TRUE(Tap(set[0]));
        Seconds(kAnim + 0.1);
        ASSERT_TRUE(Tap(set[1]));
        Seconds(kAnim + kEndDelay + 0.05);
    }
    EXPECT_EQ(game->CardsToOpen(), 0);
    // Six pairs were found but the count is 1: Playing tells what sounds now, not how often it was
    // started.
    EXPECT_EQ(Playing("MatchGamePositive"), 1);
    EXPECT_EQ(OpenType(), UIScreenType::SoundMatchGame);
    // The loading screen is due 0.4 + 0.6 = 1.0 after the last verdict, which was 0.05 ago. This
    // wait reaches 0.95, the next one 1.15.
    Seconds(0.4 + 0.6 - 0.1);
    EXPECT_EQ(OpenType(), UIScreenType::SoundMatchGame);
    Seconds(0.2);
    EXPECT_EQ(OpenType(), UIScreenType::Loading);
    // Loading lasts 1.5, so it ends 2.5 after the verdict; this wait reaches 2.75.
    Seconds(1.5 + 0.1);
    ASSERT_EQ(OpenType(), UIScreenType::SoundMatchGame);
    Frames(2);
    EXPECT_FALSE(first);
    game = Opened<SoundMatchGame>();
    WaitEnabled();
    EXPECT_EQ(game->CardsToOpen(), 12);
    for (const auto& c : game->AllCards()) {
        EXPECT_FALSE(c->FaceUp());
    }
    Back();
    EXPECT_EQ(OpenType(), UIScreenType::GamesMenu);
}

// Leaving at each stage of a turn: nothing of the closed screen is touched afterwards (ASan
// watches) and no new game comes up behind the user's back.
struct LeaveCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    double after;  // seconds after the last tap
    // True if all other pairs are found first, so that the last tap wins the game.
    bool lastPair;
};

class SoundMatchGameLeaveTest : public SoundMatchGameTest,
                                public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SoundMatchGameLeaveTest, LeavingMidwayTouchesNothingOfTheClosedScreen) {
    OpenAuthored();
    auto sets = Sets();
    if (GetParam().lastPair) {
        // Stops before the last set: with 6 sets it finds pairs 0 to 4.
        for (size_t i = 0; i + 1 < sets.size(); ++i) {
            ASSERT_TRUE(Tap(sets[i][0]));
            Seconds(kAnim + 0.1);
            ASSERT_TRUE(Tap(sets[i][1]));
            Seconds(kAnim + kEndDelay + 0.05);
        }
    }
    ASSERT_TRUE(Tap(sets.back()[0]));
    Seconds(kAnim + 0.1);
    // The second card either completes the last set or, taken from the first set, makes a
    // mismatch.
    ASSERT_TRUE(Tap(GetParam().lastPair ? sets.back()[1] : sets[0][1]));
    Seconds(GetParam().after);
    Back();
    EXPECT_EQ(OpenType(), UIScreenType::GamesMenu);
    // Outlasts the pause before the loading screen and the loading itself, so a new game started
    // by the closed one would be seen.
    Seconds(4);
    EXPECT_EQ(OpenType(), UIScreenType::GamesMenu);
    EXPECT_TRUE(world->runtime().FindComponents<MatchGameCard>().empty());
}

// Seconds after the last tap: the turn-over runs to 0.4 with its middle at 0.2, the sound to 1.2,
// and closing to 1.6. After a win the loading screen would come at 2.2, so 1.9 is still before it.
INSTANTIATE_TEST_SUITE_P(Stages, SoundMatchGameLeaveTest,
                         ::testing::Values(LeaveCase{"FirstHalfOfATurnOver", 0.1, false},
                                           LeaveCase{"SecondHalfOfATurnOver", 0.3, false},
                                           LeaveCase{"WhileTheSoundPlays", 0.6, false},
                                           LeaveCase{"WhileTheCardsClose", 1.35, false},
                                           LeaveCase{"DuringTheWinBounce", 1.3, true},
                                           LeaveCase{"BeforeTheLoadingScreen", 1.9, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundMatchGameTest, ATurnOverWhoseCardIsGoneSkipsItsSecondHalf) {
    OpenAuthored();
    ASSERT_TRUE(Tap(Sets()[0][0]));
    // One frame leaves the card in the first half of its turn-over, so the second half comes due
    // after Back.
    Frames(1);
    Back();
    Seconds(1);
    // The literal is split because the a after the escape would otherwise be read as one more hex
    // digit.
    EXPECT_EQ(LogCount("\xD0\xA1"
                       "ard destroyed"),
              1);
}

}  // namespace
}  // namespace Gigglewick::Testing
