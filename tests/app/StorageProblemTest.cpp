#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/AnalyticsCommands.h"
#include "app/Application.h"
#include "app/Display.h"
#include "app/ScenarioRunner.h"
#include "app/UiCommands.h"
#include "app/UiServiceConditions.h"

namespace Gigglewick::Shell {
namespace {

namespace fs = std::filesystem;

// What the window does on a data folder it cannot make: it goes on in memory, says so in one
// log line and in one toast over the menu, and nothing else in the app complains about the
// folder, however often it would have written there.
TEST(StorageProblemTest, TheWindowGoesOnInMemoryWithOneLineAndOneToast) {
    const fs::path dir = fs::temp_directory_path() / ("gw_storage_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "x";
    const fs::path data = dir / "file" / "data";
    std::ofstream(dir / "script.txt") << R"(device ads.fill.interstitial no
wait-until screen Main 20
wait-until toast "Progress cannot be saved: the data folder cannot be written" 2
wait 0.5
tap Toast/Panel
expect toast none
# Reminders are scheduled and analytics events sent: all of it stays in memory.
wait-until log "sdk: notifications register channel" 20
wait-until log "sdk: analytics event" 20
wait 30
)";

    Options options;
    options.headless = true;
    options.inMemoryWhenUnwritable = true;
    options.dataDir = data;
    options.seed = 1;
    auto display = Display::Headless();
    Application app(options);
    display->Connect(app);
    ASSERT_TRUE(app.Start());
    ScenarioRunner runner(app);
    UiCommands ui(runner, app, *display);
    UiServiceConditions::Register(runner, ui);
    AnalyticsCommands::Register(runner, app);
    EXPECT_EQ(runner.Run(dir / "script.txt"), 0);

    const auto& lines = app.LogLines();
    const auto aboutTheFolder = std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
        return line.message.find(data.string()) != std::string::npos;
    });
    EXPECT_EQ(aboutTheFolder, 1);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
        return line.level == Engine::LogLevel::Error &&
               line.message == "the data folder " + data.string() +
                                   " cannot be created (Not a directory): progress cannot be saved";
    }));
    EXPECT_FALSE(fs::exists(data));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Gigglewick::Shell
