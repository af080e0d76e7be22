/*
 * Builds sequences of tweens, pauses and callbacks, steps them by hand and checks values and calls
 * at chosen moments. A sequence takes new parts only until it starts playing, so building comes
 * before stepping. The Linear helper makes the expected values simple fractions of elapsed time.
 * All parts come from the fixture's one manager, which also answers the questions about targets,
 * ids and what is still active.
 */
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/tween/TweenManager.h"

namespace Engine {
namespace {

using TweenTest::Advance;
using TweenTest::Thing;

class SequenceTest : public ::testing::Test {
protected:
    // Reads and writes v by reference, so the variable must outlive the tween. The straight line
    // makes the value halfway through a part the middle of its start and end.
    Tween Linear(float& v, float end, float duration) {
        return tweens.To([&v] { return v; }, [&v](float x) { v = x; }, end, duration)
            .SetEase(Ease::Linear);
    }

    TweenManager tweens;
};

TEST_F(SequenceTest, IntervalsAndCallbacksTakeTheirPlaceOnTheTimeline) {
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> log;
    // The timeline is a from 0 to 1, a pause until 1.5, the callback at 1.5, then b and c together
    // until 2. Insert places d at 0.25 to 0.75 without moving the others, so the total stays 2.
    Sequence sequence = tweens.NewSequence();
    sequence.Append(Linear(a, 1, 1))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("callback"); })
        .Append(Linear(b, 1, 0.5f))
        .Join(Linear(c, 2, 0.5f))
        .Insert(0.25f, Linear(d, 1, 0.5f))
        .OnComplete([&] { log.push_back("complete"); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 2);

    Advance(tweens, 0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    // 0.25 s into its 0.5 s.
    EXPECT_FLOAT_EQ(d, 0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    Advance(tweens, 0.75f);  // 1.25: inside the interval
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(d, 1);
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_TRUE(log.empty());
    Advance(tweens, 0.5f);  // 1.75
    EXPECT_EQ(log, std::vector<std::string>{"callback"});
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(c, 1);
    Advance(tweens, 0.25f);  // 2.0
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(c, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete"}));
    EXPECT_FALSE(sequence.IsActive());
}

// The single 5 s step spans both parts. Each completion callback records the value at that moment,
// so 0.8 in the list proves that the first part reached its end before the second began.
TEST_F(SequenceTest, OneLongStepStillPlaysEveryPartInOrder) {
    float scale = 1;
    std::vector<float> ends;
    Sequence sequence = tweens.NewSequence();
    sequence.Append(Linear(scale, 0.8f, 0.1f).OnComplete([&] { ends.push_back(scale); }))
        .Append(Linear(scale, 1.2f, 0.2f).OnComplete([&] { ends.push_back(scale); }));
    Advance(tweens, 5);
    EXPECT_EQ(ends, (std::vector<float>{0.8f, 1.2f}));
    EXPECT_FLOAT_EQ(scale, 1.2f);
}

TEST_F(SequenceTest, LaterPartsStartFromWhereEarlierOnesLeftTheValue) {
    float scale = 1;
    Sequence sequence = tweens.NewSequence();
    sequence.Append(Linear(scale, 0.8f, 0.1f)).Append(Linear(scale, 1, 0.2f)).SetLoops(2);
    // The first part ends at 0.1 with 0.8, and the second is then halfway from 0.8 to 1, at 0.9. A
    // round lasts 0.3 s, so the next step, to 0.35, lands 0.05 s into the second round.
    Advance(tweens, 0.2f);
    EXPECT_FLOAT_EQ(scale, 0.9f);
    // Second round: the value is back at the first part's start, not at the second's.
    Advance(tweens, 0.15f);
    EXPECT_NEAR(scale, 0.9f, 1e-5f);  // 0.05 s into 1 -> 0.8
    Advance(tweens, 0.05f);
    EXPECT_NEAR(scale, 0.8f, 1e-5f);
    Advance(tweens, 1);
    EXPECT_FLOAT_EQ(scale, 1);
    EXPECT_FALSE(sequence.IsActive());
}

// The rounds begin at 0, 1 and 2 s, and the callback stands at the start of each. At 1.5 s two
// have run; the 10 s step still runs the third, and completion is reported once for all the rounds
// together.
TEST_F(SequenceTest, RestartRoundsRunCallbacksAgain) {
    int calls = 0, completed = 0;
    Sequence sequence = tweens.NewSequence();
    sequence.AppendCallback([&] { ++calls; }).AppendInterval(1).SetLoops(3).OnComplete([&] {
        ++completed;
    });
    Advance(tweens, 0.5f);
    EXPECT_EQ(calls, 1);
    Advance(tweens, 1);
    EXPECT_EQ(calls, 2);
    Advance(tweens, 10);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(completed, 1);
}

// The child lasts 0.5 s and the parent's own callback adds no time, so 1.5 s holds three rounds.
// The child has to start afresh in each of them for its callback to run three times.
TEST_F(SequenceTest, NestedSequenceRunsItsCallbacksEveryRoundOfItsParent) {
    int inner = 0, outer = 0;
    Sequence child = tweens.NewSequence();
    child.AppendCallback([&] { ++inner; }).AppendInterval(0.5f);
    Sequence parent = tweens.NewSequence();
    parent.Append(child).AppendCallback([&] { ++outer; }).SetLoops(3);
    EXPECT_FLOAT_EQ(parent.Duration(), 0.5f);
    Advance(tweens, 1.5f, 6);
    EXPECT_EQ(inner, 3);
    EXPECT_EQ(outer, 3);
    EXPECT_FALSE(parent.IsActive());
    EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, EndlessYoyoSequencePlaysBackwardsInTurn) {
    float a = 0, b = 0;
    Sequence sequence = tweens.NewSequence();
    // One pass takes 2 s: forwards until 2, backwards until 4, then forwards again. Time 3.5
    // therefore stands at 0.5 on the timeline, where b must be back at 0 and a at a half.
    sequence.Append(Linear(a, 1, 1)).Append(Linear(b, 1, 1)).SetLoops(-1, LoopType::Yoyo);
    Advance(tweens, 1.5f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Advance(tweens, 1.0f);  // 2.5: half a second back from the end
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Advance(tweens, 1.0f);  // 3.5
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    Advance(tweens, 1.0f);  // 4.5: forwards again
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_TRUE(sequence.IsActive());
}

// The target is set on the sequence only, and the kill counts it as one although it takes its part
// down too. The value stays at 0.5, neither finished nor rewound, and the callback still to come
// never runs.
TEST_F(SequenceTest, KilledAsAWholeWithWhatItHolds) {
    Thing target;
    float a = 0;
    int calls = 0;
    Tween part = Linear(a, 1, 1);
    Sequence sequence = tweens.NewSequence();
    sequence.Append(part).AppendCallback([&] { ++calls; }).SetTarget(target.Id());
    Advance(tweens, 0.5f);
    EXPECT_TRUE(tweens.IsTweening(target.Id()));
    EXPECT_EQ(tweens.Kill(target.Id()), 1);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(part.IsActive());
    Advance(tweens, 2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Here the target is set on one part, so only that part stops, at 0.5, while the joined one plays
// to its end.
TEST_F(SequenceTest, KillByTargetReachesPartsOfASequence) {
    Thing target;
    float a = 0, b = 0;
    Sequence sequence = tweens.NewSequence();
    sequence.Append(Linear(a, 1, 1).SetTarget(target.Id())).Join(Linear(b, 1, 1));
    Advance(tweens, 0.5f);
    EXPECT_EQ(tweens.Kill(target.Id()), 1);
    Advance(tweens, 1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1);
}

TEST_F(SequenceTest, PartWithADeadTargetIsSkippedAndTheRestPlaysOn) {
    auto thing = std::make_unique<Thing>();
    int sets = 0, completed = 0;
    float b = 0;
    Sequence sequence = tweens.NewSequence();
    sequence
        .Append(tweens.To([] { return 0.0f; }, [&](float) { ++sets; }, 1, 1).SetTarget(thing.get()))
        .Append(Linear(b, 1, 1))
        .OnComplete([&] { ++completed; });
    Advance(tweens, 0.5f);
    EXPECT_EQ(sets, 1);
    // The target dies while its part is halfway. The setter must not be called again, yet the next
    // part plays and the sequence completes.
    thing.reset();
    Advance(tweens, 2);
    EXPECT_EQ(sets, 1);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, UnscaledSequenceRunsWhileGameTimeIsPaused) {
    float alpha = 0;
    Sequence toast = tweens.NewSequence();
    toast.Append(Linear(alpha, 1, 0.25f))
        .AppendInterval(1)
        .Append(Linear(alpha, 0, 0.25f))
        .SetUnscaled()
        .SetId("toast");
    // Game time stands still at 0 and only the second argument, real time, moves on. Five steps
    // make 1.25 s, the 0.25 s fade-in plus the 1 s pause, so alpha is still 1; the sixth step
    // completes the fade-out.
    for (int i = 0; i < 5; ++i) {
        tweens.Update(0, 0.25f);
    }
    EXPECT_FLOAT_EQ(alpha, 1);
    EXPECT_TRUE(tweens.IsTweening("toast"));
    tweens.Update(0, 0.25f);
    EXPECT_FLOAT_EQ(alpha, 0);
    EXPECT_FALSE(toast.IsActive());
}

TEST_F(SequenceTest, RefusesChangesOnceStartedAndForeignParts) {
    float a = 0, b = 0, c = 0;
    Tween started = Linear(b, 1, 1);
    // This step sets the tween playing on its own, so the sequence must refuse it below and keep a
    // duration of 0.
    Advance(tweens, 0.25f);
    Sequence sequence = tweens.NewSequence();
    sequence.Append(started);  // already playing on its own: refused
    EXPECT_FLOAT_EQ(sequence.Duration(), 0);
    sequence.Append(Linear(a, 1, 1));
    Sequence other = tweens.NewSequence();
    other.Append(sequence).Append(other);  // nesting works, a loop does not
    EXPECT_FLOAT_EQ(other.Duration(), 1);
    Advance(tweens, 0.5f);
    // Once the outer sequence plays, the nested one is closed too, so the 1 s part is refused and
    // both durations stay as they were. The next half second therefore ends the whole.
    sequence.Append(Linear(c, 5, 1));  // other is playing, and so is sequence
    EXPECT_FLOAT_EQ(other.Duration(), 1);
    Advance(tweens, 0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FALSE(other.IsActive());
}

}  // namespace
}  // namespace Engine
