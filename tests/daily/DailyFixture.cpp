/*
 * Boots the app's main scene for tests on simulated device, network and web services, and restarts
 * it on the same data folder. The simulated parts live for the whole test, while the world, event
 * system and UI renderer are rebuilt for each run of the app, so saved data and the device clock
 * carry over. Services have to be registered before a run starts and stay until it has stopped.
 * Changes to the scene settings or the save file take effect with the next start.
 */
#include "tests/daily/DailyFixture.h"

#include <unistd.h>

#include <fstream>
#include <functional>

#include "catalogue/SoundsHolder.h"
#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "daily/DailyRewardService.h"
#include "engine/audio/AudioAssets.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Content.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"
#include "localization/DLocalizationManager.h"
#include "platform/Device.h"
#include "ui/UIService.h"

namespace Gigglewick::Testing {

using ProjectConstants::UIScreenType;

void DailyFixture::SetUp() {
    static int counter = 0;
    // Process id plus counter keep parallel and successive tests in separate folders; leftovers
    // under a reused id are removed below.
    _dataDir = std::filesystem::temp_directory_path() /
               ("gw_daily_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    _contentDir = _dataDir.string() + "_content";
    std::filesystem::remove_all(_dataDir);
    std::filesystem::remove_all(_contentDir);
    std::filesystem::create_directories(_dataDir);
    Engine::Input::Reset();
    Engine::Screen::SetSize(1080, 1920);
    Engine::Screen::SetDensityScale(1);
    device = std::make_unique<Platform::Sim::SimDevice>(_dataDir);
    network = std::make_unique<Platform::Sim::SimNetwork>(*device);
    // The callback holds a plain pointer to the network, so web must be destroyed before network,
    // as TearDown does.
    web = std::make_unique<Platform::Sim::SimWeb>(*device, [net = network.get()] {
        return net->Reachability() != Platform::NetworkReachability::NotReachable;
    });
    std::string error;
    ASSERT_TRUE(device->LoadProfile({{"clockStart", "2026-03-06T08:00:00"}}, error)) << error;
    Platform::Services::SetDevice(device.get());
    Platform::Services::SetNetwork(network.get());
    Platform::Services::SetHttp(web.get());
    StartApp();
}

void DailyFixture::TearDown() {
    StopApp();
    Platform::Services::SetHttp(nullptr);
    Platform::Services::SetNetwork(nullptr);
    Platform::Services::SetDevice(nullptr);
    web.reset();
    network.reset();
    device.reset();
    std::filesystem::remove_all(_dataDir);
    std::filesystem::remove_all(_contentDir);
}

void DailyFixture::StartApp() {
    world = std::make_unique<Engine::Testing::TestWorld>();
    Engine::RegisterAudioAssets();
    auto roots = Engine::Content::Roots();
    // Added in front of the existing roots so the scene copy written by UseServiceSettings is
    // found by its key.
    roots.insert(roots.begin(), _contentDir);
    Engine::Content::SetRoots(roots);
    _events = std::make_unique<Engine::EventSystem>(world->runtime());
    _ui = std::make_unique<Engine::UIRenderer>(world->runtime(), nullptr);
    DTools::DLocalizationManager::ResetInstance();
    std::vector<std::string> errors;
    ASSERT_TRUE(
        Engine::Prefab::LoadSceneContent(_sceneKey, world->runtime().ActiveScene(), &errors));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

void DailyFixture::StopApp() {
    // TearDown also comes here when SetUp failed before StartApp, with no world or UI built.
    if (!world) {
        return;
    }
    // Both were built on the world's runtime, so they go before it.
    _ui.reset();
    _events.reset();
    world.reset();
    device->CarryOverElapsedTime();
    DTools::DLocalizationManager::ResetInstance();
    Engine::Input::Reset();
}

void DailyFixture::Restart() {
    StopApp();
    StartApp();
}

void DailyFixture::Device(const std::string& key, const std::string& value) {
    std::string error;
    ASSERT_TRUE(device->Apply(key, value, error)) << error;
}

void DailyFixture::WaitForMenu() {
    // Looks before stepping, so an open menu costs no frame; the limit keeps a stuck start from
    // hanging the test.
    for (int i = 0; i < 600; ++i) {
        auto* screen = Ui().Screens().OpenedScreen();
        if (screen && screen->ScreenType() == UIScreenType::Main) {
            return;
        }
        Frames(1);
    }
    FAIL() << "the main menu did not open";
}

Engine::GameObject* DailyFixture::Find(const std::string& path) const {
    // For Canvas/Menu/Button the root is Canvas and the rest, Menu/Button, is searched below it; a
    // path without a slash names a root itself.
    const size_t slash = path.find('/');
    Engine::GameObject* root = world->runtime().ActiveScene().FindRoot(path.substr(0, slash));
    if (!root || slash == std::string::npos) {
        return root;
    }
    return root->Find(path.substr(slash + 1));
}

Velvik::Core::Services::UI::UIService& DailyFixture::Ui() const {
    return *Velvik::Core::Services::ServiceLocator::Default()
                ->GetService<Velvik::Core::Services::UI::UIService>();
}

Velvik::Core::Services::DataService& DailyFixture::Data() const {
    return *Velvik::Core::Services::ServiceLocator::Default()
                ->GetService<Velvik::Core::Services::DataService>();
}

// The service is a component of the scene, so fetch it again after a restart instead of keeping
// the reference.
Mirelworks::Calmline::Services::DailyRewardService& DailyFixture::Daily() const {
    return *Velvik::Core::Services::ServiceLocator::Default()
                ->GetService<Mirelworks::Calmline::Services::DailyRewardService>();
}

// The live list, not a copy: changes reach the app's data at once, but the file only on a save.
std::vector<std::string>& DailyFixture::Unlocked() const {
    return Data().Data().IternalData.unlockedCategories;
}

std::vector<std::string> DailyFixture::DayKeys() {
    std::vector<std::string> keys;
    auto holder = Engine::ConfigAsset::Load<SoundsHolder>("catalogues/DailySounds.json");
    for (const auto& category : holder->SoundCategories()) {
        keys.push_back(category->NameKey());
    }
    return keys;
}

void DailyFixture::UseServiceSettings(const nlohmann::json& fields) {
    auto text = Engine::Content::ReadText("scenes/Main.json", nullptr);
    ASSERT_TRUE(text.has_value());
    nlohmann::json scene = nlohmann::json::parse(*text);
    bool found = false;
    // A std::function because the lambda calls itself for child objects.
    std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& node) {
        if (node.contains("components")) {
            for (auto& component : node["components"]) {
                if (component.value("type", "") == "DailyRewardService") {
                    component.update(fields);
                    found = true;
                }
            }
        }
        if (node.contains("children")) {
            for (auto& child : node["children"]) {
                walk(child);
            }
        }
    };
    for (auto& object : scene["objects"]) {
        walk(object);
    }
    // Without a match the tests would run on unchanged settings and prove nothing.
    ASSERT_TRUE(found);
    _sceneKey = "dailytest/Main.json";
    std::filesystem::create_directories(_contentDir / "dailytest");
    std::ofstream(_contentDir / _sceneKey) << scene.dump(2);
}

void DailyFixture::WriteSave(const std::string& lastRewardDate,
                             const std::vector<std::string>& unlocked) {
    auto& data = Data();
    data.Data().DailyData.LastRewardDate = lastRewardDate;
    data.Data().IternalData.unlockedCategories = unlocked;
    // Saved through the running app, so the file has its own format; the restart then reads it
    // back.
    ASSERT_TRUE(data.Save());
    StopApp();
    StartApp();
}

}  // namespace Gigglewick::Testing
