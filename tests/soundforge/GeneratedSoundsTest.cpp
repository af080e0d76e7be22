// Checks every clip the build generated, as a listener would judge the set: each one exists in
// the app's format, is audible, fits the length bounds, sits at the loudness target, never
// clips, and sounds unlike every other one.

#include <gtest/gtest.h>

#include <ebur128.h>
#include <sndfile.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ContentDirs.h"
#include "dsp/Signal.h"
#include "forge/ClipList.h"
#include "forge/Fingerprint.h"
#include "forge/Mastering.h"
#include "forge/WavFile.h"

namespace {

using SoundForge::Buffer;
using SoundForge::ClipJob;
using SoundForge::ClipList;
using SoundForge::Fingerprint;

// One catalogue entry with everything learnt about its file. The suite's setup fills the job and
// the samples; lufs, truePeakDb and print stay at their defaults until the test that needs them
// computes them, so no test depends on another having run.
struct Clip {
    ClipJob job;
    bool loaded = false;
    std::string error;
    SoundForge::WavFile::Info info;
    Buffer samples;
    double lufs = 0.0;
    double truePeakDb = 0.0;
    Fingerprint print;
};

// Knows two modes: EBUR128_MODE_I gives the integrated loudness in LUFS, and anything else is read
// as a true-peak request. The input must be mono at 44100 Hz, since the state is set up for that.
double Measure(const Buffer& samples, int mode) {
    ebur128_state* state = ebur128_init(1, 44100, mode);
    ebur128_add_frames_float(state, samples.data(), samples.size());
    double value = -HUGE_VAL;
    if (mode == EBUR128_MODE_I) {
        ebur128_loudness_global(state, &value);
    } else {
        // The library returns the peak as a linear amplitude, so it is turned into decibels here:
        // 0.5 gives about -6 dB and 1.0 gives 0. Silence is kept away from the logarithm and
        // reported as minus infinity.
        double peak = 0.0;
        ebur128_true_peak(state, 0, &peak);
        value = peak > 0.0 ? 20.0 * std::log10(peak) : -HUGE_VAL;
    }
    ebur128_destroy(&state);
    return value;
}

// The loudest 400 ms window (momentary loudness), looked at every 100 ms.
double LoudestMoment(const Buffer& samples) {
    ebur128_state* state = ebur128_init(1, 44100, EBUR128_MODE_M);
    double loudest = -HUGE_VAL;
    // 4410 samples are 100 ms at 44100 Hz. The state remembers earlier pieces, so each reading
    // covers the latest 400 ms and successive windows overlap by 300 ms.
    for (std::size_t start = 0; start < samples.size(); start += 4410) {
        const std::size_t count = std::min<std::size_t>(4410, samples.size() - start);
        ebur128_add_frames_float(state, samples.data() + start, count);
        double momentary = -HUGE_VAL;
        if (ebur128_loudness_momentary(state, &momentary) == EBUR128_SUCCESS) {
            loudest = std::max(loudest, momentary);
        }
    }
    ebur128_destroy(&state);
    return loudest;
}

// Runs `work(clip)` for every clip on a few threads; the measurements are independent.
template <typename Work>
void ForEachClip(std::vector<Clip>& clips, Work work) {
    // The shared counter hands each index to exactly one thread, so `work` may write to its own
    // clip without a lock. Threads take the next clip as they finish, so a long one does not hold
    // up the rest.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < clips.size(); i = next++) {
            work(clips[i]);
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: eight cores give three extra threads, and
    // one core gives none. hardware_concurrency may return 0 when it does not know, which the
    // clamp raises to 1.
    for (unsigned t = 1; t < std::clamp(std::thread::hardware_concurrency(), 1u, 4u); ++t) {
        threads.emplace_back(worker);
    }
    worker();
    // The workers hold references to `next`, `clips` and `work`, so they must all have ended
    // before this function returns.
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// Reads the whole set once and shares it between the tests. Problems found while loading are
// stored as text, and SetUp turns them into a failure of each test.
class GeneratedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto dirs = SoundForgeTests::ContentDirs::FromEnvironment();
        std::vector<ClipJob> jobs;
        // The empty path is tested first, so Read is not called without a folder. In that case
        // _setupError is still empty, which is how the branch below tells an unset variable from a
        // catalogue error.
        if (dirs.generated.empty() ||
            !ClipList::Read(dirs.source / "catalogues", jobs, _setupError)) {
            if (_setupError.empty()) {
                _setupError = "GW_CONTENT_DIRS is not set";
            }
            return;
        }
        for (const ClipJob& job : jobs) {
            Clip clip;
            clip.job = job;
            _clips.push_back(std::move(clip));
        }
        ForEachClip(_clips, [&](Clip& clip) {
            clip.loaded = SoundForge::WavFile::Read(dirs.generated / clip.job.assetKey,
                                                    clip.samples, clip.info, clip.error);
        });
    }

    static std::vector<Clip> _clips;
    static std::string _setupError;

    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so the tests below can rely on
        // a non-empty list whose clips are all loaded.
        ASSERT_TRUE(_setupError.empty()) << _setupError;
        ASSERT_FALSE(_clips.empty()) << "the catalogues list no clips";
        for (const Clip& clip : _clips) {
            ASSERT_TRUE(clip.loaded) << clip.error;
        }
    }
};

std::vector<Clip> GeneratedSounds::_clips;
std::string GeneratedSounds::_setupError;

TEST_F(GeneratedSounds, EveryListedSoundHasAClipInTheAppsFormat) {
    for (const Clip& clip : _clips) {
        SCOPED_TRACE(clip.job.assetKey);
        EXPECT_EQ(clip.info.sampleRate, 44100);
        EXPECT_EQ(clip.info.channels, 1);
        EXPECT_EQ(clip.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    }
}

TEST_F(GeneratedSounds, EachClipIsAudibleAndWithinLengthBounds) {
    for (const Clip& clip : _clips) {
        SCOPED_TRACE(clip.job.assetKey);
        const double seconds = static_cast<double>(clip.samples.size()) / 44100.0;
        EXPECT_GE(seconds, 0.3);
        // The upper bound comes from the clip's own job, while the lower one is the same for the
        // whole set.
        EXPECT_LE(seconds, clip.job.maxSeconds);
        // Audible: the loudest moment stands well above the noise floor. (Loudness is checked
        // on its own; this catches a clip that is silence with a click.)
        EXPECT_GT(LoudestMoment(clip.samples), -30.0);
    }
}

TEST_F(GeneratedSounds, EachClipIsWithinOneLuOfItsLoudnessTarget) {
    ForEachClip(_clips, [](Clip& clip) { clip.lufs = Measure(clip.samples, EBUR128_MODE_I); });
    // Start values that the first measured clip replaces, as long as its loudness lies between
    // -100 and 0 LUFS.
    double low = 0.0, high = -100.0;
    for (const Clip& clip : _clips) {
        EXPECT_NEAR(clip.lufs, clip.job.targetLufs, 1.0) << clip.job.assetKey;
        // Clips with a target of their own are left out: one at -24 would widen the spread by
        // design. The spread is only recorded, not tested.
        if (clip.job.targetLufs == ClipList::TargetLufs) {
            low = std::min(low, clip.lufs);
            high = std::max(high, clip.lufs);
        }
    }
    RecordProperty("LoudnessSpreadLU", std::to_string(high - low));
}

TEST_F(GeneratedSounds, NoClipClips) {
    ForEachClip(_clips, [](Clip& clip) {
        clip.truePeakDb = Measure(clip.samples, EBUR128_MODE_TRUE_PEAK);
    });
    for (const Clip& clip : _clips) {
        SCOPED_TRACE(clip.job.assetKey);
        // Two different limits. The first looks at the stored samples and is strict, so touching
        // the largest positive 16-bit value already fails; the second looks at the curve between
        // samples, which can rise above them.
        EXPECT_LT(SoundForge::Signal::Peak(clip.samples), 32767.0 / 32768.0);
        EXPECT_LE(clip.truePeakDb, 0.0);
    }
}

TEST_F(GeneratedSounds, EverySoundIsUnlikeEveryOther) {
    // Mean level difference per time-frequency cell: two renders of one recipe score 0; the
    // closest of our set (two explosions, two burps) score about 5 dB.
    constexpr double kMinimumDb = 3.0;
    // Fingerprints are made once per clip beforehand, because the pairs grow quadratically: 100
    // clips make 4950 comparisons.
    ForEachClip(_clips, [](Clip& clip) { clip.print = Fingerprint::Of(clip.samples); });
    double closest = 1e9;
    std::string closestPair;
    std::ostringstream tooClose;
    for (std::size_t a = 0; a < _clips.size(); ++a) {
        // Starting after `a` visits each pair once and keeps a clip from being compared with
        // itself.
        for (std::size_t b = a + 1; b < _clips.size(); ++b) {
            const double d = Fingerprint::Distance(_clips[a].print, _clips[b].print);
            if (d < closest) {
                closest = d;
                closestPair = _clips[a].job.assetKey + " / " + _clips[b].job.assetKey;
            }
            // Close pairs are collected instead of failing one by one, so a single message lists
            // them all.
            if (d < kMinimumDb) {
                tooClose << "\n  " << _clips[a].job.assetKey << " / " << _clips[b].job.assetKey
                         << ": " << d << " dB";
            }
        }
    }
    EXPECT_TRUE(tooClose.str().empty()) << "sounds too alike:" << tooClose.str();
    RecordProperty("ClosestPair", closestPair + " " + std::to_string(closest));
}

}  // namespace
