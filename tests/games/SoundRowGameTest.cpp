/*
 * Plays a memory game through its own screen: the game shows a row of cards, the player taps it
 * back, and the row grows by one card or starts over at two. A test calls Open, then WaitRowShown,
 * because the cards stay blocked until the row has been shown, and then taps with RepeatRow or
 * Tap. The last right tap starts the next row at once, so another round begins with WaitRowShown
 * again. The tests step game time themselves, which lets a check sit just before and just after an
 * expected change.
 */
#include <algorithm>

#include "core/DataService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "games/RowGameCard.h"
#include "games/SoundRowGame.h"
#include "tests/games/GamesFixture.h"
#include "ui/UIService.h"

namespace Gigglewick::Testing {
namespace {

using ProjectConstants::UIScreenType;

// Both colours must match the game's dots to within 0.01 per channel, so a colour changed there
// has to be changed here too. An open dot is white with an alpha of 0x59 / 255, about 0.35.
const Engine::Color kEnabled{1, 0xD2 / 255.0f, 0x3F / 255.0f, 1};
const Engine::Color kDisabled{1, 1, 1, 0x59 / 255.0f};

class SoundRowGameTest : public GamesFixture {
protected:
    // The ASSERT leaves only this helper, not the test that called it.
    void Open() {
        OpenGame(UIScreenType::SoundRowGame);
        game = Opened<SoundRowGame>();
        ASSERT_TRUE(FramesUntil([&] { return game->Inited(); }, 2));
    }
    bool Blocked() const { return game->GetGameObject().Find("RaycastBlock")->ActiveSelf(); }
    /// Until the row has shown its last card; checks the block stayed on meanwhile.
    void WaitRowShown() {
        EXPECT_TRUE(Blocked());
        // For a row of two, 0.5 + 0.6 * 2 = 1.7 s, so the block must still be on at 1.65 s and
        // gone at 1.75 s. Call this right after a row begins, or the sum no longer fits.
        const int pulses = static_cast<int>(game->Row().size());
        // 0.5 s, then a pulse every 0.6 s; the block goes with the last pulse's start.
        Seconds(0.5 + 0.6 * pulses - 0.05);
        EXPECT_TRUE(Blocked());
        Seconds(0.1);
        EXPECT_FALSE(Blocked());
    }
    static void Tap(RowGameCard* card) { card->GetComponent<Engine::Button>()->Press(); }
    // Gives a card that is sure to be wrong in the given card's place, or null when the deal has
    // no other.
    RowGameCard* Other(RowGameCard* than) const {
        for (const auto& c : game->Cards()) {
            if (c.Get() != than) {
                return c.Get();
            }
        }
        return nullptr;
    }
    static bool Near(Engine::Color a, Engine::Color b) {
        return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f &&
               std::abs(a.b - b.b) < 0.01f && std::abs(a.a - b.a) < 0.01f;
    }
    /// How many dots show the reached colour, checking they come first.
    int DotsEnabled() const {
        int enabled = 0;
        for (const auto& dot : game->Dots()) {
            if (Near(dot->GetColor(), kEnabled)) {
                // The dot's index must equal the number counted so far. The second reached dot has
                // index 1 while enabled is 1; with a gap before it the index would be 2 and the
                // check fails.
                EXPECT_EQ(enabled, &dot - game->Dots().data()) << "a reached dot after an open one";
                ++enabled;
            } else {
                EXPECT_TRUE(Near(dot->GetColor(), kDisabled));
            }
        }
        return enabled;
    }
    void ExpectNoCardTwiceInARow() const {
        for (size_t i = 1; i < game->Row().size(); ++i) {
            EXPECT_NE(game->Row()[i].Get(), game->Row()[i - 1].Get()) << "position " << i;
        }
    }
    /// Taps the shown row back; the dots follow each tap.
    void RepeatRow() {
        // A copy, because the last right tap makes the game start a new row while this loop still
        // uses the old one.
        const auto row = game->Row();
        for (size_t i = 0; i < row.size(); ++i) {
            Tap(row[i].Get());
            // The last tap is left unchecked: by then the game has moved on to the next row. The
            // 0.15 s gives a tapped dot time to reach its colour.
            if (i + 1 < row.size()) {
                Seconds(0.15);
                EXPECT_EQ(DotsEnabled(), static_cast<int>(i) + 1);
            }
        }
    }
    int Record() const { return Data().Data().IternalData.RowGameRecord; }

    // Set by Open and set again when a test reopens the screen; null before that.
    SoundRowGame* game = nullptr;
};

TEST_F(SoundRowGameTest, TheFirstRowHasTwoAndRepeatingItStartsARowOfThreeAndTheRecord) {
    Open();
    EXPECT_EQ(game->Row().size(), 2u);
    EXPECT_EQ(Record(), 2);
    WaitRowShown();
    EXPECT_EQ(game->Dots().size(), 2u);
    EXPECT_EQ(DotsEnabled(), 0);
    RepeatRow();
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(game->Row().size(), 3u);
    EXPECT_EQ(Record(), 3);
    EXPECT_EQ(Playing("HitRowGameWin"), 1);
    WaitRowShown();
    EXPECT_EQ(game->Dots().size(), 3u);
    EXPECT_EQ(DotsEnabled(), 0);
    // The record counts a row as soon as it starts: it is 3 although the row of three was never
    // tapped back, and it must survive Restart.
    Restart();
    EXPECT_EQ(Record(), 3);
}

TEST_F(SoundRowGameTest, AWrongTapOnTheLastPlaceStartsOverWithTwoAndTheDotsShrinkFromTheEnd) {
    Open();
    // Repeating rows of 2, 3 and 4 leaves a row of five.
    for (int length = 2; length < 5; ++length) {
        WaitRowShown();
        ExpectNoCardTwiceInARow();
        RepeatRow();
    }
    ASSERT_EQ(game->Row().size(), 5u);
    WaitRowShown();
    ExpectNoCardTwiceInARow();
    ASSERT_EQ(game->Dots().size(), 5u);
    const auto row = game->Row();
    for (size_t i = 0; i + 1 < row.size(); ++i) {
        Tap(row[i].Get());
    }
    // The handle turns false once its dot is destroyed, which proves that this dot went and not
    // another one.
    Engine::Handle<Engine::Image> last = game->Dots().back();
    Tap(Other(row.back().Get()));
    EXPECT_EQ(game->CardsInRow(), 2);
    EXPECT_EQ(game->Row().size(), 2u);
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(Playing("RowGameFail"), 1);
    EXPECT_EQ(Record(), 5);
    Seconds(0.4);  // the first dot to go is the last one
    EXPECT_EQ(game->Dots().size(), 4u);
    EXPECT_FALSE(last);
    Seconds(1);
    EXPECT_EQ(game->Dots().size(), 2u);
    EXPECT_EQ(DotsEnabled(), 0);
}

TEST_F(SoundRowGameTest, ACardMayComeBackLaterInARowButNeverRightAfterItself) {
    Open();
    bool cameBack = false;
    for (int length = 2; length < 8; ++length) {
        WaitRowShown();
        ExpectNoCardTwiceInARow();
        const auto& row = game->Row();
        for (size_t i = 2; i < row.size(); ++i) {
            // The bound leaves out the direct neighbour, which may never match. For i = 3 only
            // places 0 and 1 are compared.
            for (size_t j = 0; j + 1 < i; ++j) {
                cameBack = cameBack || row[i] == row[j];
            }
        }
        RepeatRow();
    }
    EXPECT_TRUE(cameBack);
}

TEST_F(SoundRowGameTest, AGameOpenedWhileTheLastOneClosesKeepsTheClipsTheyShare) {
    Open();
    bool shared = false;
    // Sharing a category is up to the deal, so the game is reopened up to eight times until it
    // happens.
    for (int attempt = 0; attempt < 8 && !shared; ++attempt) {
        // Raw pointers, used only to compare addresses, so this list does not itself keep a
        // category alive.
        std::vector<const SoundsHolder::SoundCategory*> before;
        for (const auto& c : game->Cards()) {
            before.push_back(c->Category().get());
        }
        Back();     // the old screen fades out for a moment and is destroyed after
        Frames(1);  // the menu wires its buttons when it starts
        Ui().Screens()
            .OpenedScreen()
            ->GetGameObject()
            .Find("List/GameSoundRowGame")
            ->GetComponent<Engine::Button>()
            ->Press();
        game = Opened<SoundRowGame>();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return game->Inited(); }, 1));
        WaitRowShown();  // long after the old screen was destroyed
        for (const auto& c : game->Cards()) {
            if (std::find(before.begin(), before.end(), c->Category().get()) != before.end()) {
                shared = true;
                EXPECT_TRUE(c->ChosenSound()->Clip()) << c->Category()->key;
            }
        }
        RepeatRow();  // the game still plays
        EXPECT_EQ(game->Row().size(), 3u);
        Seconds(0.5);
    }
    EXPECT_TRUE(shared) << "no deal shared a category with the one before";
}

class SoundRowGameLeaveTest : public SoundRowGameTest,
                              public ::testing::WithParamInterface<double> {};

TEST_P(SoundRowGameLeaveTest, LeavingMidAnimationTouchesNothingOfTheClosedScreen) {
    Open();
    WaitRowShown();
    RepeatRow();  // a new row, its dots and pulses on their way
    Seconds(GetParam());
    Back();
    // Longer than the 2.3 s a row of three needs, so work left over from the closed game would
    // come due in this time.
    Seconds(4);
    EXPECT_EQ(OpenType(), UIScreenType::GamesMenu);
    // No card left in the runtime means the screen was destroyed and not just hidden.
    EXPECT_TRUE(world->runtime().FindComponents<RowGameCard>().empty());
}

// Dots growing, the first pulse, the last pulse, a stop timer pending.
INSTANTIATE_TEST_SUITE_P(Stages, SoundRowGameLeaveTest, ::testing::Values(0.3, 1.15, 2.35, 2.6));

}  // namespace
}  // namespace Gigglewick::Testing
