#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimNetwork.h"
#include "tests/support/TestWorld.h"

namespace Velvik::Core::Services {
class DataService;
namespace UI {
class UIService;
}
}  // namespace Velvik::Core::Services

namespace Gigglewick::Testing {

/// The app's main scene in a fresh headless world: the authored scene file with its real
/// templates and catalogue, a layout-only UI renderer and a simulated device whose data folder
/// lives for the whole test, so `Restart` starts the next session on the same save.
class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Builds the main scene (the UI service opens the loading screen).
    void StartApp();
    /// Tears the world down (the data service saves) and starts the scene again.
    void Restart();
    void Frames(int n) { world->Frames(n); }
    void Seconds(double s) { world->Seconds(s); }

    /// Opens the main menu without the loading pause.
    void SkipLoading();

    Engine::GameObject* Find(const std::string& path) const;
    Velvik::Core::Services::UI::UIService& Ui() const;
    Velvik::Core::Services::DataService& Data() const;

    std::unique_ptr<Engine::Testing::TestWorld> world;

private:
    void StopApp();

    std::filesystem::path _dataDir;
    std::unique_ptr<Platform::Sim::SimDevice> _device;
    std::unique_ptr<Platform::Sim::SimNetwork> _network;
    std::unique_ptr<Engine::EventSystem> _events;
    std::unique_ptr<Engine::UIRenderer> _ui;
};

}  // namespace Gigglewick::Testing
