#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimHaptics.h"
#include "tests/support/TestWorld.h"
#include "tests/ui_framework/TestParts.h"
#include "ui/UIService.h"

namespace Velvik::Core::Services::UI::Testing {

/// A fresh headless world with an event system and a layout-only UI renderer, a content root
/// of test templates (screens of the probe class, popups, a toast) and, on request, a service
/// locator with a UI service authored over them.
///
/// Screens: Loading, Main, Category, Sound plain; GamesMenu handles the back key itself;
/// SoundMatchGame has a part with a 0.5 s close delay (and an inactive one with 3 s).
/// Popups: FailConection and Daily close by the back key and by a backdrop click,
/// PremiumSoundsOffer refuses both. Screens start at sort order 10, popups at 100. The
/// simulated device and its haptics are installed for the test.
class UiFrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Builds the locator with the UI service (its Init opens `defaultScreen`), and before it
    /// a data service on a fresh data folder when `withData` is set.
    UIService& MakeService(
        ProjectConstants::UIScreenType defaultScreen = ProjectConstants::UIScreenType::Loading,
        bool saveFirstScreen = false, bool withData = false);
    /// Presses the back key for one frame.
    void Back();
    void Frames(int n) { world->Frames(n); }
    /// A template key of the test root: "uitest/screens/Main.json", ...
    static std::string ScreenKey(ProjectConstants::UIScreenType type);

    static void WriteTemplate(const std::string& key, const nlohmann::json& node);

    std::unique_ptr<Engine::Testing::TestWorld> world;
    std::unique_ptr<Engine::EventSystem> events;
    std::unique_ptr<Engine::UIRenderer> ui;
    UIService* service = nullptr;
    std::unique_ptr<Platform::Sim::SimDevice> device;
    Platform::Sim::SimHaptics haptics;

    static std::filesystem::path Root();
};

}  // namespace Velvik::Core::Services::UI::Testing
