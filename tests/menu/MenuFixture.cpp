/*
 * Builds and tears down a complete app run for the menu tests: a headless world, a simulated
 * device and network, and the main scene. SetUp clears static state that would leak from one test
 * into the next and then starts the app; Restart stops and starts it on the same data folder. The
 * platform services are set before the scene loads, and StopApp releases users before the things
 * they use.
 */
#include "tests/menu/MenuFixture.h"

#include "tests/menu/MenuTestContent.h"

#include <unistd.h>

#include "catalogue/CategoryScreen.h"
#include "catalogue/IRewardedVideoShower.h"
#include "catalogue/SoundsMenuScreen.h"
#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "engine/audio/AudioAssets.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"
#include "localization/DLocalizationManager.h"
#include "ui/UIService.h"

namespace Gigglewick::Testing {

using ProjectConstants::UIScreenType;

void MenuFixture::SetUp() {
    static int counter = 0;
    // The process id and the counter keep parallel test processes and successive tests apart.
    // Removing the folder first drops leftovers of an earlier process that had the same id.
    _dataDir = std::filesystem::temp_directory_path() /
               ("gw_menu_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(_dataDir);
    Engine::Input::Reset();
    Engine::Screen::SetSize(1080, 1920);
    Engine::Screen::SetDensityScale(1);
    // The static scroll memories outlive screens for a run of the app; every test is a run.
    for (UIScreenType type : {UIScreenType::Main, UIScreenType::VipGamesMenu}) {
        SoundsMenuScreen::SetScrollPosition(type, {0, 0});
    }
    CategoryScreen::SetScrollPosition({0, 0});
    IRewardedVideoShower::SetInstance(nullptr);
    StartApp();
}

void MenuFixture::TearDown() {
    StopApp();
    IRewardedVideoShower::SetInstance(nullptr);
    std::filesystem::remove_all(_dataDir);
}

void MenuFixture::StartApp() {
    world = std::make_unique<Engine::Testing::TestWorld>();
    Engine::RegisterAudioAssets();
    MenuTestContent::Mount();
    _device = std::make_unique<Platform::Sim::SimDevice>(_dataDir);
    Platform::Services::SetDevice(_device.get());
    // An online phone whose pings answer at once: the screen-change checks report Connected in
    // the next frame, whatever the machine's speed.
    _network = std::make_unique<Platform::Sim::SimNetwork>(*_device);
    Platform::Services::SetNetwork(_network.get());
    std::string error;
    _device->Apply("network.latency", "0", error);
    _events = std::make_unique<Engine::EventSystem>(world->runtime());
    _ui = std::make_unique<Engine::UIRenderer>(world->runtime(), nullptr);
    DTools::DLocalizationManager::ResetInstance();
    std::vector<std::string> errors;
    ASSERT_TRUE(Engine::Prefab::LoadSceneContent("scenes/Main.json", world->runtime().ActiveScene(),
                                                 &errors));
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The order matters: the renderer and the event system use the world's runtime, the data service
// saves while the world goes down and so still needs the device, and the network refers to the
// device. Each service pointer is cleared before the object behind it is freed.
void MenuFixture::StopApp() {
    _ui.reset();
    _events.reset();
    world.reset();
    DTools::DLocalizationManager::ResetInstance();
    Platform::Services::SetNetwork(nullptr);
    _network.reset();
    Platform::Services::SetDevice(nullptr);
    _device.reset();
    Engine::Input::Reset();
}

void MenuFixture::Restart() {
    StopApp();
    StartApp();
}

void MenuFixture::SkipLoading() {
    // The loading screen's tween is the only thing between the start and the menu.
    while (Ui().Screens().OpenedScreen() &&
           Ui().Screens().OpenedScreen()->ScreenType() == UIScreenType::Loading) {
        // Real frames are stepped, so the tween reaches its end and its action opens the menu as
        // in a normal start.
        Frames(1);
    }
}

// The first path part names a scene root and the rest is looked up below it: UIRoot/Screens finds
// the root UIRoot, then Screens. Without a slash the root itself is returned; a missing root gives
// null.
Engine::GameObject* MenuFixture::Find(const std::string& path) const {
    const size_t slash = path.find('/');
    Engine::GameObject* root = world->runtime().ActiveScene().FindRoot(path.substr(0, slash));
    if (!root || slash == std::string::npos) {
        return root;
    }
    return root->Find(path.substr(slash + 1));
}

// Looked up on each call instead of being cached, so a call after Restart gets the service
// registered by then. Call it only while the app is running.
Velvik::Core::Services::UI::UIService& MenuFixture::Ui() const {
    return *Velvik::Core::Services::ServiceLocator::Default()
                ->GetService<Velvik::Core::Services::UI::UIService>();
}

Velvik::Core::Services::DataService& MenuFixture::Data() const {
    return *Velvik::Core::Services::ServiceLocator::Default()
                ->GetService<Velvik::Core::Services::DataService>();
}

}  // namespace Gigglewick::Testing
