/*
 * Runs the application headless to check two promises about ads: the SDK is not asked for ads
 * before consent allows it or after it is refused, and a full-screen ad silences the sound and
 * halts game time until it closes. Device keys set the consent state, StepFrame moves the app on,
 * and the tests then read the log and the list of ads SDK calls. Log searches begin at the current
 * run's first line, which keeps a restarted app apart from the run before it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ads/AdmobController.h"
#include "app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "platform/sim/SimAdsSdk.h"
#include "platform/sim/SimDevice.h"

namespace Gigglewick::Shell {
namespace {

/// The whole app, headless, on a fresh data folder.
class PrivacyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run side by side out of each other's data;
        // anything left under the same name is removed first.
        _dataDir = std::filesystem::temp_directory_path() /
                   ("gw_privacy_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dataDir);
        Options options;
        options.headless = true;
        options.dataDir = _dataDir;
        options.seed = 1;
        app = std::make_unique<Application>(options);
        ASSERT_TRUE(app->Start());
    }
    void TearDown() override {
        // The application goes first, so nothing it may still write on its way out lands after the
        // folder is removed.
        app.reset();
        std::filesystem::remove_all(_dataDir);
    }
    void Seconds(double s) {
        // Sixty steps make a second, and the product is cut to a whole number: Seconds(0.2) runs
        // 12 steps.
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            app->StepFrame();
        }
    }
    void Device(const std::string& key, const std::string& value) {
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test carries on, already marked as
        // failed.
        ASSERT_TRUE(app->SimDevice()->Apply(key, value, error)) << error;
    }
    /// Index of the first log line of this run containing `text`, or -1.
    int LineOfThisRun(const std::string& text) const {
        const auto& lines = app->LogLines();
        for (size_t i = app->LogStart(); i < lines.size(); ++i) {
            if (lines[i].message.find(text) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::unique_ptr<Application> app;

private:
    std::filesystem::path _dataDir;
};

TEST_F(PrivacyTest, NoAdRequestBeforeConsentAllowsAdsNorAfterTheConsentIsRefused) {
    // SetUp has started the app but stepped no frame, so both keys are in place before the first
    // step.
    Device("consent.region", "required");
    Device("consent.answer", "consent");
    Seconds(6);
    ASSERT_FALSE(app->SimAds()->Calls().empty());
    const int allowed = LineOfThisRun("Can continue initialize Ads");
    ASSERT_GE(allowed, 0);
    const auto& lines = app->LogLines();
    for (size_t i = 0; i < static_cast<size_t>(allowed); ++i) {
        EXPECT_EQ(lines[i].message.find("sdk: ads"), std::string::npos) << lines[i].message;
    }
    EXPECT_GT(LineOfThisRun("sdk: ads initialize"), allowed);

    // The user refuses later; the next start asks the ads SDK for nothing.
    Device("consent.stored", "deny");
    // Taken before the restart because the list carries on across it: calls from this index on
    // come from quitting the old run or from the new one.
    const size_t calls = app->SimAds()->Calls().size();
    ASSERT_TRUE(app->Restart());
    Seconds(10);
    // Quitting the last run destroyed its banner; the new run asked for nothing.
    const auto& after = app->SimAds()->Calls();
    for (size_t i = calls; i < after.size(); ++i) {
        EXPECT_EQ(after[i], "ads banner destroy");
    }
    EXPECT_EQ(LineOfThisRun("sdk: ads"), -1);
    EXPECT_GE(LineOfThisRun("sdk: consent update"), 0);
    // And the user still reached the sounds.
    EXPECT_GE(LineOfThisRun("ads not ready after"), 0);
    EXPECT_NE(app->Runtime().FindObject("UIRoot"), nullptr);
}

TEST_F(PrivacyTest, AFullScreenAdMutesTheAppAndStopsGameTimeUntilItCloses) {
    Seconds(3);
    Ads::AdmobController* ads = Ads::AdmobController::Instance();
    ASSERT_TRUE(ads && ads->IsInitialized());
    // The master volume carries the device's media volume too (docs/sound-service.md).
    const float volume = app->Audio().System().MasterVolume();
    // With a volume of zero to begin with, the mute check below would prove nothing.
    ASSERT_GT(volume, 0.0f);
    bool answered = false;
    ads->ShowRewardedVideo(
        nullptr, [&] { answered = true; }, nullptr, nullptr);
    Seconds(0.2);
    ASSERT_TRUE(ads->IsShowing());
    EXPECT_EQ(app->Audio().System().MasterVolume(), 0.0f);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0);
    // Game time stands still during the ad, yet the ad must end within these steps, so its length
    // cannot be counted in scaled time.
    Seconds(4);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(ads->IsShowing());
    // The sound must return to the level read before the ad, not to some fixed one.
    EXPECT_FLOAT_EQ(app->Audio().System().MasterVolume(), volume);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0);
}

}  // namespace
}  // namespace Gigglewick::Shell
