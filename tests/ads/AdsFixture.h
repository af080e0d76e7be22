#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "platform/sim/SimAdsSdk.h"
#include "platform/sim/SimBrowser.h"
#include "platform/sim/SimConsentSdk.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimNetwork.h"
#include "tests/support/TestWorld.h"

namespace Ads {
class AdmobController;
class UMPController;
}  // namespace Ads

namespace Ads::Testing {

/// A fresh headless world with the simulated phone (network, ads and consent SDKs, browser)
/// on a temporary data folder, and the test scenes of tests/ads/data: the connection monitor
/// (checks with 0.5 s pings, a loop every second) and an ad controller with test identifiers.
class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads `scenes/<name>.json` as build index 0, with scenes/TestNext.json as index 1.
    void StartScene(const std::string& name);
    /// Quits the world and starts `name` again on the same data folder and device.
    void Restart(const std::string& name);
    void Frames(int n) { world->Frames(n); }
    void Seconds(double s) { world->Seconds(s); }
    /// Steps frames until `done` holds; false after `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    void Device(const std::string& key, const std::string& value);
    /// Presses the named overlay button (AdCloseButton, ConsentAgreeButton, ...).
    bool Press(const std::string& name);
    /// A press and release of the primary pointer on an empty spot.
    void Tap();

    AdmobController* Controller() const;
    UMPController* Ump() const;
    /// Index of the first log line containing `text` at or after `from`; -1 when none.
    int LogIndex(const std::string& text, size_t from = 0) const;
    int CountLogged(const std::string& text) const { return world->CountLogged(text); }

    std::unique_ptr<Engine::Testing::TestWorld> world;
    std::unique_ptr<Platform::Sim::SimDevice> device;
    std::unique_ptr<Platform::Sim::SimNetwork> network;
    std::unique_ptr<Platform::Sim::SimAdsSdk> ads;
    std::unique_ptr<Platform::Sim::SimConsentSdk> consent;
    Platform::Sim::SimBrowser browser;

private:
    void StopWorld();

    std::filesystem::path _dataDir;
    std::unique_ptr<Engine::EventSystem> _events;
};

}  // namespace Ads::Testing
