// The app itself on the cactus's scenarios, with speech on the microphone and the mix
// recorded: how long the repeat is heard and how much higher it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/cactus/MixAnalysis.h"

namespace {

namespace fs = std::filesystem;

struct MixCase {
    const char* scenario;
    double listened;
};

class CactusMixTest : public ::testing::TestWithParam<MixCase> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("gw_cactusmix_" + std::to_string(::getpid()) + "_" + GetParam().scenario);
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        if (!HasFailure()) {
            fs::remove_all(dir);
        }
    }
    fs::path dir;
};

TEST_P(CactusMixTest, TheRepeatIsHeardForTheListenedTimeShortenedAndRaisedByThePitch) {
    const MixCase c = GetParam();
    std::ostringstream command;
    command << '"' << GW_APP_PATH << "\" --headless --seed 1 --data-dir \""
            << (dir / "data").string() << "\" --script \"" << GW_CACTUS_SCENARIOS << '/'
            << c.scenario << ".txt\" --mic-input \"" << GW_CACTUS_PHRASE << "\" --record-audio \""
            << (dir / "mix.wav").string() << "\" > \"" << (dir / "log.txt").string() << "\" 2>&1";
    const int code = std::system(command.str().c_str());
    std::ifstream in(dir / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(code, 0) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);

    const auto played =
        Gigglewick::Testing::MeasurePlayback(dir / "mix.wav", GW_CACTUS_PHRASE, c.listened);
    ASSERT_GT(played.heard, 0) << "nothing was heard";
    // The tap's click comes a few frames before the playback, and the recording may end
    // between two words: a tenth of a second either way.
    EXPECT_NEAR(played.heard, c.listened / 1.3, 0.1);
    ASSERT_GE(played.voicedWindows, 10) << "too few voiced windows to compare";
    EXPECT_NEAR(played.pitchRatio, 1.3, 0.04) << played.voicedWindows << " voiced windows";
    RecordProperty("heard_seconds", std::to_string(played.heard));
    RecordProperty("pitch_ratio", std::to_string(played.pitchRatio));
    RecordProperty("voiced_windows", played.voicedWindows);
}

INSTANTIATE_TEST_SUITE_P(Cactus, CactusMixTest,
                         ::testing::Values(MixCase{"CactusStopAfterTwoSeconds", 2.0},
                                           MixCase{"CactusListeningRunsOut", 5.0}),
                         [](const auto& info) { return std::string(info.param.scenario); });

}  // namespace
