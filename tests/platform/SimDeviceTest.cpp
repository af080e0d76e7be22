/*
 * Checks the simulated device: how it parses durations, runs its clock and accepts profiles and
 * single keys. The clock starts at the profile's instant and advances with the time of the current
 * TestWorld, plus any jumps applied. Refused input returns false and, for profiles and keys,
 * leaves a message in `error`.
 */
#include <gtest/gtest.h>

#include "platform/sim/SimDevice.h"
#include "tests/support/TestWorld.h"

namespace Platform::Sim {
namespace {

using std::chrono::seconds;

TEST(SimDeviceTest, DurationsParseOrAreRefused) {
    struct Case {
        const char* text;
        bool ok;
        long long secs;
    };
    // Terms add up with their signs: +1d6h is 86400 + 21600 = 108000, and +1h-15m is 3600 - 900 =
    // 2700. Without a sign a term counts as positive. An empty text, a missing number or unit, an
    // unknown unit and a huge count are refused.
    for (const Case& c :
         {Case{"+12h", true, 43200}, Case{"-30m", true, -1800}, Case{"+1d6h", true, 108000},
          Case{"90s", true, 90}, Case{"+1h-15m", true, 2700}, Case{"", false, 0},
          Case{"+12", false, 0}, Case{"12x", false, 0}, Case{"h", false, 0},
          Case{"+999999999999d", false, 0}}) {
        seconds out{};
        EXPECT_EQ(SimDevice::ParseDuration(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out.count(), c.secs) << c.text;
        }
    }
}

TEST(SimDeviceTest, ClockStartsAtTheProfileInstantAndTravels) {
    Engine::Testing::TestWorld world;
    SimDevice device("/tmp");
    std::string error;
    ASSERT_TRUE(device.LoadProfile({{"clockStart", "2026-06-01T12:00:00"}}, error)) << error;
    auto start = device.Now();
    // The expected count is noon UTC, so an instant without a zone is taken as UTC.
    EXPECT_EQ(std::chrono::system_clock::to_time_t(start), 1780315200);
    world.Seconds(2);
    EXPECT_EQ(std::chrono::duration_cast<seconds>(device.Now() - start).count(), 2);
    ASSERT_TRUE(device.Apply("clock", "+12h", error));
    // The jump adds to the time already elapsed: 2 + 43200 seconds.
    EXPECT_EQ(std::chrono::duration_cast<seconds>(device.Now() - start).count(), 43202);
    EXPECT_FALSE(device.Apply("clock", "tomorrow", error));
    EXPECT_NE(error.find("clock takes"), std::string::npos);
}

TEST(SimDeviceTest, ClockRunsOnAcrossRestarts) {
    SimDevice device("/tmp");
    std::string error;
    ASSERT_TRUE(device.LoadProfile({{"clockStart", "2026-06-01T12:00:00"}}, error));
    auto start = device.Now();
    {
        Engine::Testing::TestWorld first;
        first.Seconds(5);
        // Called while the first world still exists, because its 5 s would otherwise be lost with
        // it; the second world adds 1 s to make 6.
        device.CarryOverElapsedTime();
    }
    Engine::Testing::TestWorld second;
    second.Seconds(1);
    EXPECT_EQ(std::chrono::duration_cast<seconds>(device.Now() - start).count(), 6);
}

TEST(SimDeviceTest, ProfilesAndKeysAreChecked) {
    SimDevice device("/tmp");
    std::string error;
    // A profile has to be a JSON object, so an array is refused outright.
    EXPECT_FALSE(device.LoadProfile(nlohmann::json::array(), error));
    EXPECT_FALSE(device.LoadProfile({{"language", "Klingon"}}, error));
    EXPECT_NE(error.find("unknown language"), std::string::npos);
    EXPECT_FALSE(device.Apply("teleport", "now", error));
    EXPECT_EQ(error, "unknown device key \"teleport\"");
    // The short code "RU" is accepted for Russian.
    ASSERT_TRUE(device.LoadProfile({{"language", "RU"}, {"model", "Test phone"}}, error));
    EXPECT_EQ(device.Language(), SystemLanguage::Russian);
    EXPECT_EQ(device.State()["model"], "Test phone");
}

}  // namespace
}  // namespace Platform::Sim
