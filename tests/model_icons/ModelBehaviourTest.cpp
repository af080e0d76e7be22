/*
 * Checks how an icon's sound animation is stretched to a requested duration and how it gives way
 * to the rest loop. SetActiveAnim sets animator parameters at once or a frame later, and the state
 * machine reacts as frames are stepped, so the tests count frames between a call and its effect.
 * "Play" asks for the sound animation and "Default" for rest.
 */
#include <gtest/gtest.h>

#include "catalogue/ModelBehaviour.h"
#include "catalogue/ModelBehaviourSetDefault.h"
#include "engine/render3d/Animator.h"
#include "tests/model_icons/ModelIconFixture.h"

namespace Gigglewick::Testing {
namespace {

class ModelIconAnimation : public ModelIconFixture {
protected:
    const Engine::Animator& Controller(ModelIcon& icon) {
        return AnimatorOf(icon).Instance()->GetAnimator();
    }
    // Seconds of frames stepped until the icon's model leaves the sound animation.
    double PlayTime(ModelIcon& icon) {
        int frames = 0;
        // The cap of 1800 frames (30 s) turns an animation that never ends into a failed check
        // instead of a hang.
        while (Controller(icon).CurrentStateName() == "Play" && frames < 60 * 30) {
            world.Frames(1);
            ++frames;
        }
        return frames / 60.0;
    }
};

// The speed squeezes the 1 s clip into 90% of the duration: for 2 s that is 1 / (2 * 0.9) = 1 /
// 1.8.
struct StretchCase {
    float duration;
    float speed;  // for the models' 1 s sound animation
};

class ModelIconStretch : public ModelIconAnimation,
                         public testing::WithParamInterface<StretchCase> {};

TEST_P(ModelIconStretch, SoundAnimationEndsAfterNinetyPercentOfTheDuration) {
    const StretchCase& c = GetParam();
    ModelIcon* icon = MakeIcon();
    Engine::ModelAnimator& animator = AnimatorOf(*icon);
    ASSERT_FLOAT_EQ(Controller(*icon).CurrentStateInfo().length, 2.0f);  // the rest loop

    icon->SetActiveAnim(true, c.duration);
    EXPECT_FLOAT_EQ(animator.GetFloat("Duration"), c.duration);
    EXPECT_TRUE(animator.GetBool("Default"));
    EXPECT_FALSE(animator.GetBool("Play"));  // a frame later
    world.Frames(1);
    EXPECT_TRUE(animator.GetBool("Play"));
    world.Frames(1);
    ASSERT_EQ(Controller(*icon).CurrentStateName(), "Play");
    EXPECT_FALSE(animator.GetBool("Default"));  // cleared on leaving rest
    EXPECT_NEAR(animator.Speed(), c.speed, 1e-4f);

    const double played = PlayTime(*icon);
    // For 2 s the target is 1.8 s; the margin of two and a half frames covers the steps into and
    // out of the state.
    EXPECT_NEAR(played, c.duration * 0.9, 2.5 / 60);
    EXPECT_FALSE(animator.GetBool("Play"));
    EXPECT_FLOAT_EQ(animator.Speed(), 1);
}

INSTANTIATE_TEST_SUITE_P(Durations, ModelIconStretch,
                         testing::Values(StretchCase{2, 1 / 1.8f}, StretchCase{1, 1 / 0.9f},
                                         StretchCase{0.45f, 1 / 0.405f}),
                         [](const testing::TestParamInfo<StretchCase>& info) {
                             // Named by index because test names can't contain the decimal point
                             // of a duration.
                             return "Duration" + std::to_string(info.index);
                         });

TEST_F(ModelIconAnimation, EndingReturnsToRestAtOnce) {
    ModelIcon* icon = MakeIcon();
    Engine::ModelAnimator& animator = AnimatorOf(*icon);
    icon->SetActiveAnim(true, 4);
    // Ten frames are far less than the 3.6 s the stretched animation takes, so it is still running
    // when it is ended.
    world.Frames(10);
    ASSERT_EQ(Controller(*icon).CurrentStateName(), "Play");

    icon->SetActiveAnim(false, 0);
    EXPECT_FLOAT_EQ(animator.Speed(), 1);
    EXPECT_FALSE(animator.GetBool("Play"));
    EXPECT_TRUE(animator.GetBool("Default"));
    world.Frames(1);
    EXPECT_EQ(Controller(*icon).CurrentStateName(), "Rest");
    world.Frames(1);
    EXPECT_FALSE(animator.GetBool("Default"));  // a one-shot request
    // Another second at rest shows that no leftover request starts the sound again.
    world.Frames(60);
    EXPECT_EQ(Controller(*icon).CurrentStateName(), "Rest");
}

// "Play" is only set a frame after the start, so the end must also drop this pending request.
TEST_F(ModelIconAnimation, EndInTheSameFrameAsTheStartCancelsIt) {
    ModelIcon* icon = MakeIcon();
    icon->SetActiveAnim(true, 1);
    icon->SetActiveAnim(false, 0);
    world.Frames(5);
    EXPECT_FALSE(AnimatorOf(*icon).GetBool("Play"));
    EXPECT_EQ(Controller(*icon).CurrentStateName(), "Rest");
}

TEST_F(ModelIconAnimation, RestartWhilePlayingStretchesTheNewDuration) {
    ModelIcon* icon = MakeIcon();
    icon->SetActiveAnim(true, 1);
    // A 1 s duration plays for about 54 frames, so the restart comes in the middle.
    world.Frames(20);
    ASSERT_EQ(Controller(*icon).CurrentStateName(), "Play");
    // The held play control repeats: "Default" sends it to rest, "Play" brings it back.
    icon->SetActiveAnim(true, 2);
    // These two frames let the animator leave the old "Play"; the loop would otherwise stop on it
    // at once.
    world.Frames(1);
    world.Frames(1);
    for (int i = 0; i < 30 && Controller(*icon).CurrentStateName() != "Play"; ++i) {
        world.Frames(1);
    }
    ASSERT_EQ(Controller(*icon).CurrentStateName(), "Play");
    EXPECT_NEAR(AnimatorOf(*icon).Speed(), 1 / 1.8f, 1e-4f);
}

// No speed can be derived from a zero duration, so the clip runs its full 1 s, not 90% of it.
TEST_F(ModelIconAnimation, ZeroDurationPlaysAtAuthoredSpeed) {
    ModelIcon* icon = MakeIcon();
    icon->SetActiveAnim(true, 0);
    world.Frames(3);
    ASSERT_EQ(Controller(*icon).CurrentStateName(), "Play");
    EXPECT_FLOAT_EQ(AnimatorOf(*icon).Speed(), 1);
    EXPECT_TRUE(world.Logged("Duration must be positive"));
    EXPECT_NEAR(PlayTime(*icon), 1.0, 2.5 / 60);
}

}  // namespace
}  // namespace Gigglewick::Testing
