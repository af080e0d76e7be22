// Runs the app headless on the sound screen's scenarios with the mix recorded, and checks on
// the recording what the user would hear: one whole play for a tap, repetitions whose pitches
// differ for a hold (from their spacing and from zero crossings), a cut at the release, a
// restart from the clip's beginning. The scroll scenario is checked on its screenshots.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Sound {
    int rate = 0;
    std::vector<float> mono;  // the first channel
    float Seconds() const { return static_cast<float>(mono.size()) / static_cast<float>(rate); }
};

Sound ReadWav(const fs::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Sound out;
    if (!file) {
        ADD_FAILURE() << "cannot read " << path;
        return out;
    }
    std::vector<float> all(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, all.data(), info.frames);
    sf_close(file);
    out.rate = info.samplerate;
    out.mono.resize(static_cast<size_t>(info.frames));
    for (size_t i = 0; i < out.mono.size(); ++i) {
        out.mono[i] = all[i * static_cast<size_t>(info.channels)];
    }
    return out;
}

/// A stretch that is heard: from its first loud sample to the end of its last loud window.
struct Segment {
    double start = 0;
    double end = 0;
    double Length() const { return end - start; }
};

constexpr double Window = 0.005;

std::vector<float> Envelope(const Sound& s) {
    const size_t w = static_cast<size_t>(Window * s.rate);
    std::vector<float> env;
    for (size_t i = 0; i + w <= s.mono.size(); i += w) {
        double sum = 0;
        for (size_t j = i; j < i + w; ++j) {
            sum += static_cast<double>(s.mono[j]) * s.mono[j];
        }
        env.push_back(static_cast<float>(std::sqrt(sum / static_cast<double>(w))));
    }
    return env;
}

/// Loud windows (above `relative` of the loudest) joined across gaps shorter than `gap` seconds.
std::vector<Segment> Segments(const Sound& s, float relative, double gap) {
    const std::vector<float> env = Envelope(s);
    const float peak = env.empty() ? 0 : *std::max_element(env.begin(), env.end());
    const float threshold = peak * relative;
    std::vector<Segment> out;
    for (size_t i = 0; i < env.size(); ++i) {
        if (env[i] < threshold) {
            continue;
        }
        const double t = static_cast<double>(i) * Window;
        if (!out.empty() && t - out.back().end < gap) {
            out.back().end = t + Window;
            continue;
        }
        // The onset to the sample: the first one past the threshold in this window.
        const size_t first = i * static_cast<size_t>(Window * s.rate);
        double onset = t;
        for (size_t j = first; j < first + static_cast<size_t>(Window * s.rate); ++j) {
            if (std::abs(s.mono[j]) >= threshold) {
                onset = static_cast<double>(j) / s.rate;
                break;
            }
        }
        out.push_back({onset, t + Window});
    }
    return out;
}

/// The mix's segments without the buttons' press clicks (tens of milliseconds each; every
/// sound these scenarios play is far longer).
std::vector<Segment> Heard(const Sound& mix, float relative, double gap) {
    std::vector<Segment> out = Segments(mix, relative, gap);
    std::erase_if(out, [](const Segment& s) { return s.Length() < 0.15; });
    return out;
}

/// Zero crossings of the part from `from` to `to` seconds.
int Crossings(const Sound& s, double from, double to) {
    const size_t a = static_cast<size_t>(std::max(0.0, from) * s.rate);
    const size_t b = std::min(s.mono.size(), static_cast<size_t>(to * s.rate));
    int n = 0;
    for (size_t i = a + 1; i < b; ++i) {
        if ((s.mono[i - 1] < 0) != (s.mono[i] < 0)) {
            ++n;
        }
    }
    return n;
}

/// The pitch of a repetition starting at `start` from its zero crossings in `window` seconds,
/// against a reference repetition of known pitch: at pitch p the window holds the clip's first
/// window × p seconds, which the reference plays in window × p / referencePitch.
double PitchFromCrossings(const Sound& mix, double start, double window, double referenceStart,
                          double referencePitch) {
    const int heard = Crossings(mix, start, start + window);
    double lo = 0.5, hi = 2.0;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        const double span = window * mid / referencePitch;
        (Crossings(mix, referenceStart, referenceStart + span) < heard ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

class SoundMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("gw_soundmix_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(dir);
        }
    }

    /// Runs a scenario of tests/scenarios; the recording is `mix.wav` in `dir`.
    void Run(const std::string& scenario) {
        std::ostringstream command;
        command << '"' << GW_APP_PATH << "\" --headless --seed 1 --data-dir \""
                << (dir / "data").string() << "\" --script \"" << GW_SCENARIO_DIR << "/" << scenario
                << "\" --record-audio \"" << (dir / "mix.wav").string() << "\" --screenshot-dir \""
                << dir.string() << "\" > \"" << (dir / "log.txt").string() << "\" 2>&1";
        const int code = std::system(command.str().c_str());
        std::ifstream log(dir / "log.txt");
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        // The end of the log says which expectation failed.
        if (text.size() > 3000) {
            text = "..." + text.substr(text.size() - 3000);
        }
        ASSERT_EQ(code, 0) << scenario << " failed:\n" << text;
    }
    Sound Mix() const { return ReadWav(dir / "mix.wav"); }
    static Sound Clip(const std::string& key) {
        return ReadWav(fs::path(GW_CONTENT_BUILD_DIR) / key);
    }

    fs::path dir;
};

TEST_F(SoundMixTest, ATapIsHeardOnceToTheClipsEnd) {
    Run("SoundTap.txt");
    const Sound clip = Clip("AirHorns/Air Horn.wav");
    const auto heard = Heard(Mix(), 0.02f, 0.3);
    const auto whole = Segments(clip, 0.02f, 0.3);
    ASSERT_EQ(whole.size(), 1u);
    ASSERT_EQ(heard.size(), 1u) << "one play, no repetition";
    // The player's pitch is 1 ± 0.1, which stretches the clip by 1 / pitch.
    const double stretch = heard[0].Length() / whole[0].Length();
    EXPECT_GT(stretch, 1 / 1.1 - 0.01) << "cut short";
    EXPECT_LT(stretch, 1 / 0.9 + 0.01) << "longer than the clip";
    EXPECT_GT(Mix().Seconds() - heard[0].end, 1.5) << "and silence after it";
}

TEST_F(SoundMixTest, AHoldRepeatsAtNewPitchesAndTheReleaseCutsTheThirdRepetition) {
    Run("SoundHold.txt");
    const Sound clip = Clip("Cartoon/Boing.wav");
    const Sound mix = Mix();
    const auto heard = Heard(mix, 0.02f, 0.1);
    ASSERT_EQ(heard.size(), 3u) << "three repetitions, each starting from the clip's top";

    // Each repetition lasts the clip's length over its pitch.
    const double length = clip.Seconds();
    const double p1 = length / (heard[1].start - heard[0].start);
    const double p2 = length / (heard[2].start - heard[1].start);
    EXPECT_GE(p1, 0.9 - 0.005);
    EXPECT_LE(p1, 1.1 + 0.005);
    EXPECT_GE(p2, 0.88 - 0.005);
    EXPECT_LE(p2, 1.12 + 0.005);

    // The zero crossings at the start of each repetition, against the first, give the second's
    // pitch again and the third's.
    const double w = 0.25;
    double pitch[3];
    for (int i = 0; i < 3; ++i) {
        pitch[i] = PitchFromCrossings(mix, heard[i].start, w, heard[0].start, p1);
    }
    // The new pitch takes effect in the frame after the wrap, so up to 17 ms of a repetition
    // still play at the old one: both measures carry that much error.
    EXPECT_NEAR(pitch[1], p2, 0.02);
    EXPECT_GE(pitch[2], 0.88 - 0.01);
    EXPECT_LE(pitch[2], 1.12 + 0.01);
    // Each pitch is a fresh draw, so two of them may happen to lie close; all three hardly.
    const double highest = std::max({p1, p2, pitch[2]});
    const double lowest = std::min({p1, p2, pitch[2]});
    EXPECT_GT(highest - lowest, 0.005) << "the repetitions are heard at different pitches";
    RecordProperty("pitches", std::to_string(p1) + " " + std::to_string(p2) + " " +
                                  std::to_string(pitch[1]) + " " + std::to_string(pitch[2]));

    // The release comes 3.5 s after the press, while the third repetition still sounds.
    EXPECT_NEAR(heard[2].end - heard[0].start, 3.5, 1.5 / 60) << "stopped at once";
    EXPECT_LT(heard[2].Length(), length / pitch[2] * 0.9);
}

TEST_F(SoundMixTest, APressDuringPlaybackRestartsFromTheBeginning) {
    Run("SoundRestart.txt");
    const Sound clip = Clip("Cartoon/Boing.wav");
    const Sound mix = Mix();
    const auto heard = Heard(mix, 0.02f, 0.3);
    ASSERT_EQ(heard.size(), 1u) << "the restart follows without a gap";
    // The second press is delivered 32 frames after the first (tap, then 0.5 s).
    const double restart = heard[0].start + 32.0 / 60;
    auto rms = [&](double from, double to) {
        double sum = 0;
        int n = 0;
        for (size_t i = static_cast<size_t>(from * mix.rate);
             i < static_cast<size_t>(to * mix.rate); ++i, ++n) {
            sum += static_cast<double>(mix.mono[i]) * mix.mono[i];
        }
        return std::sqrt(sum / std::max(1, n));
    };
    const double before = rms(restart - 0.03, restart - 0.005);
    const double after = rms(restart + 0.005, restart + 0.03);
    const double top = rms(heard[0].start + 0.005, heard[0].start + 0.03);
    EXPECT_GT(after, before * 3) << "the clip's loud top is heard again";
    EXPECT_NEAR(after / top, 1.0, 0.25);
    // From the restart on, it plays once to its end.
    const auto whole = Segments(clip, 0.02f, 0.3);
    const double stretch = (heard[0].end - restart) / whole[0].Length();
    EXPECT_GT(stretch, 1 / 1.1 - 0.02);
    EXPECT_LT(stretch, 1 / 0.9 + 0.02);
}

TEST_F(SoundMixTest, ATimerPlaysOnceAndATapDuringTheNextCountdownCancelsIt) {
    Run("SoundTimer.txt");
    const auto heard = Heard(Mix(), 0.02f, 0.1);
    ASSERT_EQ(heard.size(), 2u)
        << "the 5 s timer's play and the tap's; the cancelled timer is silent";
    EXPECT_GT(Mix().Seconds() - heard[1].end, 7.0);
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

Picture ReadPng(const fs::path& path) {
    Picture out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        ADD_FAILURE() << "cannot read " << path;
        return out;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    out.width = surface->w;
    out.height = surface->h;
    out.rgba.resize(static_cast<size_t>(surface->w * surface->h * 4));
    for (int y = 0; y < surface->h; ++y) {
        std::copy_n(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch,
                    surface->w * 4, out.rgba.data() + static_cast<size_t>(y * surface->w * 4));
    }
    SDL_FreeSurface(surface);
    return out;
}

/// Mean absolute difference per channel, 0..255.
double Difference(const Picture& a, const Picture& b) {
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) {
        return 255;
    }
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        sum += std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
    }
    return sum / static_cast<double>(a.rgba.size());
}

TEST_F(SoundMixTest, BackFromTheSoundScreenKeepsTheCategorysScroll) {
    Run("SoundBackKeepsScroll.txt");
    const Picture top = ReadPng(dir / "sound-scroll-top.png");
    const Picture before = ReadPng(dir / "sound-scroll-before.png");
    const Picture after = ReadPng(dir / "sound-scroll-after.png");
    ASSERT_GT(Difference(top, before), 5) << "the drag scrolled the list";
    EXPECT_LT(Difference(before, after), 0.5) << "back at the same place";
}

}  // namespace
