#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "connectivity/IInternetConnectionObserver.h"
#include "connectivity/InternetConnectionMonitor.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimNetwork.h"
#include "tests/support/TestWorld.h"

namespace InternetConnectionMonitoring::Testing {

/// Counts notifications and notes the monitor's state at each.
class RecordingObserver : public IInternetConnectionObserver {
public:
    void OnInternetConnected() override { ++calls; }
    int calls = 0;
};

/// A fresh headless world with the simulated phone's network installed (online, local
/// network, 0.05 s echo) and a monitor made to order.
class ConnectivityFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// `device KEY VALUE`, failing the test on a refused value.
    void Device(const std::string& key, const std::string& value);
    /// The defaults of a new config asset with a loopback address, the loop off.
    static std::shared_ptr<InternetConnectionMonitorConfig> NewConfig();
    /// A monitor on a fresh root object, created with `config`.
    InternetConnectionMonitor* MakeMonitor(std::shared_ptr<InternetConnectionMonitorConfig> config,
                                           const std::string& name = "Monitor");
    void Seconds(double s) { world->Seconds(s); }
    int Logged(const std::string& text) const { return world->CountLogged(text); }

    std::unique_ptr<Engine::Testing::TestWorld> world;
    std::unique_ptr<Platform::Sim::SimDevice> device;
    std::unique_ptr<Platform::Sim::SimNetwork> network;
};

}  // namespace InternetConnectionMonitoring::Testing
