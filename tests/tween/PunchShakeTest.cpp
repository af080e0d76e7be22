/*
 * Steps punch and shake tweens in small fixed slices and checks the bounds of the motion rather
 * than its exact path: how far it strays and that it ends on the value it began with. The two
 * helpers make a new TweenManager for each run, so no tween or random state carries over between
 * runs that are compared. The tweens reach their values through lambdas that hold references, so
 * those locals must outlive the stepping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/tween/TweenManager.h"

namespace Engine {
namespace {

using TweenTest::Advance;

// The extremes start far outside any real value, so the first sample replaces both.
struct Swing {
    float lowest = 1e9f;
    float highest = -1e9f;
    float last = 0;
};

Swing PunchX(float elasticity) {
    TweenManager tweens;
    Vector3 scale = Vector3::One();
    Swing swing;
    tweens.Punch([&] { return scale; }, [&](Vector3 v) { scale = v; }, {0.5f, 0, 0}, 1, 6,
                 elasticity);
    // 200 steps of 5 ms cover the whole second of the punch, so the last sample is the settled
    // value. The punch is 0 on y, which must not move.
    for (int i = 0; i < 200; ++i) {
        Advance(tweens, 1 / 200.0f);
        swing.lowest = std::min(swing.lowest, scale.x);
        swing.highest = std::max(swing.highest, scale.x);
        EXPECT_FLOAT_EQ(scale.y, 1);
    }
    swing.last = scale.x;
    return swing;
}

TEST(Punch, KicksSwingsAndSettlesWhereItBegan) {
    Swing elastic = PunchX(1);
    // The peak is the rest value 1 plus the punch of 0.5; the margin allows for samples that just
    // miss it.
    EXPECT_NEAR(elastic.highest, 1.5f, 0.01f);
    EXPECT_LT(elastic.lowest, 0.8f);  // swings well past the rest value
    EXPECT_FLOAT_EQ(elastic.last, 1);

    Swing stiff = PunchX(0);
    EXPECT_NEAR(stiff.highest, 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(stiff.lowest, 1);  // never past the rest value
    EXPECT_FLOAT_EQ(stiff.last, 1);
}

std::vector<Vector2> ShakeSamples(uint32_t seed) {
    TweenManager tweens;
    // Seeded before the shake is made, so all its random choices follow from the seed.
    tweens.SetSeed(seed);
    Vector2 position{10, 20};
    std::vector<Vector2> samples;
    tweens.Shake([&] { return position; }, [&](Vector2 v) { position = v; }, {4, 2}, 0.5f, 20);
    for (int i = 0; i < 50; ++i) {
        Advance(tweens, 0.01f);
        samples.push_back(position);
    }
    return samples;
}

TEST(Shake, StaysWithinStrengthEndsAtRestAndRepeatsForASeed) {
    std::vector<Vector2> samples = ShakeSamples(7);
    float widest = 0;
    for (Vector2 p : samples) {
        EXPECT_LE(std::abs(p.x - 10), 4.0f + 1e-4f);
        EXPECT_LE(std::abs(p.y - 20), 2.0f + 1e-4f);
        widest = std::max(widest, std::abs(p.x - 10));
    }
    // A shake that never moved would pass the limits above, so it must also stray by more than 1.
    EXPECT_GT(widest, 1.0f);
    EXPECT_EQ(samples.back(), (Vector2{10, 20}));
    EXPECT_EQ(ShakeSamples(7), samples);
    EXPECT_NE(ShakeSamples(8), samples);
}

// The strength of 0 on y must hold that axis still while x and z move.
TEST(Shake, Vector3ShakeKeepsEachAxisWithinItsStrength) {
    TweenManager tweens;
    Vector3 position{1, 2, 3};
    Vector3 widest;
    tweens.Shake([&] { return position; }, [&](Vector3 v) { position = v; }, {1, 0, 3}, 1, 30, 180);
    for (int i = 0; i < 100; ++i) {
        Advance(tweens, 0.01f);
        Vector3 d = position - Vector3{1, 2, 3};
        EXPECT_LE(std::abs(d.x), 1 + 1e-4f);
        EXPECT_FLOAT_EQ(d.y, 0);
        EXPECT_LE(std::abs(d.z), 3 + 1e-4f);
        widest = {std::max(widest.x, std::abs(d.x)), 0, std::max(widest.z, std::abs(d.z))};
    }
    EXPECT_GT(widest.x, 0.3f);
    EXPECT_GT(widest.z, 0.9f);
    EXPECT_EQ(position, (Vector3{1, 2, 3}));
}

TEST(Shake, FloatShakeAlternatesAroundTheRestValue) {
    TweenManager tweens;
    float angle = 0;
    int signChanges = 0;
    float previous = 0;
    tweens.Shake([&] { return angle; }, [&](float v) { angle = v; }, 10.0f, 1, 10);
    for (int i = 0; i < 100; ++i) {
        Advance(tweens, 0.01f);
        if (angle * previous < 0) {
            ++signChanges;
        }
        // Samples exactly at rest are skipped, so a crossing through zero still counts: for 3, 0,
        // -2 the previous value stays 3, and 3 * -2 is negative.
        if (angle != 0) {
            previous = angle;
        }
    }
    EXPECT_GE(signChanges, 8);
    EXPECT_FLOAT_EQ(angle, 0);
}

}  // namespace
}  // namespace Engine
