// Runs the app headless through a steered win of the first rhythm track with the mix
// recorded, three times, with content overlays: no panel has its landing sound, only the
// even panels have it, only the odd ones. The runs are the same frame for frame, so the
// difference of two recordings is those landing sounds alone, each a second from the next
// (a sound lasts 0.8 s, a beat 0.5 s). Each must start within the audio block of the frame
// whose landing played it, and the music must be heard through the run.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFps = 60;

struct Recording {
    std::vector<float> samples;  // first channel
    int rate = 0;
};

Recording Read(const fs::path& path) {
    Recording r;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        ADD_FAILURE() << "cannot read " << path;
        return r;
    }
    std::vector<float> all(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, all.data(), info.frames);
    sf_close(file);
    r.rate = info.samplerate;
    for (size_t i = 0; i < static_cast<size_t>(info.frames); ++i) {
        r.samples.push_back(all[i * static_cast<size_t>(info.channels)]);
    }
    return r;
}

double Rms(const std::vector<float>& s, size_t from, size_t n) {
    double sum = 0;
    n = std::min(n, s.size() > from ? s.size() - from : 0);
    for (size_t i = from; i < from + n; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

class RhythmMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gw_rhythm_mix_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        std::ifstream in(fs::path(GW_CONTENT_SOURCE_DIR) / "templates/rhythm/Track0.json");
        const nlohmann::ordered_json authored = nlohmann::ordered_json::parse(in);
        // Overlays of the first track: panel i keeps its landing sound when keep(i).
        auto overlay = [&](const std::string& name, auto keep) {
            nlohmann::ordered_json track = authored;
            int index = 0;
            for (auto& panel : track["children"]) {
                for (auto& component : panel["components"]) {
                    if (component.value("type", "") == "RhythmTrackPanel" && !keep(index)) {
                        component.erase("clip");
                    }
                }
                ++index;
            }
            fs::create_directories(dir / name / "templates/rhythm");
            std::ofstream(dir / name / "templates/rhythm/Track0.json") << track.dump(1);
        };
        overlay("quiet", [](int) { return false; });
        overlay("even", [](int i) { return i % 2 == 0; });
        overlay("odd", [](int i) { return i % 2 == 1; });
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Runs the steered win; returns the log.
    std::string Run(const std::string& name) {
        const fs::path script = dir / "scenario.txt";
        std::ofstream(script) << "device ads.fill.interstitial no\n"
                                 "wait-until screen Main 10\n"
                                 "wait-until popup Daily 2\n"
                                 "tap AcceptButton\n"
                                 "wait 0.8\n"
                                 "tap NavGamesMenu\n"
                                 "wait 1\n"
                                 "tap GameRhythmMenu\n"
                                 "wait 1\n"
                                 "tap text:\"Bouncy Breakfast\"\n"
                                 "wait 1\n"
                                 "steer 60\n"
                                 "wait-until screen RhythmWin 3\n";
        fs::remove_all(dir / "data");
        std::ostringstream command;
        // The overlay comes first only among the app's own roots, not behind the test's.
        command << "env -u GW_CONTENT_DIRS \"" << GW_APP_PATH << "\" --headless --seed 1 --fps "
                << kFps << " --data-dir \"" << (dir / "data").string() << "\" --script \""
                << script.string() << "\" --record-audio \"" << (dir / (name + ".wav")).string()
                << '"';
        command << " --content \"" << (dir / name).string() << '"';
        command << " > \"" << (dir / (name + ".txt")).string() << "\" 2>&1";
        const int code = std::system(command.str().c_str());
        std::ifstream in(dir / (name + ".txt"));
        std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(code, 0) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        return log;
    }

    /// The frames the steer command saw the run start and each landing happen in.
    static std::vector<long long> Frames(const std::string& log, const std::string& what) {
        std::vector<long long> frames;
        const std::regex line("steer: " + what + " in frame ([0-9]+)");
        for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
            frames.push_back(std::stoll((*it)[1]));
        }
        return frames;
    }

    fs::path dir;
};

TEST_F(RhythmMixTest, EachLandingIsHeardInItsOwnFrameOverTheMusic) {
    const std::string quiet = Run("quiet");
    const std::vector<std::string> logs = {Run("even"), Run("odd")};
    const auto landings = Frames(quiet, "landing");
    const auto starts = Frames(quiet, "the run starts");
    ASSERT_EQ(landings.size(), 32u) << "every panel of the track";
    ASSERT_EQ(starts.size(), 1u);
    for (const std::string& log : logs) {
        ASSERT_EQ(Frames(log, "landing"), landings) << "the runs must match frame for frame";
    }
    // One panel a beat (120 BPM: 30 frames) from the frame the music starts in.
    for (size_t k = 0; k < landings.size(); ++k) {
        EXPECT_EQ(landings[k] - starts[0], static_cast<long long>(30 * (k + 1))) << k;
    }

    const Recording base = Read(dir / "quiet.wav");
    const std::vector<Recording> with = {Read(dir / "even.wav"), Read(dir / "odd.wav")};
    ASSERT_GT(base.rate, 0);
    const size_t block = static_cast<size_t>(base.rate / kFps);
    // A frame's audio is the block it renders; a source started in its update is heard from
    // the block's first sample. Frames count from 1.
    auto blockStart = [&](long long frame) { return static_cast<size_t>(frame - 1) * block; };

    // The music: silent before the first drag, then heard all the way to the win.
    const size_t musicFrom = blockStart(starts[0]);
    EXPECT_LT(Rms(base.samples, musicFrom - 4 * block, 4 * block), 1e-4) << "silence before";
    double quietest = 1;
    for (size_t at = musicFrom; at + 4 * block <= blockStart(landings.back()); at += 4 * block) {
        quietest = std::min(quietest, Rms(base.samples, at, 4 * block));
    }
    EXPECT_GT(quietest, 0.005) << "the music stops somewhere";

    // Each landing sound: where it first rises out of the difference of the two runs.
    std::vector<long> offsets;
    double loudest = 0;
    for (size_t k = 0; k < landings.size(); ++k) {
        const Recording& loud = with[k % 2];
        ASSERT_EQ(loud.samples.size(), base.samples.size());
        const long expected = static_cast<long>(blockStart(landings[k]));
        const long from = std::max(0L, expected - 3 * static_cast<long>(block));
        long onset = -1;
        for (long i = from; i < expected + 3 * static_cast<long>(block) &&
                            static_cast<size_t>(i) < base.samples.size();
             ++i) {
            if (std::fabs(loud.samples[static_cast<size_t>(i)] -
                          base.samples[static_cast<size_t>(i)]) > 1e-3f) {
                onset = i;
                break;
            }
        }
        ASSERT_GE(onset, 0) << "no sound for the landing of frame " << landings[k];
        offsets.push_back(onset - expected);
        std::vector<float> d;
        for (size_t i = static_cast<size_t>(onset); i < static_cast<size_t>(onset) + 4 * block;
             ++i) {
            d.push_back(loud.samples[i] - base.samples[i]);
        }
        loudest = std::max(loudest, Rms(d, 0, d.size()));
    }
    const auto [lo, hi] = std::minmax_element(offsets.begin(), offsets.end());
    std::printf(
        "music from sample %zu, quietest 4-frame RMS %.4f; %zu landing sounds start %ld..%ld "
        "samples into their frame's %zu-sample block (loudest 4-frame RMS %.4f)\n",
        musicFrom, quietest, offsets.size(), *lo, *hi, block, loudest);
    for (size_t k = 0; k < offsets.size(); ++k) {
        EXPECT_GE(offsets[k], 0) << "the landing of frame " << landings[k] << " sounds early";
        EXPECT_LT(offsets[k], static_cast<long>(block))
            << "the landing of frame " << landings[k] << " sounds after its frame";
    }
}

}  // namespace
