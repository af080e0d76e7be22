/*
 * Walks through the rhythm game's screens, from the menu to play, extra life, failure or win and
 * back, and checks what is shown, what is saved and how long the game object lives. The tests
 * press real buttons and inject pointer input. StartRun opens the menu and brings a track up to
 * the point where it waits for a drag; Steer or FailRun then plays it to a chosen end. The game is
 * separate from the screens, so one run can pass through several of them, and leaving or retrying
 * must destroy it. Video answers come from a fake that takes part only once a test has installed
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/IRewardedVideoShower.h"
#include "core/DataService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "games/RhythmExtraLife.h"
#include "games/RhythmFail.h"
#include "games/RhythmGame.h"
#include "games/RhythmMenu.h"
#include "games/RhythmMenuButton.h"
#include "games/RhythmPlay.h"
#include "games/RhythmSteering.h"
#include "games/RhythmTrack.h"
#include "games/RhythmTrackPanel.h"
#include "games/RhythmWin.h"
#include "gameservices/GameServiceManager.h"
#include "tests/games/GamesFixture.h"
#include "tests/menu/FakeRewardedVideo.h"
#include "ui/UIService.h"
#include "ui/UIToast.h"

namespace Gigglewick::Testing {
namespace {

using ProjectConstants::UIScreenType;
using Answer = FakeRewardedVideo::Answer;

/// A signed-in back end whose score read answers what the test says.
class ScoreService : public GameServices::IGameService {
public:
    explicit ScoreService(int64_t score) : _score(score) {}
    // The answer comes inside the call, so a menu that asks for a sign-in has it without waiting
    // for a frame.
    void Auth(std::function<void(bool)> done, bool) override { done(true); }
    bool IsAuthenticated() const override { return true; }
    Engine::Task ReportAchievementProgress(std::string, double) override { co_return; }
    Engine::Task ActivateAchievement(std::string) override { co_return; }
    // The callback is not called, so this service can't serve a test that waits for leaderboard
    // rows.
    Engine::Task LoadLeaderboard(std::string, int, bool, Platform::TimeScope,
                                 LeaderboardLoaded) override {
        co_return;
    }
    Engine::Task ReportScore(std::string, int64_t, std::function<void(bool)> done) override {
        done(true);
        co_return;
    }
    // There is no co_await in the body, so the score is handed over without waiting for a later
    // frame.
    Engine::Task GetScore(std::string, std::function<void(int64_t)> done) override {
        done(_score);
        co_return;
    }

private:
    int64_t _score;
};

// The fake video player is a member but is not installed here. Tests that want videos call
// SetInstance, and the others run as if there were no ad controller.
class RhythmScreensTest : public GamesFixture {
protected:
    void TearDown() override {
        // Injected input is shared between tests, so a finger that a failed test left down would
        // still be pressed in the next one.
        Engine::Input::Reset();
        GamesFixture::TearDown();
    }

    RhythmMenu* OpenMenu() {
        OpenGame(UIScreenType::RhythmMenu);
        Frames(1);
        return Opened<RhythmMenu>();
    }
    // The list is empty when the menu is not the open screen. Callers that use at() then get an
    // exception in place of a read past the end.
    std::vector<RhythmMenuButton*> Buttons() const {
        auto* menu = Opened<RhythmMenu>();
        return menu ? menu->GetGameObject().GetComponentsInChildren<RhythmMenuButton>(true)
                    : std::vector<RhythmMenuButton*>{};
    }
    /// The menu, then a new run of the track, built and waiting for the first drag.
    RhythmGame* StartRun(int track = 0) {
        OpenMenu();
        auto buttons = Buttons();
        EXPECT_GT(buttons.size(), static_cast<size_t>(track));
        // EXPECT does not stop the function, so the size is tested again before the list is
        // indexed. Callers must check the result for null.
        if (buttons.size() <= static_cast<size_t>(track)) {
            return nullptr;
        }
        buttons[static_cast<size_t>(track)]->GetComponent<Engine::Button>()->Press();
        EXPECT_EQ(OpenType(), UIScreenType::RhythmPlay);
        RhythmGame* game = Game();
        // The press only opens the screen; the track is loaded in later frames. Drags are ignored
        // until then, so a run handed out earlier could not be started.
        EXPECT_TRUE(FramesUntil([&] { return game && game->Inited(); }, 2));
        return game;
    }
    // Looks the game up in the whole runtime and not in a screen. After a retry, let the old game
    // go before calling this, or it may still be the one found.
    static RhythmGame* Game() { return Engine::Runtime::Current().FindComponent<RhythmGame>(); }
    int Games() const {
        return static_cast<int>(world->runtime().FindComponents<RhythmGame>().size());
    }
    Engine::Vector2 Centre() const {
        return {Engine::Screen::Width() / 2.0f, Engine::Screen::Height() / 2.0f};
    }
    /// A finger on the play screen, moved sideways by `dx` pixels over one frame.
    void Drag(float dx) {
        // Press, move and release each get a frame of their own, so that they arrive as a drag and
        // not as one jump. The first move brings the pointer to the centre, so the distance left
        // by an earlier drag is not part of this one.
        Engine::Input::InjectPointerMove(Centre());
        Engine::Input::InjectPointerDown(Centre());
        Frames(1);
        Engine::Input::InjectPointerMove(Centre() + Engine::Vector2{dx, 0});
        Frames(1);
        Engine::Input::InjectPointerUp(Centre() + Engine::Vector2{dx, 0});
        Frames(1);
    }
    /// Drags towards the next panel every frame, as a good player does, for `seconds` or
    /// until the run stops.
    void Steer(RhythmGame* game, double seconds, float offset = 0) {
        // The finger stays down for the whole call and p keeps its running position. 0.5 seconds
        // means up to 30 steering frames, plus one each for press and release. A second call puts
        // the finger down again and continues the same run.
        Engine::Vector2 p = Centre();
        Engine::Input::InjectPointerMove(p);
        Engine::Input::InjectPointerDown(p);
        Frames(1);
        for (int frame = 0; frame < seconds * 60 && game && !game->Stopped(); ++frame) {
            // Until the run has started one pixel is added, because a ball already in line with
            // the panel needs no steering and a finger that doesn't move would not start the run.
            float delta = game->Started() ? 0.0f : 1.0f;
            delta +=
                SteeringDrag(*game, static_cast<float>(Engine::Screen::Width()), 30.0f, offset);
            // The pointer moves by whole pixels. The rounding error does not build up, since the
            // next drag is worked out from where the ball really is.
            p.x += std::round(delta);
            Engine::Input::InjectPointerMove(p);
            Frames(1);
        }
        Engine::Input::InjectPointerUp(p);
        Frames(1);
    }
    // The first track has 32 panels half a second apart, about 16 s of play, so 40 s is a limit
    // and not the expected length.
    void SteerToTheEnd(RhythmGame* game) { Steer(game, 40); }
    /// A drag that throws the ball to the far right: the first landing misses.
    void FailRun(RhythmGame* game) {
        // A full screen width carries the ball to the edge of the track, where it is too far from
        // the next panel. It works on a waiting run, which it starts, as well as on one in
        // progress.
        Drag(Engine::Screen::Width());
        ASSERT_TRUE(FramesUntil([&] { return game->Stopped(); }, 3));
        // Gives the play screen a frame to react to the stopped game before the caller looks at
        // the open screen.
        Frames(1);
    }
    // The path is looked up in the screen open at this moment, so a result must be fetched again
    // after a screen change. A missing object and an object without a label both give null.
    Engine::TextLabel* Label(const std::string& path) const {
        Engine::GameObject* o = Ui().Screens().OpenedScreen()->GetGameObject().Find(path);
        return o ? o->GetComponent<Engine::TextLabel>() : nullptr;
    }
    Engine::GameObject* Object(const std::string& path) const {
        return Ui().Screens().OpenedScreen()->GetGameObject().Find(path);
    }
    // Grows the list when needed, so a test can set values before the menu has been opened. Don't
    // keep the reference across OpenMenu or StartRun: the menu may extend the same list and move
    // its entries.
    Velvik::Core::Services::TrackData& Track(int id) {
        auto& tracks = Data().Data().TrackDatas;
        if (tracks.size() <= static_cast<size_t>(id)) {
            tracks.resize(static_cast<size_t>(id) + 1);
        }
        return tracks[static_cast<size_t>(id)];
    }

    FakeRewardedVideo ads;
};

TEST_F(RhythmScreensTest, MenuExtendsTheTrackDataAndShowsTheLocalTotalBeforeAnySignIn) {
    // An empty list is what a player without any rhythm data has. Opening the menu must fill it
    // with one default entry for each of the three tracks.
    Data().Data().TrackDatas.clear();
    Data().Data().RhythmTotalScore = 42;
    OpenMenu();
    ASSERT_EQ(Data().Data().TrackDatas.size(), 3u);
    for (const auto& track : Data().Data().TrackDatas) {
        EXPECT_EQ(track, Velvik::Core::Services::TrackData{});
    }
    EXPECT_EQ(LogCount("Game service didn't authenticate!"), 1);
    // Without a sign-in the board's score counts as 0, which is lower than 42 and so leaves the
    // local total alone.
    EXPECT_EQ(LogCount("RhythmMenu update score: data : 42, lb : 0"), 1);
    EXPECT_EQ(Data().Data().RhythmTotalScore, 42);
    EXPECT_EQ(Label("ScorePanel/Total")->GetText(), "42<sprite index=0>");
    auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Bouncy Breakfast", false}, {"Moonlit Wobble", false}, {"Turbo Tickle", true}};
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(
            buttons[i]->GetGameObject().Find("Title")->GetComponent<Engine::TextLabel>()->GetText(),
            expected[i].first);
        EXPECT_EQ(buttons[i]->GetGameObject().Find("Vip")->ActiveSelf(), expected[i].second);
    }
}

// shown is the larger of the other two, and it is expected both on the label and in the saved
// data.
struct MergeCase {
    int64_t local;
    int64_t board;
    int64_t shown;
};

class RhythmMenuMergeTest : public RhythmScreensTest,
                            public ::testing::WithParamInterface<MergeCase> {};

TEST_P(RhythmMenuMergeTest, AHigherLeaderboardScoreRaisesTheLocalTotal) {
    const MergeCase c = GetParam();
    Data().Data().RhythmTotalScore = c.local;
    // The service has to be in place before the menu opens, because that is when the scores are
    // compared.
    GameServices::GameServiceManager::Ensure()->ActiveService =
        std::make_shared<ScoreService>(c.board);
    OpenMenu();
    EXPECT_EQ(Data().Data().RhythmTotalScore, c.shown);
    EXPECT_EQ(Label("ScorePanel/Total")->GetText(), std::to_string(c.shown) + "<sprite index=0>");
    EXPECT_EQ(LogCount("RhythmMenu update score: data : " + std::to_string(c.local) +
                       ", lb : " + std::to_string(c.board)),
              1);
}

// One case for each order of the two scores and one for a tie; a lower board score must not reduce
// what the player has.
INSTANTIATE_TEST_SUITE_P(Scores, RhythmMenuMergeTest,
                         ::testing::Values(MergeCase{5, 9, 9}, MergeCase{9, 5, 9},
                                           MergeCase{7, 7, 7}));

// unlocked, opens and toast are the results expected after one press on the locked track. answer
// matters only when withAds installs the fake.
struct UnlockCase {
    const char* name;
    Answer answer;
    bool withAds;
    bool unlocked;
    UIScreenType opens;
    bool toast;
};

class RhythmVipUnlockTest : public RhythmScreensTest,
                            public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(RhythmVipUnlockTest, ALockedTrackOpensOnlyAfterAWatchedVideo) {
    const UnlockCase c = GetParam();
    ads.answer = c.answer;
    if (c.withAds) {
        IRewardedVideoShower::SetInstance(&ads);
    }
    OpenMenu();
    // The third track is the VIP one, so this press has to ask for a video before anything opens.
    RhythmMenuButton* vip = Buttons().at(2);
    ASSERT_FALSE(vip->IsUnlocked());
    vip->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(ads.shown, c.withAds ? 1 : 0);
    EXPECT_EQ(Track(2).Unlocked, c.unlocked);
    EXPECT_EQ(OpenType(), c.opens);
    auto* toast = Ui().Toasts().OpenedToast();
    EXPECT_EQ(toast != nullptr, c.toast);
    if (toast && toast->Label()) {
        EXPECT_EQ(toast->Label()->GetText(), "Video isn't available right now. Try again later!");
    }
    if (c.opens == UIScreenType::RhythmPlay) {
        EXPECT_EQ(Game()->Data().id, 2);
    }
    // Saved at once: the next run's menu shows the track without its VIP sign.
    IRewardedVideoShower::SetInstance(nullptr);
    // After the restart the menu can only show what was written to the save, so an unlock kept
    // just in memory would fail here.
    Restart();
    SkipLoading();
    Frames(2);
    OpenMenu();
    EXPECT_EQ(Buttons().at(2)->GetGameObject().Find("Vip")->ActiveSelf(), !c.unlocked);
}

// Only a failed video brings the message. A skipped video and a missing ad controller leave the
// player in the menu without one.
INSTANTIATE_TEST_SUITE_P(Answers, RhythmVipUnlockTest,
                         ::testing::Values(UnlockCase{"Watched", Answer::Success, true, true,
                                                      UIScreenType::RhythmPlay, false},
                                           UnlockCase{"Failed", Answer::Failure, true, false,
                                                      UIScreenType::RhythmMenu, true},
                                           UnlockCase{"Skipped", Answer::Skip, true, false,
                                                      UIScreenType::RhythmMenu, false},
                                           UnlockCase{"NoAdController", Answer::Success, false,
                                                      false, UIScreenType::RhythmMenu, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RhythmScreensTest, DragsBeforeTheBuildDoNothingAndALongDragStopsAtTheEdge) {
    OpenMenu();
    // No frame runs between this press and the drag below, which keeps the game in the state
    // before its build.
    Buttons().at(0)->GetComponent<Engine::Button>()->Press();
    auto* play = Opened<RhythmPlay>();
    ASSERT_NE(play, nullptr);
    RhythmGame* game = play->Game();
    ASSERT_NE(game, nullptr);
    // Made at the scene root, so it lives on when the screen goes.
    EXPECT_EQ(game->GetGameObject().Parent(), nullptr);
    ASSERT_FALSE(game->Inited());
    auto* slider = Object("Top/Progress")->GetComponent<Engine::Slider>();
    // The track loads in a later frame: a drag in this one comes before the build.
    Engine::PointerEventData drag;
    drag.delta = {200, 0};
    // The handler is called directly because injected input would need a frame to arrive, and the
    // track could be loaded in that same frame.
    play->OnDrag(drag);
    Frames(1);
    EXPECT_FALSE(game->Started());
    EXPECT_FLOAT_EQ(game->ball->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    // Still a drag on this screen: the hint goes with it.
    Seconds(0.25);
    EXPECT_FALSE(Object("Tutorial")->ActiveSelf());

    ASSERT_TRUE(FramesUntil([&] { return game->Inited(); }, 2));
    // A drag far past the side stops the ball at the track's edge.
    Drag(5000);
    EXPECT_TRUE(game->Started());
    EXPECT_FLOAT_EQ(game->ball->LocalPosition().x, game->Track()->width / 2);
    // Starts at the right edge and goes ten times as far the other way, which shows that the left
    // edge holds as well.
    Drag(-50000);
    EXPECT_FLOAT_EQ(game->ball->LocalPosition().x, -game->Track()->width / 2);
}

TEST_F(RhythmScreensTest, AWonRunShowsScoreAndProgressThenOpensTheWinScreenAfterTheDelay) {
    RhythmGame* game = StartRun(0);
    ASSERT_NE(game, nullptr);
    auto* slider = Object("Top/Progress")->GetComponent<Engine::Slider>();
    auto* combo = Label("Combo");
    // The hand sweeps across the screen until the first drag, then the hint fades out.
    auto* hand = Object("Tutorial/Hand")->GetComponent<Engine::RectTransform>();
    Frames(1);
    const float before = hand->AnchorMin().x;
    Seconds(0.3);
    EXPECT_GT(hand->AnchorMin().x, before);
    // Equal anchors mean that the hand keeps its size and only its place moves, as a fraction of
    // the width between 0.1 and 0.9.
    EXPECT_EQ(hand->AnchorMin().x, hand->AnchorMax().x);
    EXPECT_GE(hand->AnchorMin().x, 0.1f);
    EXPECT_LE(hand->AnchorMax().x, 0.9f);
    // The shortest useful steering: it starts the run and lets go, so the hand can be checked
    // while no finger is down.
    Steer(game, 0.1);
    const float swept = hand->AnchorMin().x;
    Seconds(0.25);
    EXPECT_EQ(hand->AnchorMin().x, swept) << "the hand stops with the first drag";
    EXPECT_FALSE(Object("Tutorial")->ActiveSelf());
    SteerToTheEnd(game);
    ASSERT_TRUE(game->Stopped());
    EXPECT_EQ(Label("Top/Score")->GetText(), std::to_string(game->Score()));
    EXPECT_NEAR(slider->Value(), 1, 1e-3);
    // Every landing was a bonus one: a banner from the third on, in the authored colours.
    EXPECT_EQ(combo->GetText(), "PERFECT!\nx" + std::to_string(game->ComboMultiplier()));
    EXPECT_EQ(OpenType(), UIScreenType::RhythmPlay);
    // Two checks bracket the delay: 1.1 s after the steering ends the play screen is still there,
    // and 0.2 s later it has been replaced.
    Seconds(1.1);
    EXPECT_EQ(OpenType(), UIScreenType::RhythmPlay);
    Seconds(0.2);
    EXPECT_EQ(OpenType(), UIScreenType::RhythmWin);
}

TEST_F(RhythmScreensTest, TheComboBannerCyclesItsColoursAndShrinksAfterItsHold) {
    RhythmGame* game = StartRun(0);
    ASSERT_NE(game, nullptr);
    auto* combo = Label("Combo");
    std::vector<Engine::Color> colours;
    std::vector<std::string> texts;
    // Subscribed after the screen, so this sees the banner as the screen has just set it.
    game->EventComboAdded.Add([&] {
        texts.push_back(combo->GetText());
        colours.push_back(combo->GetColor());
    });
    // At a landing every half second, 4 s gives at least five banners, since they begin with the
    // third landing. The authored list has four colours, so the fifth banner shows whether it
    // starts over.
    Steer(game, 4);
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[0], "PERFECT!\nx2");
    EXPECT_EQ(texts[1], "PERFECT!\nx3");
    // Splits a red, green, blue number into parts from 0 to 1. 0xFF6B6B gives 1 for red and 107 /
    // 255, about 0.42, for green and blue.
    auto hex = [](int rgb) {
        return Engine::Color{((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f,
                             (rgb & 255) / 255.0f, 1};
    };
    const std::vector<Engine::Color> authored = {hex(0xFFD23F), hex(0xFF6B6B), hex(0x4ECDC4),
                                                 hex(0xC77DFF)};
    for (size_t i = 0; i < colours.size(); ++i) {
        const Engine::Color want = authored[i % authored.size()];
        EXPECT_NEAR(colours[i].r, want.r, 1e-3) << i;
        EXPECT_NEAR(colours[i].g, want.g, 1e-3) << i;
        EXPECT_NEAR(colours[i].b, want.b, 1e-3) << i;
    }
    // Plain hits from now on: with no more combos the banner grows, holds and shrinks away.
    Steer(game, 0.5, 0.6f);
    const size_t combos = texts.size();
    Steer(game, 0.5 + 0.6 + 0.2 + 0.2, 0.6f);
    // The play screen being open shows that the offset landings were hits; a miss would have
    // opened another screen and the banner check would mean nothing.
    ASSERT_EQ(OpenType(), UIScreenType::RhythmPlay);
    EXPECT_EQ(texts.size(), combos);
    EXPECT_EQ(game->ComboMultiplier(), 1);
    EXPECT_FLOAT_EQ(combo->GetTransform().LocalScale().x, 0);
}

TEST_F(RhythmScreensTest, FirstFailureOffersAnExtraLifeAndAContinuedRunFailsStraightToTheEnd) {
    IRewardedVideoShower::SetInstance(&ads);
    RhythmGame* game = StartRun(0);
    ASSERT_NE(game, nullptr);
    // 2.2 s covers four landings, so there is a score that the extra life has to keep.
    Steer(game, 2.2);
    const int score = game->Score();
    ASSERT_GT(score, 0);
    FailRun(game);
    ASSERT_EQ(OpenType(), UIScreenType::RhythmExtraLife);
    // The handle turns false when the game is destroyed, which a plain pointer could not tell. It
    // is checked at the very end, after two failures.
    Engine::Handle<RhythmGame> kept(game);

    Object("Card/RewardButton")->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(ads.shown, 1);
    ASSERT_EQ(OpenType(), UIScreenType::RhythmPlay);
    auto* play = Opened<RhythmPlay>();
    EXPECT_EQ(play->Game(), game) << "the same game goes on";
    EXPECT_FALSE(play->ShowsExtraLife());
    EXPECT_EQ(Games(), 1);
    // The ball comes back for half a second; drags meanwhile are ignored.
    Frames(3);
    Drag(100);
    EXPECT_TRUE(game->Stopped());
    Seconds(0.5);
    ASSERT_FALSE(game->Stopped());
    Steer(game, 0.6);
    EXPECT_TRUE(game->Started());
    EXPECT_GE(game->Score(), score);

    // The extra life has been used, so this failure must skip the offer and show no second video.
    FailRun(game);
    EXPECT_EQ(OpenType(), UIScreenType::RhythmFail) << "one extra life per run";
    EXPECT_EQ(ads.shown, 1);
    EXPECT_TRUE(kept);
}

// opens, interactable and toast describe the state after the first press. interactable is compared
// only while the extra life screen stays open, so its value in the Watched case has no effect.
struct ContinueCase {
    const char* name;
    bool withAds;
    Answer answer;
    UIScreenType opens;
    bool interactable;
    bool toast;
};

class RhythmExtraLifeTest : public RhythmScreensTest,
                            public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(RhythmExtraLifeTest, TheRewardButtonContinuesOnlyAfterAWatchedVideo) {
    const ContinueCase c = GetParam();
    ads.answer = c.answer;
    if (c.withAds) {
        IRewardedVideoShower::SetInstance(&ads);
    }
    RhythmGame* game = StartRun(0);
    ASSERT_NE(game, nullptr);
    FailRun(game);
    auto* screen = Opened<RhythmExtraLife>();
    ASSERT_NE(screen, nullptr);
    Object("Card/RewardButton")->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(OpenType(), c.opens);
    EXPECT_EQ(Ui().Toasts().OpenedToast() != nullptr, c.toast);
    if (c.opens == UIScreenType::RhythmExtraLife) {
        EXPECT_EQ(screen->Interactable(), c.interactable);
        // A second press asks again only when the first gave the buttons back.
        Object("Card/RewardButton")->GetComponent<Engine::Button>()->Press();
        // The number of videos shows whether the second press got through: two after a failure,
        // one after a skip, where the button is dead, and none without an ad controller.
        EXPECT_EQ(ads.shown, c.withAds ? (c.interactable ? 2 : 1) : 0);
    }
    // Whatever the answer, the stopped run must survive, because the player may still continue it
    // or retry.
    EXPECT_EQ(Game(), game);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RhythmExtraLifeTest,
    ::testing::Values(
        ContinueCase{"Watched", true, Answer::Success, UIScreenType::RhythmPlay, false, false},
        ContinueCase{"Failed", true, Answer::Failure, UIScreenType::RhythmExtraLife, true, true},
        // No skip action: the buttons stay off, the back key is the way out.
        ContinueCase{"Skipped", true, Answer::Skip, UIScreenType::RhythmExtraLife, false, false},
        ContinueCase{"NoAdController", false, Answer::Success, UIScreenType::RhythmExtraLife, true,
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RhythmScreensTest, TheSkipButtonShowsAfterTheCountdownOfThreeTwoOne) {
    RhythmGame* game = StartRun(0);
    ASSERT_NE(game, nullptr);
    FailRun(game);
    auto* screen = Opened<RhythmExtraLife>();
    ASSERT_NE(screen, nullptr);
    // The times in the table below are valid for this authored value only; changing it in the
    // content means changing them too.
    ASSERT_EQ(screen->secondsToShowSkip, 3);
    Engine::GameObject* skip = Object("Card/SkipButton");
    Engine::TextLabel* time = Label("Card/Heart/Time");
    const double opened = Engine::Time::TimeSinceStart();
    // Runs to a time counted from the opening, not by a step from the last check, so rounding to
    // whole frames doesn't add up. From 0.5 to 1.25 it runs 0.75 s.
    auto at = [&](double s) { Seconds(opened + s - Engine::Time::TimeSinceStart()); };
    // (seconds after opening, text, skip shown)
    const struct {
        double at;
        const char* text;
        bool skip;
    } steps[] = {{0.5, "3", false}, {1.25, "2", false}, {2.25, "1", false},
                 {2.9, "1", false}, {3.05, "1", true},  {3.25, "", true}};
    // The times sit a little before and after each change. The skip button appears between 2.9 and
    // 3.05 s while the label still reads 1, and the label is empty by 3.25 s.
    for (const auto& step : steps) {
        at(step.at);
        EXPECT_EQ(time->GetText(), step.text) << step.at;
        EXPECT_EQ(skip->ActiveSelf(), step.skip) << step.at;
    }
    skip->GetComponent<Engine::Button>()->Press();
    ASSERT_EQ(OpenType(), UIScreenType::RhythmFail);
    EXPECT_EQ(Game(), game);
}

struct LeaveCase {
    const char* name;
    UIScreenType from;
    bool deviceBack;
};

class RhythmLeaveTest : public RhythmScreensTest,
                        public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(RhythmLeaveTest, LeavingARunDestroysTheGameAndBackFromTheMenuLeavesTheRhythmGame) {
    const LeaveCase c = GetParam();
    // Held by handle because the test has to see the game destroyed after the screen is left.
    Engine::Handle<RhythmGame> game(StartRun(0));
    ASSERT_TRUE(game);
    if (c.from == UIScreenType::RhythmFail) {
        FailRun(game.Get());
        // Calls the skip handler directly, which saves waiting out the countdown before its button
        // appears.
        Opened<RhythmExtraLife>()->OnSkipClicked();
        ASSERT_EQ(OpenType(), UIScreenType::RhythmFail);
    }
    if (c.deviceBack) {
        Back();
    } else {
        const char* path =
            c.from == UIScreenType::RhythmFail ? "Card/BackButton" : "Top/BackButton";
        Object(path)->GetComponent<Engine::Button>()->Press();
    }
    EXPECT_EQ(OpenType(), UIScreenType::RhythmMenu);
    // The game does not have to be gone in the call that leaves the screen, so two frames pass
    // before it is looked for.
    Frames(2);
    EXPECT_FALSE(game);
    EXPECT_EQ(Games(), 0);
    Seconds(0.3);
    Back();
    EXPECT_EQ(OpenType(), UIScreenType::GamesMenu) << "nothing of the run to go back to";
}

// The button on the screen and the device's back key must do the same from both screens.
INSTANTIATE_TEST_SUITE_P(Ways, RhythmLeaveTest,
                         ::testing::Values(LeaveCase{"PlayButton", UIScreenType::RhythmPlay, false},
                                           LeaveCase{"PlayKey", UIScreenType::RhythmPlay, true},
                                           LeaveCase{"FailButton", UIScreenType::RhythmFail, false},
                                           LeaveCase{"FailKey", UIScreenType::RhythmFail, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RhythmScreensTest, AfterASkippedVideoTheBackKeyStillEndsTheRunOnce) {
    // No skip action is passed with the videos: their buttons stay off afterwards.
    ads.answer = Answer::Skip;
    IRewardedVideoShower::SetInstance(&ads);
    RhythmGame* game = StartRun(0);
    ASSERT_NE(game, nullptr);
    FailRun(game);
    Object("Card/RewardButton")->GetComponent<Engine::Button>()->Press();
    ASSERT_FALSE(Opened<RhythmExtraLife>()->Interactable());
    Back();
    ASSERT_EQ(OpenType(), UIScreenType::RhythmFail);
    // Retry replaces the game, so the old pointer must not be used again. Two frames later the new
    // game is the only one to be found.
    Object("Card/RetryButton")->GetComponent<Engine::Button>()->Press();
    Frames(2);
    game = Game();
    ASSERT_TRUE(FramesUntil([&] { return game->Inited(); }, 2));
    SteerToTheEnd(game);
    ASSERT_TRUE(FramesUntil([&] { return OpenType() == UIScreenType::RhythmWin; }, 2));
    // Read now, because leaving the win screen destroys the game that holds the score.
    const int score = game->Score();
    Object("Card/RewardButton")->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(ads.shown, 2);
    ASSERT_FALSE(Opened<RhythmWin>()->Interactable());
    // The back key books the plain score without a multiplier, as the player watched no video to
    // the end.
    Back();
    EXPECT_EQ(OpenType(), UIScreenType::RhythmMenu);
    EXPECT_EQ(Track(0).Score, score);
    Back();
    EXPECT_EQ(Track(0).Score, score) << "booked once";
    Frames(2);
    EXPECT_EQ(Games(), 0);
}

TEST_F(RhythmScreensTest, RetryStartsANewGameOfTheSameTrack) {
    // A track without the VIP sign opens even though its entry says it is not unlocked, and it
    // needs no video.
    Track(1).Unlocked = false;
    Engine::Handle<RhythmGame> first(StartRun(1));
    ASSERT_TRUE(first);
    FailRun(first.Get());
    // The failed game is still alive on this screen, since the run ends for good only with the
    // retry or with leaving.
    Opened<RhythmExtraLife>()->OnSkipClicked();
    Object("Card/RetryButton")->GetComponent<Engine::Button>()->Press();
    ASSERT_EQ(OpenType(), UIScreenType::RhythmPlay);
    Frames(2);
    EXPECT_FALSE(first);
    ASSERT_EQ(Games(), 1);
    EXPECT_EQ(Game()->Data().id, 1);
    EXPECT_TRUE(Opened<RhythmPlay>()->ShowsExtraLife()) << "a new run has its extra life again";
    EXPECT_TRUE(Object("Tutorial")->ActiveSelf());
}

// times is curve without its fraction: a multiplier of 2.9 pays double and 0.99 pays nothing.
struct RouletteCase {
    const char* name;
    float curve;  // the roulette's multiplier everywhere
    int times;    // what the score is multiplied by
};

class RhythmRouletteTest : public RhythmScreensTest,
                           public ::testing::WithParamInterface<RouletteCase> {};

TEST_P(RhythmRouletteTest, AWatchedVideoBooksTheScoreTimesTheWholeMultiplier) {
    const RouletteCase c = GetParam();
    IRewardedVideoShower::SetInstance(&ads);
    // The three start values differ, so the checks can tell which sum each result came from. With
    // 4970 points and a curve of 2.9, 9940 are booked: the track's score becomes 10040, the total
    // 10940 and the record 9940.
    Track(0).Record = 15;
    Track(0).Score = 100;
    Data().Data().RhythmTotalScore = 1000;
    RhythmGame* game = StartRun(0);
    ASSERT_NE(game, nullptr);
    SteerToTheEnd(game);
    ASSERT_TRUE(FramesUntil([&] { return OpenType() == UIScreenType::RhythmWin; }, 2));
    const int score = game->Score();
    auto* win = Opened<RhythmWin>();
    EXPECT_EQ(Label("Card/Score")->GetText(), "Score: " + std::to_string(score));
    EXPECT_EQ(Label("Card/Record")->GetText(), "Best: 15") << "the record before this run";
    // Two keys of equal value make the roulette give the same multiplier at any time, so the press
    // doesn't depend on the frame it falls in. The frames after it let the button's label catch
    // up.
    win->rouletteCurve = {{0, c.curve}, {1, c.curve}};
    Frames(2);
    const int points = score * c.times;
    EXPECT_EQ(win->OfferedPoints(win->RouletteValue()), points);
    EXPECT_EQ(Label("Card/RewardButton/Label")->GetText(), "Claim " + std::to_string(points));

    Object("Card/RewardButton")->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(ads.shown, 1);
    EXPECT_EQ(Track(0).Score, 100 + points);
    // The record is compared with the multiplied points. When the multiplier comes to 0, the old
    // 15 stays.
    EXPECT_EQ(Track(0).Record, std::max(15, points));
    EXPECT_EQ(Data().Data().RhythmTotalScore, 1000 + points);
    EXPECT_EQ(LogCount("Report progress is failed!"), 1) << "no sign-in yet";
    EXPECT_EQ(OpenType(), UIScreenType::RhythmMenu);
    Frames(2);
    EXPECT_EQ(Games(), 0);
}

INSTANTIATE_TEST_SUITE_P(Curves, RhythmRouletteTest,
                         ::testing::Values(RouletteCase{"TwoPointNine", 2.9f, 2},
                                           RouletteCase{"BelowOne", 0.99f, 0},
                                           RouletteCase{"One", 1.0f, 1},
                                           RouletteCase{"Five", 5.0f, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RhythmScreensTest, SkipOnTheWinScreenBooksTheScoreStopsTheRouletteAndReportsTheTotal) {
    auto* manager = GameServices::GameServiceManager::Ensure();
    // Signing in beforehand is what lets the report at the end succeed; without it the booking
    // logs a failure.
    manager->Auth([](bool) {}, false);
    // Far above what a run can earn, so the booking must leave it alone while it still adds to the
    // score and the total.
    Track(0).Record = 1000000;
    RhythmGame* game = StartRun(0);
    ASSERT_NE(game, nullptr);
    SteerToTheEnd(game);
    ASSERT_TRUE(FramesUntil([&] { return OpenType() == UIScreenType::RhythmWin; }, 2));
    const int score = game->Score();
    auto* win = Opened<RhythmWin>();
    Engine::GameObject* skip = Object("Card/SkipButton");
    // The button has to appear between 1.9 and 2.1 s after the win screen was found open.
    Seconds(1.9);
    EXPECT_FALSE(skip->ActiveSelf());
    Seconds(0.2);
    ASSERT_TRUE(skip->ActiveSelf());
    // No frame runs between this reading and the press, so any later difference would mean that
    // the roulette went on turning.
    const float frozen = win->RouletteValue();
    skip->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(Track(0).Score, score);
    EXPECT_EQ(Track(0).Record, 1000000) << "a smaller booking keeps the record";
    EXPECT_EQ(Data().Data().RhythmTotalScore, score);
    EXPECT_EQ(OpenType(), UIScreenType::RhythmMenu);
    Frames(3);
    EXPECT_FLOAT_EQ(win->RouletteValue(), frozen);
    EXPECT_EQ(Games(), 0);
    // The fake board answers a report after 2 s.
    Seconds(1.9);
    // The text stops before the outcome and so matches success and failure alike. With the three
    // frames above, 1.95 s have passed here and 2.15 s at the next check, on either side of the
    // board's answer.
    EXPECT_EQ(LogCount("Report progress is "), 0);
    Seconds(0.2);
    EXPECT_EQ(LogCount("Report progress is success"), 1);
    Seconds(0.3);
    Back();
    EXPECT_EQ(OpenType(), UIScreenType::GamesMenu);
}

}  // namespace
}  // namespace Gigglewick::Testing
