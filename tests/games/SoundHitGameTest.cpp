/*
 * Plays the sound-hit game frame by frame and taps its cards at chosen moments of their animation.
 * A test calls Open first, polls the cards with WaitRising or WaitUp until one is in the wanted
 * phase, taps it, then checks score, record, labels and sounds. The score is read through a static
 * call, so it can be compared across two screens of the game, while the record comes from the
 * saved data. The polling helpers return null when their time limit runs out.
 */
#include "core/DataService.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "games/HitGameCard.h"
#include "games/SoundHitGame.h"
#include "tests/games/GamesFixture.h"
#include "ui/UIService.h"

namespace Gigglewick::Testing {
namespace {

using ProjectConstants::UIScreenType;

class SoundHitGameTest : public GamesFixture {
protected:
    void Open() {
        OpenGame(UIScreenType::SoundHitGame);
        game = Opened<SoundHitGame>();
        ASSERT_TRUE(FramesUntil([&] { return game->Inited(); }, 2));
    }
    /// The first card that rises, caught before it is fully up.
    HitGameCard* WaitRising() {
        HitGameCard* rising = nullptr;
        FramesUntil(
            [&] {
                for (const auto& c : game->Cards()) {
                    // A sinking card is not Shown either, but it has stopped playing by then, so
                    // IsPlaying keeps it out. If several cards match in one frame, the last one in
                    // Cards() is returned.
                    if (c && !c->Shown() && Engine::Tweens().IsTweening(c->TweenIdShow()) &&
                        c->IsPlaying()) {
                        rising = c.Get();
                    }
                }
                return rising != nullptr;
            },
            3);
        return rising;
    }
    HitGameCard* WaitUp() {
        HitGameCard* up = nullptr;
        FramesUntil(
            [&] {
                for (const auto& c : game->Cards()) {
                    if (c && c->Shown()) {
                        up = c.Get();
                    }
                }
                return up != nullptr;
            },
            4);
        return up;
    }
    // Presses the button whatever phase the card is in, so the card itself has to decide between
    // hit and miss.
    static void Tap(HitGameCard* card) { card->GetComponent<Engine::Button>()->Press(); }
    std::string Label(const char* name) const {
        return game->GetGameObject()
            .Find(std::string("Scores/") + name)
            ->GetComponent<Engine::Text>()
            ->GetText();
    }
    int Record() const { return Data().Data().IternalData.HitGameRecord; }

    // Belongs to the open screen; fetch it again with Opened after each change of screen.
    SoundHitGame* game = nullptr;
};

TEST_F(SoundHitGameTest, ATapDuringTheRiseIsAMissAndATapWhenUpIsAHit) {
    Open();
    EXPECT_EQ(Label("CurrentScore"), "Score: 0");
    HitGameCard* card = WaitRising();
    ASSERT_NE(card, nullptr);
    Tap(card);
    // A miss still plays the hit sound but leaves the card in play, so the same card can score
    // once it is up.
    EXPECT_FALSE(card->Completed());
    EXPECT_EQ(SoundHitGame::Score(), 0);
    EXPECT_EQ(Playing("Hit"), 1);
    ASSERT_TRUE(FramesUntil([&] { return card->Shown(); }, 1));
    Tap(card);
    EXPECT_TRUE(card->Completed());
    EXPECT_EQ(SoundHitGame::Score(), 1);
    EXPECT_EQ(Label("CurrentScore"), "Score: 1");
    EXPECT_EQ(Record(), 1);
    Frames(1);
    EXPECT_FALSE(card->IsPlaying());
    // The pending sink was dropped and the card is never shown again in this deal.
    for (const auto& c : game->Cards()) {
        EXPECT_NE(c.Get(), card);
    }
    // Long enough for a second rise of the hit card to show up as a running tween or a visible
    // card.
    Seconds(6);
    EXPECT_FALSE(Engine::Tweens().IsTweening(card->TweenIdShow()));
    EXPECT_FLOAT_EQ(card->GetComponent<Engine::CanvasGroup>()->Alpha(), 0);
    Tap(card);
    EXPECT_EQ(SoundHitGame::Score(), 1);
}

TEST_F(SoundHitGameTest, ATapWhileTheCardSinksIsAMiss) {
    Open();
    HitGameCard* card = WaitRising();
    ASSERT_NE(card, nullptr);
    // The card must be seen up first: a rising card is not Shown either, so the next wait would
    // otherwise end at once.
    ASSERT_TRUE(FramesUntil([&] { return card->Shown(); }, 1));
    ASSERT_TRUE(FramesUntil([&] { return !card->Shown(); }, 2));  // the sink has begun
    EXPECT_FALSE(card->IsPlaying());
    Tap(card);
    EXPECT_FALSE(card->Completed());
    EXPECT_EQ(SoundHitGame::Score(), 0);
    EXPECT_EQ(Record(), 0);
}

TEST_F(SoundHitGameTest, AllHitPlaysTheWinSoundThenTheNextDealCarriesTheScoreAndTheMenuResetsIt) {
    Open();
    Engine::Handle<SoundHitGame> first(game);
    // WaitUp does not filter out cards already hit, so six points need a hit card to stop counting
    // as Shown, or to leave Cards(), before the next pass.
    for (int hits = 0; hits < 6; ++hits) {
        HitGameCard* up = WaitUp();
        ASSERT_NE(up, nullptr) << hits;
        Tap(up);
    }
    EXPECT_EQ(SoundHitGame::Score(), 6);
    ASSERT_TRUE(FramesUntil([&] { return Playing("HitRowGameWin") == 1; }, 1.3));
    // 29/60 of a second after the win sound is just short of the half-second pause; the two frames
    // below step past it.
    Seconds(0.5 - 1.0 / 60);
    EXPECT_EQ(OpenType(), UIScreenType::SoundHitGame);
    Frames(2);
    EXPECT_EQ(OpenType(), UIScreenType::Loading);
    Seconds(1.6);
    ASSERT_EQ(OpenType(), UIScreenType::SoundHitGame);
    game = Opened<SoundHitGame>();
    EXPECT_NE(game, first.Get());
    // The screen object is new but the score is kept; only the way through the menu below brings
    // it back to 0.
    EXPECT_EQ(SoundHitGame::Score(), 6);
    EXPECT_EQ(Label("CurrentScore"), "Score: 6");
    EXPECT_EQ(Label("HighScore"), "Best: 6");
    EXPECT_EQ(game->Cards().size(), 6u);
    Back();
    EXPECT_EQ(OpenType(), UIScreenType::GamesMenu);

    Seconds(0.5);
    OpenGame(UIScreenType::SoundHitGame);
    game = Opened<SoundHitGame>();
    EXPECT_EQ(SoundHitGame::Score(), 0);
    EXPECT_EQ(Label("CurrentScore"), "Score: 0");
    EXPECT_EQ(Label("HighScore"), "Best: 6");
    // After a restart the record can only come from what was saved.
    Restart();
    EXPECT_EQ(Record(), 6);
}

TEST_F(SoundHitGameTest, APopUpPicksOnlyCardsThatAreNotFullyUp) {
    Open();
    // Four pop-ups without taps: never more than the cards, each pick a card not up.
    for (int i = 0; i < 4; ++i) {
        HitGameCard* rising = WaitRising();
        ASSERT_NE(rising, nullptr);
        // Waiting for the card to be fully up makes the next pass find a separate rise.
        ASSERT_TRUE(FramesUntil([&] { return rising->Shown(); }, 1));
    }
    int up = 0;
    for (const auto& c : game->Cards()) {
        up += c->Shown() ? 1 : 0;
    }
    EXPECT_LE(up, 2);  // each stays up for one interval only
}

class SoundHitGameLeaveTest : public SoundHitGameTest,
                              public ::testing::WithParamInterface<double> {};

TEST_P(SoundHitGameLeaveTest, LeavingMidAnimationTouchesNothingOfTheClosedScreen) {
    Open();
    HitGameCard* card = WaitRising();
    ASSERT_NE(card, nullptr);
    Seconds(GetParam());
    // At 0.1 the card is still rising and is left alone; if it is up, the tap comes right before
    // Back, so the screen closes as the hit's effects start.
    if (card->Shown()) {
        Tap(card);
    }
    Back();
    // Gives tweens and delayed calls of the closed screen time to come due.
    Seconds(3);
    EXPECT_EQ(OpenType(), UIScreenType::GamesMenu);
    EXPECT_TRUE(world->runtime().FindComponents<HitGameCard>().empty());
}

// Rising, up, the hit's fade and hammer, sinking.
INSTANTIATE_TEST_SUITE_P(Stages, SoundHitGameLeaveTest, ::testing::Values(0.1, 0.4, 0.45, 1.6));

}  // namespace
}  // namespace Gigglewick::Testing
