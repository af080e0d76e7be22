/*
 * Feeds synthetic signals to the mastering stage and checks that it reaches the loudness target or
 * refuses with a reason. The generators cover a very quiet tone, a full-scale square and bursts
 * with gaps; the parameterised test masters each and measures the result again. Master changes its
 * audio argument in place, so the checks after it see the mastered sound.
 */
#include "forge/Mastering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "dsp/Random.h"
#include "dsp/Signal.h"

namespace {

using SoundForge::Buffer;
using SoundForge::Mastering;
using SoundForge::SampleRate;

// `make` is a plain function pointer, so a generator that needs a second argument is wrapped:
// ClickTrain fixes the spacing for Clicks.
struct Input {
    const char* name;
    double seconds;
    Buffer (*make)(double seconds);
};

Buffer QuietSine(double seconds) {
    return SoundForge::Signal::Render(
        seconds, [](double t) { return 0.01 * std::sin(SoundForge::Signal::TwoPi * 440 * t); });
}

Buffer FullScaleSquare(double seconds) {
    return SoundForge::Signal::Render(
        seconds, [](double t) { return std::fmod(t * 200.0, 1.0) < 0.5 ? 1.0 : -1.0; });
}

// Hard clicks, `spacing` apart: peaks with little body, the hard case for a loudness target.
Buffer Clicks(double seconds, double spacing) {
    // The fixed seed gives the same noise in each run. With 0.06 s spacing a 6 ms burst fills a
    // tenth of the time; with 0.25 s it fills only 2.4 percent.
    SoundForge::Random random(7);
    return SoundForge::Signal::Render(
        seconds, [&](double t) { return std::fmod(t, spacing) < 0.006 ? random.Bipolar() : 0.0; });
}

Buffer ClickTrain(double seconds) {
    return Clicks(seconds, 0.06);
}

void PrintTo(const Input& input, std::ostream* out) {
    *out << input.name;
}

class MasteringReaches : public ::testing::TestWithParam<Input> {};

TEST_P(MasteringReaches, TheTargetUnderThePeakCeilingAtALegalLength) {
    Buffer audio = GetParam().make(GetParam().seconds);
    std::vector<std::int16_t> pcm;
    Mastering::Report report;
    std::string error;
    ASSERT_TRUE(Mastering::Master(audio, -16.0, pcm, report, error)) << error;
    EXPECT_NEAR(Mastering::Loudness(audio), -16.0, 0.2);
    EXPECT_LE(Mastering::TruePeakDb(audio), Mastering::MaxTruePeakDb + 0.05);
    EXPECT_GE(report.seconds, Mastering::MinSeconds);
    EXPECT_LE(report.seconds, Mastering::MaxSeconds);
    // Both sizes are taken after mastering, so they must agree even for the inputs of 0.2 s and 6
    // s, which probe the length bounds.
    EXPECT_EQ(pcm.size(), audio.size());
}

INSTANTIATE_TEST_SUITE_P(Signals, MasteringReaches,
                         ::testing::Values(Input{"QuietSine", 1.0, QuietSine},
                                           Input{"FullScaleSquare", 1.0, FullScaleSquare},
                                           Input{"ClickTrain", 2.0, ClickTrain},
                                           Input{"ShortBlip", 0.2, QuietSine},
                                           Input{"TooLong", 6.0, QuietSine}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mastering, SilenceIsRefused) {
    Buffer audio(SampleRate, 0.0f);
    std::vector<std::int16_t> pcm;
    Mastering::Report report;
    std::string error;
    EXPECT_FALSE(Mastering::Master(audio, -16.0, pcm, report, error));
    EXPECT_NE(error.find("silent"), std::string::npos) << error;
}

TEST(Mastering, ASoundTooSparseForTheTargetIsRefusedNotClipped) {
    // Four-millisecond ticks a quarter second apart cannot reach -16 LUFS even as squares.
    Buffer audio = Clicks(2.0, 0.25);
    std::vector<std::int16_t> pcm;
    Mastering::Report report;
    std::string error;
    EXPECT_FALSE(Mastering::Master(audio, -16.0, pcm, report, error));
    EXPECT_NE(error.find("too little body"), std::string::npos) << error;
}

TEST(Mastering, LimiterHoldsEverySampleUnderTheCeiling) {
    Buffer audio = FullScaleSquare(0.5);
    SoundForge::Signal::Gain(audio, 3.0);
    const double reduction = Mastering::Limit(audio, 0.5);
    // The square peaks at 1.0 before the gain, so a ceiling of 0.5 alone needs about -6 dB. The
    // gain pushes the required cut past -9, and the returned reduction is negative.
    EXPECT_LT(reduction, -9.0);
    EXPECT_LE(SoundForge::Signal::Peak(audio), 0.5f);
}

}  // namespace
