/*
 * Sets a simulated device by string keys and checks what the network object built on it then
 * reports. Three tests work on the fixture's shared device and network, starting from its
 * defaults, while the last builds its own pair so that a profile is applied before the network
 * exists. Settings are read when asked for, but a ping keeps the conditions it was started under.
 */
#include <gtest/gtest.h>

#include "tests/connectivity/ConnectivityFixture.h"

namespace InternetConnectionMonitoring::Testing {
namespace {

using Platform::NetworkReachability;

class SimNetworkTest : public ConnectivityFixture {};

TEST_F(SimNetworkTest, KeysSetWhatTheProbeReports) {
    EXPECT_EQ(network->Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Device("network.reach", "mobile");
    EXPECT_EQ(network->Reachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // The online switch outranks the reach key: reach still says mobile here, yet the answer is
    // NotReachable.
    Device("network", "offline");
    EXPECT_EQ(network->Reachability(), NetworkReachability::NotReachable) << "airplane mode";
    Device("network", "online");
    // The device is online again, so this NotReachable comes from the reach value alone.
    Device("network.reach", "none");
    EXPECT_EQ(network->Reachability(), NetworkReachability::NotReachable);
    Device("network.reach", "local");
    Device("network.latency", "1.5");
    EXPECT_EQ(network->Latency(), 1.5);
    Device("network.latency", "never");
    EXPECT_FALSE(network->Latency().has_value());
}

TEST_F(SimNetworkTest, BadValuesAreRefusedWithAMessageAndChangeNothing) {
    struct Bad {
        const char* key;
        const char* value;
    };
    for (Bad bad :
         {Bad{"network", "on"}, Bad{"network", ""}, Bad{"network.reach", "wifi"},
          Bad{"network.latency", "-1"}, Bad{"network.latency", "2s"}, Bad{"network.latency", "nan"},
          Bad{"network.latency", "inf"}, Bad{"network.latency", ""}}) {
        std::string error;
        EXPECT_FALSE(device->Apply(bad.key, bad.value, error)) << bad.key << " " << bad.value;
        EXPECT_NE(error.find(bad.key), std::string::npos) << error;
    }
    // After eight refusals the starting values must still stand: online, local network, 0.05 s
    // latency.
    EXPECT_TRUE(network->Online());
    EXPECT_EQ(network->Reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(network->Latency(), 0.05);
}

TEST_F(SimNetworkTest, APingAnswersAfterTheLatencyOfRealTimeWithinItsOwnTimeout) {
    Device("network.latency", "0.5");
    auto quick = network->StartPing("127.0.0.1", 2);
    // Its limit of 0.25 s is shorter than the 0.5 s latency, so the echo comes too late.
    auto tooSlow = network->StartPing("127.0.0.1", 0.25);
    Device("network", "offline");  // a later change leaves pings in flight alone
    Seconds(0.45);
    EXPECT_FALSE(quick->IsDone());
    // The total is now 0.55 s, just past the 0.5 s latency.
    Seconds(0.1);
    EXPECT_TRUE(quick->IsDone());
    EXPECT_FALSE(tooSlow->IsDone()) << "an echo after the ping's time-out never counts";
    EXPECT_FALSE(network->StartPing("127.0.0.1", 2)->IsDone());
}

TEST_F(SimNetworkTest, AProfileSetsTheNetworkBeforeTheAppStarts) {
    Platform::Sim::SimDevice fresh(std::filesystem::temp_directory_path());
    std::string error;
    ASSERT_TRUE(fresh.LoadProfile(
        {{"network", "offline"}, {"network.reach", "mobile"}, {"network.latency", "never"}},
        error));
    Platform::Sim::SimNetwork net(fresh);
    EXPECT_FALSE(net.Online());
    EXPECT_FALSE(net.Latency().has_value());
    // The reach loaded while offline was kept and shows once the device is online.
    ASSERT_TRUE(fresh.Apply("network", "online", error));
    EXPECT_EQ(net.Reachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

}  // namespace
}  // namespace InternetConnectionMonitoring::Testing
