/*
 * Plays tweens on a real TweenManager and checks the values, callbacks and handles that come out.
 * A test makes tweens from getter and setter lambdas over plain variables, then steps the manager
 * by hand with Advance, or with Update where game and real time have to differ. No clock is read,
 * so the results follow from the seconds passed in. The lambdas hold references, so the variables
 * behind them must outlive the stepping.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"

namespace Engine {
namespace {

using TweenTest::Advance;
using TweenTest::Thing;

// gtest builds a new fixture for each test, so no tween or value carries over from one test to the
// next.
class TweenManagerTest : public ::testing::Test {
protected:
    // Reads and writes the fixture's value through this, and returns the handle so that a test can
    // chain its settings.
    Tween FloatTo(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float x) { value = x; }, end, duration);
    }

    TweenManager tweens;
    float value = 0;
};

TEST_F(TweenManagerTest, DefaultEaseIsOutQuad) {
    FloatTo(1, 1);
    Advance(tweens, 0.5f);
    // Out-quad at half time gives 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenManagerTest, ReadsTheStartValueWhenItStartsAndEndsExactlyOnce) {
    int completed = 0;
    Tween tween =
        FloatTo(3, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++completed; });
    value = 1;  // changed after the tween was made: still the start
    Advance(tweens, 0.25f);
    EXPECT_FLOAT_EQ(value, 1);
    value = 2;  // changed during the delay: the start is read when the delay is over
    // 1 s has now passed. The delay took 0.5 s of it and the tween gets the rest of the frame, so
    // it is halfway from 2 to 3.
    Advance(tweens, 0.75f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_TRUE(tween.IsActive());
    // A step far beyond the duration has to land on the end value, not overshoot it.
    Advance(tweens, 10);
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    // Another step after the end must not run OnComplete again.
    Advance(tweens, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, FramesOfASixtiethAddUpToTheDuration) {
    bool done = false;
    FloatTo(1, 0.1f).OnComplete([&] { done = true; });
    // Five frames make 0.083 s, still short of 0.1 s. The sixth has to finish the tween even
    // though the rounded steps need not add up to exactly 0.1f.
    Advance(tweens, 5 / 60.0f, 5);
    EXPECT_FALSE(done);
    Advance(tweens, 1 / 60.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweenManagerTest, StaleHandleIsInertEvenWhenItsSlotIsReused) {
    Tween old = FloatTo(1, 0.1f);
    // The first tween is finished before the second is made, so the second can take over its slot.
    Advance(tweens, 1);
    ASSERT_FALSE(old.IsActive());
    float other = 0;
    Tween fresh = tweens.To([&] { return other; }, [&](float x) { other = x; }, 1, 1);
    old.Kill();
    // Each of these would show if it reached the new tween: SetLoops(-1) would keep it from
    // finishing, and its end would run FAIL.
    old.SetEase(Ease::InBack).SetLoops(-1).OnComplete([] { FAIL(); });
    EXPECT_NE(old, fresh);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(old.Elapsed(), 0);
    Advance(tweens, 2);
    EXPECT_FLOAT_EQ(other, 1);
    // A handle that was never given a tween has to accept the same calls and do nothing.
    Tween empty;
    EXPECT_FALSE(empty.IsActive());
    empty.Kill();
    empty.SetId("nothing");
}

TEST_F(TweenManagerTest, KillStopsWithoutCompletingUnlessAsked) {
    int completed = 0;
    Tween tween = FloatTo(1, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Advance(tweens, 0.5f);
    tween.Kill();
    Advance(tweens, 1);
    // The value stays where the kill caught it, halfway on a linear ease.
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tween.IsActive());

    Tween second = FloatTo(2, 1).OnComplete([&] { ++completed; });
    Advance(tweens, 0.5f);
    // Kill(true) jumps to the end value and runs OnComplete within the call, with no further step
    // needed.
    second.Kill(true);
    EXPECT_FLOAT_EQ(value, 2);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenManagerTest, KillByTargetOrIdKillsOnlyThose) {
    Thing a, b;
    float va = 0, vb = 0, vid = 0, vfree = 0;
    int completed = 0;
    // The inner lambdas refer to the caller's variable behind v, so they stay valid after make
    // returns.
    auto make = [&](float& v) {
        return tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1, 1).OnComplete([&] {
            ++completed;
        });
    };
    make(va).SetTarget(a.Id());
    // One target is given by id and the other by pointer. Both forms have to be found by id later.
    make(vb).SetTarget(&b);
    make(vid).SetId("x");
    make(vfree);
    Advance(tweens, 0.5f);
    EXPECT_TRUE(tweens.IsTweening(a.Id()));
    EXPECT_TRUE(tweens.IsTweening("x"));

    EXPECT_EQ(tweens.Kill(a.Id()), 1);
    EXPECT_EQ(tweens.Kill("x"), 1);
    EXPECT_EQ(tweens.Kill("y"), 0);
    EXPECT_EQ(tweens.Kill(""), 0);  // tweens without an id are not all "the empty id"
    EXPECT_FALSE(tweens.IsTweening(a.Id()));
    EXPECT_FALSE(tweens.IsTweening("x"));
    EXPECT_TRUE(tweens.IsTweening(b.Id()));
    Advance(tweens, 1);
    // The two killed tweens keep their out-quad value at half time, 0.75. The other two run to the
    // end and account for both completions.
    EXPECT_FLOAT_EQ(va, 0.75f);
    EXPECT_FLOAT_EQ(vid, 0.75f);
    EXPECT_FLOAT_EQ(vb, 1);
    EXPECT_FLOAT_EQ(vfree, 1);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenManagerTest, CompleteByTargetRunsOnComplete) {
    Thing a;
    int completed = 0;
    FloatTo(4, 1).SetTarget(a.Id()).OnComplete([&] { ++completed; });
    // Nothing has been stepped yet: Complete itself sets the end value, runs the callback and
    // returns how many tweens it matched.
    EXPECT_EQ(tweens.Complete(a.Id()), 1);
    EXPECT_FLOAT_EQ(value, 4);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.IsTweening(a.Id()));
}

TEST_F(TweenManagerTest, DeadTargetStopsQuietly) {
    auto thing = std::make_unique<Thing>();
    ObjectId id = thing->Id();
    int sets = 0, completed = 0;
    tweens.To([] { return 0.0f; }, [&](float) { ++sets; }, 1, 1).SetTarget(id).OnComplete([&] {
        ++completed;
    });
    Advance(tweens, 0.25f);
    EXPECT_EQ(sets, 1);
    // The tween is still playing when its target goes. The next step has to drop it without
    // calling the setter or OnComplete.
    thing.reset();
    Advance(tweens, 2);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tweens.IsTweening(id));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // Neither can completing it reach the setter of a destroyed object.
    auto other = std::make_unique<Thing>();
    Tween tween =
        tweens.To([] { return 0.0f; }, [&](float) { ++sets; }, 1, 1).SetTarget(other.get());
    // This target dies before the tween's first step, so sets must still be 1 from the first half
    // of the test.
    other.reset();
    tween.Complete();
    tween.Kill(true);
    EXPECT_EQ(sets, 1);
}

TEST_F(TweenManagerTest, EndlessYoyoGoesBackAndForth) {
    Tween tween = FloatTo(1, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    std::vector<float> seen;
    // Each round takes four quarter steps, so 20 steps cover five rounds: up, down, up, down and
    // up again.
    for (int i = 0; i < 20; ++i) {
        Advance(tweens, 0.25f);
        seen.push_back(value);
    }
    const std::vector<float> expected = {0.25f, 0.5f,  0.75f, 1,     0.75f, 0.5f,  0.25f,
                                         0,     0.25f, 0.5f,  0.75f, 1,     0.75f, 0.5f,
                                         0.25f, 0,     0.25f, 0.5f,  0.75f, 1};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "step " << i;
    }
    EXPECT_TRUE(tween.IsActive());
    tween.Complete();  // endless: left alone
    EXPECT_TRUE(tween.IsActive());
    // Kill(true) still removes an endless tween, although Complete leaves it playing.
    tween.Kill(true);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenManagerTest, RestartLoopsCountRounds) {
    int completed = 0;
    FloatTo(1, 1).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completed; });
    // 1.5 s is halfway through the second round and 2.5 s halfway through the third, so both read
    // 0.5. OnComplete waits for the end of the last round.
    Advance(tweens, 1.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Advance(tweens, 1.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(completed, 0);
    Advance(tweens, 0.5f);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenManagerTest, PausedGameTimeStopsOnlyScaledTweens) {
    float real = 0;
    FloatTo(1, 1).SetEase(Ease::Linear);
    tweens.To([&] { return real; }, [&](float x) { real = x; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetUnscaled();
    // The first argument is game time and the second real time, so only the unscaled tween moves
    // here.
    tweens.Update(0, 0.5f);  // timeScale 0
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_FLOAT_EQ(real, 0.5f);
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FLOAT_EQ(real, 0.75f);
}

TEST_F(TweenManagerTest, FromJumpsNowAndTweensBack) {
    value = 5;
    // From swaps the ends: the value jumps to 1 at once, before any step, and then runs back to
    // the 5 it had.
    FloatTo(1, 1).SetEase(Ease::Linear).From();
    EXPECT_FLOAT_EQ(value, 1);
    Advance(tweens, 0.5f);
    EXPECT_FLOAT_EQ(value, 3);
    Advance(tweens, 0.5f);
    EXPECT_FLOAT_EQ(value, 5);
}

TEST_F(TweenManagerTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 10;
    FloatTo(2, 1).SetEase(Ease::Linear).SetRelative();
    Advance(tweens, 0.5f);
    // The end is 10 + 2 = 12, so halfway is 11.
    EXPECT_FLOAT_EQ(value, 11);
    Advance(tweens, 1);
    EXPECT_FLOAT_EQ(value, 12);
}

TEST_F(TweenManagerTest, FromToNeedsNoGetter) {
    std::vector<float> seen;
    tweens.FromTo([&](float x) { seen.push_back(x); }, 0.0f, 100, 1).SetEase(Ease::Linear);
    Advance(tweens, 1, 4);
    // Four frames of 0.25 s give four calls. The start value 0 itself is never passed to the
    // setter.
    EXPECT_EQ(seen, (std::vector<float>{25, 50, 75, 100}));
}

TEST_F(TweenManagerTest, TweensVectorsColoursAndRotations) {
    Vector2 v2;
    Vector3 v3{1, 1, 1};
    Color colour = Color::Black();
    Quaternion rotation;
    tweens.To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, {2, -4}, 1).SetEase(Ease::Linear);
    tweens.To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, {3, 1, -1}, 1).SetEase(Ease::Linear);
    tweens.To([&] { return colour; }, [&](Color c) { colour = c; }, Color::Clear(), 1)
        .SetEase(Ease::Linear);
    tweens
        .To([&] { return rotation; }, [&](Quaternion q) { rotation = q; },
            Quaternion::AngleAxis(90, {0, 1, 0}), 1)
        .SetEase(Ease::Linear);
    Advance(tweens, 0.5f);
    EXPECT_EQ(v2, (Vector2{1, -2}));
    EXPECT_EQ(v3, (Vector3{2, 1, 0}));
    // Black is opaque and Clear has zero alpha, so only the alpha changes, from 1 to 0.5.
    EXPECT_EQ(colour, (Color{0, 0, 0, 0.5f}));
    Quaternion half = Quaternion::AngleAxis(45, {0, 1, 0});
    EXPECT_NEAR(rotation.y, half.y, 1e-5f);
    EXPECT_NEAR(rotation.w, half.w, 1e-5f);
}

TEST_F(TweenManagerTest, ChangingTheTweenSetInsideCallbacksIsSafe) {
    float b = 0, c = 0;
    Tween later;
    Tween made;
    Tween victim;
    int updates = 0;
    // Made before the victim, so its callback runs first in the update and can kill the victim
    // before that has moved.
    FloatTo(1, 1).OnUpdate([&] {
        if (++updates == 1) {
            victim.Kill();
            made =
                tweens.To([&] { return c; }, [&](float x) { c = x; }, 1, 1).SetEase(Ease::Linear);
        }
    });
    victim = tweens.To([&] { return b; }, [&](float x) { b = x; }, 1, 1);
    Tween self;
    int selfUpdates = 0;
    // self is captured by reference and assigned by this same statement, so it holds the handle by
    // the time the callback runs.
    self = tweens.Wait(1).OnUpdate([&] {
        ++selfUpdates;
        self.Kill();
        self.OnUpdate([] {});  // replacing the running callback from inside it
    });
    Advance(tweens, 0.25f);
    EXPECT_FLOAT_EQ(b, 0);  // made after the killer, killed before its first step
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(made.IsActive());
    EXPECT_FLOAT_EQ(c, 0);  // made during the update: starts in the next one
    Advance(tweens, 0.25f);
    EXPECT_FLOAT_EQ(c, 0.25f);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenManagerTest, OnCompleteMayKillEverythingAndStartAgain) {
    Thing target;
    int restarts = 0;
    std::function<void()> start = [&] {
        FloatTo(1, 0.5f).SetTarget(target.Id()).OnComplete([&] {
            // The tween whose callback is running has this target too, so completing by target
            // must not run the callback again.
            tweens.Kill(target.Id(), true);
            tweens.KillAll();
            if (++restarts < 3) {
                start();
            }
        });
        FloatTo(1, 10).SetTarget(target.Id());
    };
    start();
    // Six frames of 0.5 s: each of the first three finishes one short tween, and the third
    // callback starts no more.
    Advance(tweens, 3, 6);
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, BadDurationIsPlayedAsInstant) {
    int completed = 0;
    FloatTo(7, -1).OnComplete([&] { ++completed; });
    // Any step, however short, finishes a tween with a negative duration, and OnComplete still
    // runs once.
    Advance(tweens, 0.01f);
    EXPECT_FLOAT_EQ(value, 7);
    EXPECT_EQ(completed, 1);
}

TEST(TweenManagerCurrent, FirstManagerIsCurrentUntilItGoes) {
    TweenManager* before = TweenManager::Current();
    {
        auto first = std::make_unique<TweenManager>();
        // A manager may already be current when this test starts. Only if there was none does the
        // first one take its place.
        if (!before) {
            EXPECT_EQ(&Tweens(), first.get());
        }
        TweenManager second;
        TweenManager::SetCurrent(&second);
        EXPECT_EQ(&Tweens(), &second);
        // Locals go in reverse order, so second is destroyed while it is not current, and first
        // while it is.
        TweenManager::SetCurrent(first.get());
    }
    EXPECT_EQ(TweenManager::Current(), before);
}

}  // namespace
}  // namespace Engine
