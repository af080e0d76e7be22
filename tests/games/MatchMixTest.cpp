// Runs the app headless on a match game with the mix recorded, and checks on the recording
// that each card's turn is heard with that card's own sound: in the window where a turned card
// plays, the mix follows the envelope of its clip more closely than that of any other sound
// of the deal. The taps come from the deal the app writes to its log.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kWindow = 0.01;   // envelope resolution, seconds
constexpr double kAnim = 0.4;      // the authored turn-over
constexpr double kEndDelay = 0.8;  // how long a turned card plays before the verdict

std::vector<float> Envelope(const fs::path& path, int* rate = nullptr) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    std::vector<float> all(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, all.data(), info.frames);
    sf_close(file);
    if (rate) {
        *rate = info.samplerate;
    }
    const size_t w = static_cast<size_t>(kWindow * info.samplerate);
    std::vector<float> env;
    for (size_t i = 0; (i + w) * info.channels <= all.size(); i += w) {
        double sum = 0;
        for (size_t j = i; j < i + w; ++j) {
            const float v = all[j * static_cast<size_t>(info.channels)];
            sum += static_cast<double>(v) * v;
        }
        env.push_back(static_cast<float>(std::sqrt(sum / static_cast<double>(w))));
    }
    return env;
}

/// Pearson correlation of `clip`'s first `n` windows with the mix from window `at`.
double Correlation(const std::vector<float>& mix, size_t at, const std::vector<float>& clip,
                   size_t n) {
    n = std::min({n, clip.size(), mix.size() > at ? mix.size() - at : 0});
    if (n < 5) {
        return -1;
    }
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) {
        ma += mix[at + i];
        mb += clip[i];
    }
    ma /= static_cast<double>(n);
    mb /= static_cast<double>(n);
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        const double a = mix[at + i] - ma, b = clip[i] - mb;
        ab += a * b;
        aa += a * a;
        bb += b * b;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : -1;
}

class MatchMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gw_matchmix_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(dir);
        }
    }
    /// Runs `script` on a fresh data folder; returns the log.
    std::string Run(const std::string& script, bool record) {
        const fs::path file = dir / "scenario.txt";
        std::ofstream(file) << script;
        fs::remove_all(dir / "data");
        std::ostringstream command;
        command << '"' << GW_APP_PATH << "\" --headless --seed 1 --data-dir \""
                << (dir / "data").string() << "\" --script \"" << file.string() << '"';
        if (record) {
            command << " --record-audio \"" << (dir / "mix.wav").string() << '"';
        }
        command << " > \"" << (dir / "log.txt").string() << "\" 2>&1";
        const int code = std::system(command.str().c_str());
        std::ifstream in(dir / "log.txt");
        std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(code, 0) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        return log;
    }

    fs::path dir;
};

TEST_F(MatchMixTest, EachTurnedCardIsHeardWithItsOwnSound) {
    // Fixed waits only, so every tap falls at a known time of the recording; no interstitial
    // covers the games. The first run's daily popup is on show by 7 s: the back key closes it.
    const std::string opening =
        "device ads.fill.interstitial no\nwait 7\nback\nwait 0.5\ntap NavGamesMenu\nwait 1\n"
        "tap GameSoundMatchGame\nwait 1.5\n";
    const std::string log = Run(opening, false);
    const std::string marker = "Sound match game dealt: ";
    const size_t at = log.find(marker);
    ASSERT_NE(at, std::string::npos) << log;
    std::vector<std::string> deal;
    std::istringstream line(
        log.substr(at + marker.size(), log.find(" [", at) - at - marker.size()));
    for (std::string key; std::getline(line, key, ',');) {
        deal.push_back(key.substr(key.find_first_not_of(' ')));
    }
    ASSERT_EQ(deal.size(), 12u);

    // Every card once, each set in a turn of its own: a card, then its partner.
    std::map<std::string, std::vector<int>> sets;
    for (int i = 0; i < static_cast<int>(deal.size()); ++i) {
        sets[deal[static_cast<size_t>(i)]].push_back(i);
    }
    std::string script = opening;
    // A tap takes two frames (down, then up, which clicks).
    constexpr double kTap = 2.0 / 60;
    double t = 7 + 0.5 + 1 + 1.5 + 3 * kTap;            // back takes two frames, as a tap does
    std::vector<std::pair<double, std::string>> turns;  // when a card's sound starts, its key
    for (const auto& [key, cards] : sets) {
        for (int card : cards) {
            script += "tap type:MatchGameCard[" + std::to_string(card) + "]\nwait 1.5\n";
            turns.emplace_back(t + kTap + kAnim, key);
            t += kTap + 1.5;
        }
    }
    script += "wait 1\n";
    Run(script, true);

    int rate = 0;
    const std::vector<float> mix = Envelope(dir / "mix.wav", &rate);
    ASSERT_GT(rate, 0);
    std::map<std::string, std::vector<float>> clips;
    for (const auto& [key, cards] : sets) {
        clips[key] = Envelope(fs::path(GW_CONTENT_BUILD_DIR) / key);
    }
    const size_t span = static_cast<size_t>((kEndDelay - 0.05) / kWindow);
    for (const auto& [start, key] : turns) {
        // Best over a few windows of lag (the frame grid) and over the playback speeds that the
        // sound service's pitch spread of ±0.1 gives.
        auto best = [&](const std::vector<float>& clip) {
            double r = -1;
            for (double pitch = 0.88; pitch <= 1.121; pitch += 0.02) {
                std::vector<float> played;
                for (double x = 0; x + 1 < static_cast<double>(clip.size()); x += pitch) {
                    const size_t i = static_cast<size_t>(x);
                    const float f = static_cast<float>(x - static_cast<double>(i));
                    played.push_back(clip[i] * (1 - f) + clip[i + 1] * f);
                }
                for (int lag = -2; lag <= 4; ++lag) {
                    const double s = start / kWindow + lag;
                    r = std::max(
                        r, Correlation(mix, static_cast<size_t>(std::max(0.0, s)), played, span));
                }
            }
            return r;
        };
        const double own = best(clips[key]);
        double loudest = 0;
        for (size_t i = 0; i < span; ++i) {
            loudest = std::max(loudest,
                               static_cast<double>(mix[static_cast<size_t>(start / kWindow) + i]));
        }
        EXPECT_GT(loudest, 0.02) << key << " at " << start << " s is not heard";
        EXPECT_GT(own, 0.8) << key << " at " << start << " s";
        double closestOther = -1;
        for (const auto& [other, clip] : clips) {
            if (other != key) {
                const double r = best(clip);
                closestOther = std::max(closestOther, r);
                EXPECT_GT(own, r) << key << " at " << start << " s sounds more like " << other;
            }
        }
        std::printf("%-28s at %6.2f s: peak %.3f, its own clip %.2f, closest other %.2f\n",
                    key.c_str(), start, loudest, own, closestOther);
    }
}

}  // namespace
