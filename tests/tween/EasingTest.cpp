/*
 * Checks the easing curves as plain functions of progress, then the lookup of eases by name. The
 * kAll list drives the checks that hold for every listed curve, while kPoints holds single values
 * particular to one curve, so a new ease has to be added to both to be covered in full.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

constexpr Ease kAll[] = {Ease::Linear,     Ease::InQuad,   Ease::OutQuad, Ease::InOutSine,
                         Ease::InOutCubic, Ease::InBack,   Ease::OutBack, Ease::OutCubic,
                         Ease::OutElastic, Ease::OutBounce};

// One sample of a curve: t is the progress from 0 to 1 and expected is the eased fraction, which
// may leave that range for the back and elastic curves.
struct Point {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from the Penner formulas.
const Point kPoints[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::InQuad, 0.25f, 0.0625f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InOutSine, 0.25f, 0.1464466f},  // (1 - cos(pi/4)) / 2
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.5f, 0.5f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InBack, 0.5f, -0.0876975f},  // t^2 ((s + 1) t - s), s = 1.70158
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::OutElastic, 0.5f, 1.015625f},  // 2^-5 sin(5 pi / 6) + 1
    {Ease::OutElastic, 0.1f, 1.25f},      // 2^-1 sin(pi / 6) + 1
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 1 / 2.75f, 1.0f},  // first landing
    {Ease::OutBounce, 0.2f, 0.3025f},
};

// For example, OutQuad at 0.25 is 1 - 0.75^2 = 0.4375, and OutBounce at 0.2 is still on its first
// parabola, 7.5625 * 0.2^2 = 0.3025.
TEST(Easing, KeyPoints) {
    for (const Point& p : kPoints) {
        EXPECT_NEAR(Easing::Evaluate(p.ease, p.t), p.expected, 1e-5f)
            << Easing::Name(p.ease) << " at " << p.t;
    }
}

TEST(Easing, EveryCurveRunsFromZeroToOneAndClampsItsInput) {
    for (Ease ease : kAll) {
        EXPECT_NEAR(Easing::Evaluate(ease, 0), 0, 1e-6f) << Easing::Name(ease);
        EXPECT_NEAR(Easing::Evaluate(ease, 1), 1, 1e-6f) << Easing::Name(ease);
        // Without clamping, InQuad at 7 would give 49 instead of 1.
        EXPECT_NEAR(Easing::Evaluate(ease, -3), 0, 1e-6f) << Easing::Name(ease);
        EXPECT_NEAR(Easing::Evaluate(ease, 7), 1, 1e-6f) << Easing::Name(ease);
    }
}

TEST(Easing, OvershootsWhereTheCurvesShould) {
    // Each extreme starts from a value that its curve takes at one of its ends, so the starting
    // values can't add an extreme of their own.
    float lowest = 0, highest = 0;
    float backHighest = 0, elasticHighest = 0, bounceHighest = 0, bounceLowest = 1;
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.0f;
        lowest = std::min(lowest, Easing::Evaluate(Ease::InBack, t));
        highest = std::max(highest, Easing::Evaluate(Ease::InBack, t));
        backHighest = std::max(backHighest, Easing::Evaluate(Ease::OutBack, t));
        elasticHighest = std::max(elasticHighest, Easing::Evaluate(Ease::OutElastic, t));
        bounceHighest = std::max(bounceHighest, Easing::Evaluate(Ease::OutBounce, t));
        bounceLowest = std::min(bounceLowest, Easing::Evaluate(Ease::OutBounce, t));
    }
    EXPECT_NEAR(lowest, -0.1f, 0.001f);  // the familiar 10 % dip
    EXPECT_FLOAT_EQ(highest, 1.0f);
    EXPECT_NEAR(backHighest, 1.1f, 0.001f);
    // Near t = 0.15 the sine reaches 1 while the decay is 2^-1.5, which puts the peak at about
    // 1.354.
    EXPECT_GT(elasticHighest, 1.3f);
    EXPECT_LE(bounceHighest, 1.0f + 1e-6f);  // bounces touch 1 and never pass it
    EXPECT_GE(bounceLowest, 0.0f);
}

TEST(Easing, DefaultIsOutQuad) {
    EXPECT_EQ(Easing::Default, Ease::OutQuad);
}

// The round trip keeps Name and Parse in step for each ease. The further spellings show that case,
// hyphens and underscores make no difference, and that unknown or empty text gives no value.
TEST(Easing, ParsesCodeAndAuthoredNames) {
    for (Ease ease : kAll) {
        EXPECT_EQ(Easing::Parse(Easing::Name(ease)), ease);
    }
    EXPECT_EQ(Easing::Parse("out-back"), Ease::OutBack);
    EXPECT_EQ(Easing::Parse("in_out_sine"), Ease::InOutSine);
    EXPECT_EQ(Easing::Parse("LINEAR"), Ease::Linear);
    EXPECT_EQ(Easing::Parse("outbounce"), Ease::OutBounce);
    EXPECT_FALSE(Easing::Parse("OutWobble").has_value());
    EXPECT_FALSE(Easing::Parse("").has_value());
}

}  // namespace
}  // namespace Engine
