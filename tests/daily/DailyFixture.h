#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimNetwork.h"
#include "platform/sim/SimWeb.h"
#include "tests/support/TestWorld.h"

namespace Velvik::Core::Services {
class DataService;
namespace UI {
class UIService;
}
}  // namespace Velvik::Core::Services
namespace Mirelworks::Calmline::Services {
class DailyRewardService;
}

namespace Gigglewick::Testing {

/// The app's main scene on the virtual clock with the simulated phone, network and web. The
/// device clock starts at a fixed date and keeps running across `Restart`, which starts the
/// next run of the app on the same data folder, as the scenario command does.
class DailyFixture : public ::testing::Test {
protected:
    /// 2026-03-06 08:00:00 UTC.
    static constexpr long long kStart = 1772784000;

    void SetUp() override;
    void TearDown() override;

    void StartApp();
    void Restart();
    void Frames(int n) { world->Frames(n); }
    void Seconds(double s) { world->Seconds(s); }
    /// Sets a device key (`clock`, `network`, `web.date`, `language`).
    void Device(const std::string& key, const std::string& value);
    /// Runs frames until the main menu is open (the loading screen counts first).
    void WaitForMenu();

    Engine::GameObject* Find(const std::string& path) const;
    Velvik::Core::Services::UI::UIService& Ui() const;
    Velvik::Core::Services::DataService& Data() const;
    Mirelworks::Calmline::Services::DailyRewardService& Daily() const;
    std::vector<std::string>& Unlocked() const;
    /// The daily catalogue's name keys, in day order.
    static std::vector<std::string> DayKeys();
    /// Later starts load the main scene with these daily service settings changed.
    void UseServiceSettings(const nlohmann::json& fields);
    /// Writes a data file for the next start with this stored reward date and these unlocks.
    void WriteSave(const std::string& lastRewardDate, const std::vector<std::string>& unlocked);

    std::unique_ptr<Engine::Testing::TestWorld> world;
    std::unique_ptr<Platform::Sim::SimDevice> device;
    std::unique_ptr<Platform::Sim::SimNetwork> network;
    std::unique_ptr<Platform::Sim::SimWeb> web;

private:
    void StopApp();

    std::filesystem::path _dataDir;
    std::filesystem::path _contentDir;
    std::string _sceneKey = "scenes/Main.json";
    std::unique_ptr<Engine::EventSystem> _events;
    std::unique_ptr<Engine::UIRenderer> _ui;
};

}  // namespace Gigglewick::Testing
