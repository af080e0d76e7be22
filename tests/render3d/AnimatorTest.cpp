#include "engine/render3d/Animator.h"

#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "engine/render3d/IconInstance.h"
#include "engine/render3d/ModelLoader.h"
#include "engine/render3d/StateBehaviourRegistry.h"

using namespace Engine;

namespace {

// The controller every model carries: an idle loop, a one-shot sound animation, and the three
// parameters the app drives.
const char* kModel = R"({
    "parts": [{"name": "body", "primitive": "box"}],
    "parameters": [{"name": "Play", "type": "bool"}, {"name": "Default", "type": "bool"},
                   {"name": "Duration", "type": "float", "default": 1},
                   {"name": "Poke", "type": "trigger"}],
    "states": [
        {"name": "Rest", "behaviours": ["TestSetDefault"], "clip": {"length": 2, "loop": true,
         "interpolation": "linear", "tracks": [{"part": "body",
         "position": [[0, 0, 0, 0], [1, 0, 1, 0], [2, 0, 0, 0]]}]}},
        {"name": "Play", "behaviours": ["TestStretch"], "clip": {"length": 1, "loop": false,
         "interpolation": "linear", "tracks": [{"part": "body",
         "scale": [[0, 1, 1, 1], [0.5, 2, 0.5, 2], [1, 3, 3, 3]]}]}},
        {"name": "Poked", "clip": {"length": 0.5, "loop": false}}
    ],
    "transitions": [
        {"from": "Rest", "to": "Play", "conditions": [{"parameter": "Play"}]},
        {"from": "Play", "to": "Rest", "conditions": [{"parameter": "Default"}]},
        {"from": "Play", "to": "Rest", "exitTime": 1},
        {"from": "Rest", "to": "Poked", "conditions": [{"parameter": "Poke"}]},
        {"from": "Poked", "to": "Rest", "exitTime": 1, "duration": 0.2}
    ]
})";

struct Calls {
    int enters = 0;
    int exits = 0;
    float length = -1;
};
Calls gStretchCalls;

// The same rules as the app's sound-animation behaviours, so these tests show the controller
// supports them: speed = length / (Duration x 0.9) on entry; Play off and speed 1 on exit; and
// "Default" cleared on both sides of the rest state.
class Stretch : public StateBehaviour {
public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo& s) override {
        ++gStretchCalls.enters;
        gStretchCalls.length = s.length;
        a.SetSpeed(s.length / (a.GetFloat("Duration") * 0.9f));
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo&) override {
        ++gStretchCalls.exits;
        a.SetBool("Play", false);
        a.SetSpeed(1);
    }
};

class SetDefault : public StateBehaviour {
public:
    void OnStateEnter(Animator& a, const AnimatorStateInfo&) override {
        a.SetBool("Default", false);
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo&) override {
        a.SetBool("Default", false);
    }
};

class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        gStretchCalls = {};
        StateBehaviourRegistry::Register("TestStretch", [] { return std::make_unique<Stretch>(); });
        StateBehaviourRegistry::Register("TestSetDefault",
                                         [] { return std::make_unique<SetDefault>(); });
        std::string error;
        model = ModelLoader::Parse(kModel, "anim.json", &error);
        ASSERT_TRUE(model) << error;
        icon = std::make_unique<IconInstance>(model);
        icon->Advance(0);
    }
    void TearDown() override {
        StateBehaviourRegistry::Unregister("TestStretch");
        StateBehaviourRegistry::Unregister("TestSetDefault");
    }
    Animator& A() { return icon->GetAnimator(); }
    // Advances in 60 Hz frames until `state` is current; returns the seconds that took.
    float RunUntil(std::string_view state, float limit) {
        float t = 0;
        while (A().CurrentStateName() != state && t < limit) {
            icon->Advance(1 / 60.0f);
            t += 1 / 60.0f;
        }
        return t;
    }
    std::shared_ptr<const Model> model;
    std::unique_ptr<IconInstance> icon;
};

TEST_F(AnimatorTest, PlayParameterStartsTheSoundAnimation) {
    EXPECT_EQ(A().CurrentStateName(), "Rest");
    icon->Advance(0.5f);
    EXPECT_EQ(A().CurrentStateName(), "Rest");
    A().SetBool("Play", true);
    icon->Advance(1 / 60.0f);
    EXPECT_EQ(A().CurrentStateName(), "Play");
    EXPECT_EQ(gStretchCalls.enters, 1);
    EXPECT_FLOAT_EQ(gStretchCalls.length, 1.0f);
}

TEST_F(AnimatorTest, DefaultGoesBackToRestAndIsConsumed) {
    A().SetBool("Play", true);
    icon->Advance(1 / 60.0f);
    icon->Advance(0.2f);
    ASSERT_EQ(A().CurrentStateName(), "Play");
    A().SetBool("Default", true);
    icon->Advance(1 / 60.0f);
    EXPECT_EQ(A().CurrentStateName(), "Rest");
    EXPECT_FALSE(A().GetBool("Default"));
    EXPECT_FALSE(A().GetBool("Play"));
    EXPECT_FLOAT_EQ(A().Speed(), 1.0f);
    EXPECT_EQ(gStretchCalls.exits, 1);
    // Still at rest a while later: nothing re-triggers the sound animation.
    icon->Advance(1.0f);
    EXPECT_EQ(A().CurrentStateName(), "Rest");
}

TEST_F(AnimatorTest, RestartWhilePlayingGoesThroughRestOnce) {
    // The app's restart: Duration and Default now, Play one frame later.
    A().SetBool("Play", true);
    icon->Advance(1 / 60.0f);
    icon->Advance(0.3f);
    A().SetFloat("Duration", 3);
    A().SetBool("Default", true);
    icon->Advance(1 / 60.0f);
    EXPECT_EQ(A().CurrentStateName(), "Rest");
    A().SetBool("Play", true);
    icon->Advance(1 / 60.0f);
    EXPECT_EQ(A().CurrentStateName(), "Play");
    EXPECT_NEAR(A().Speed(), 1 / 2.7f, 1e-5f);
    EXPECT_EQ(gStretchCalls.enters, 2);
}

TEST_F(AnimatorTest, SpeedStretchesTheAnimationToNinetyPercentOfDuration) {
    A().SetFloat("Duration", 2);
    A().SetBool("Play", true);
    icon->Advance(1 / 60.0f);
    ASSERT_EQ(A().CurrentStateName(), "Play");
    EXPECT_NEAR(A().Speed(), 1 / 1.8f, 1e-5f);
    float took = RunUntil("Rest", 5);
    EXPECT_NEAR(took, 1.8f, 2 / 60.0f);
    EXPECT_FLOAT_EQ(A().Speed(), 1.0f);
    EXPECT_FALSE(A().GetBool("Play"));
}

TEST_F(AnimatorTest, LoopingClipWrapsAndOneShotClipHoldsItsLastKey) {
    // Rest is a 2 s loop rising to y = 1 at 1 s (linear keys).
    icon->Advance(0.5f);
    EXPECT_NEAR(icon->Pose()[0].position.y, 0.5f, 1e-4f);
    icon->Advance(2.0f);  // 2.5 s: wrapped to 0.5 s
    EXPECT_NEAR(icon->Pose()[0].position.y, 0.5f, 1e-4f);

    // Play is a 1 s one-shot ending at scale 3; without a way out it would hold that pose.
    AnimationClip oneShot = model->animation.states[1].clip;
    float t = oneShot.LocalTime(1.7f);
    EXPECT_FLOAT_EQ(t, 1.0f);
    EXPECT_EQ(oneShot.Sample(oneShot.tracks[0].scale, t, {}), Vector3(3, 3, 3));
    EXPECT_FLOAT_EQ(model->animation.states[0].clip.LocalTime(4.25f), 0.25f);
}

TEST_F(AnimatorTest, PoseFollowsThePlayClip) {
    A().SetBool("Play", true);
    icon->Advance(1 / 60.0f);
    icon->Advance(0.25f);  // a quarter into the 1 s clip at speed 1 / 0.9
    float s = icon->Pose()[0].scale.x;
    float expected = 1 + (0.25f / 0.9f) / 0.5f;
    EXPECT_NEAR(s, expected, 1e-3f);
    EXPECT_NEAR(icon->Pose()[0].position.y, 0, 1e-6f);  // Play has no position track
}

TEST_F(AnimatorTest, TriggerIsConsumedAndCrossFadeBlendsPoses) {
    A().SetTrigger("Poke");
    icon->Advance(1 / 60.0f);
    EXPECT_EQ(A().CurrentStateName(), "Poked");
    EXPECT_FALSE(A().GetBool("Poke"));
    RunUntil("Rest", 2);
    EXPECT_TRUE(A().InTransition());
    icon->Advance(0.3f);
    EXPECT_FALSE(A().InTransition());
}

TEST(AnimationClip, SmoothKeysPassThroughKeysWithoutStopping) {
    AnimationClip clip;
    clip.length = 3;
    std::vector<Keyframe> keys{{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {2, 0, 0}}, {3, {3, 0, 0}}};
    clip.interpolation = Interpolation::Smooth;
    EXPECT_FLOAT_EQ(clip.Sample(keys, 1, {}).x, 1);
    // On an even ramp the inner segment stays linear: neighbours give matching tangents.
    EXPECT_NEAR(clip.Sample(keys, 1.5f, {}).x, 1.5f, 1e-5f);
    // The ends ease in and out.
    EXPECT_LT(clip.Sample(keys, 0.25f, {}).x, 0.25f);
    clip.interpolation = Interpolation::Linear;
    EXPECT_FLOAT_EQ(clip.Sample(keys, 0.25f, {}).x, 0.25f);
    EXPECT_EQ(clip.Sample({}, 0.25f, {7, 7, 7}), Vector3(7, 7, 7));
}

TEST(Animator, UnknownBehaviourAndParameterAreReportedNotFatal) {
    LogCapture log;
    auto model = ModelLoader::Parse(R"({"parts": [{"name": "p", "primitive": "box"}],
        "states": [{"name": "Rest", "behaviours": ["NobodyRegisteredThis"]}]})",
                                    "m.json");
    ASSERT_TRUE(model);
    IconInstance a(model), b(model);
    a.Advance(0.1f);
    b.Advance(0.1f);
    a.GetAnimator().SetBool("Play", true);
    EXPECT_FALSE(a.GetAnimator().GetBool("Play"));
    int unregistered = 0;
    for (const auto& l : log.lines) {
        unregistered += l.message.find("NobodyRegisteredThis") != std::string::npos;
    }
    EXPECT_EQ(unregistered, 1);  // once per name, not once per icon
    EXPECT_GE(log.Count(LogLevel::Warning), 2);
}

TEST(Animator, ModelWithoutStatesStaysStill) {
    auto model = ModelLoader::Parse(R"({"parts": [{"name": "p", "primitive": "box"}]})", "m.json");
    ASSERT_TRUE(model);
    IconInstance icon(model);
    icon.Advance(1);
    EXPECT_EQ(icon.Pose()[0], PartPose{});
    EXPECT_EQ(icon.GetAnimator().CurrentState(), -1);
}

}  // namespace
