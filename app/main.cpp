#include <cstdio>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/ContentValidator.h"
#include "app/Display.h"
#include "app/ScenarioRunner.h"
#include "app/UiCommands.h"
#include "app/UiServiceConditions.h"
#include "app/WindowLoop.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"

using namespace Gigglewick::Shell;

namespace {

constexpr const char* kTour = "scenarios/Tour.txt";

int RunScenario(Options options) {
    auto display = Display::Headless();
    Application app(options);
    display->Connect(app);
    if (!app.Start()) {
        return 1;
    }
    ScenarioRunner runner(app);
    UiCommands ui(runner, app, *display);
    UiServiceConditions::Register(runner, ui);
    return runner.Run(options.script);
}

/// The window, or null with one log line saying why the headless tour runs instead.
std::unique_ptr<Display> TryWindow() {
    if (!Engine::SdlWindow::DisplayAvailable()) {
        Engine::Log::Info(std::string("No display (DISPLAY and WAYLAND_DISPLAY are unset): "
                                      "running the headless tour ") +
                          kTour + " instead of the window");
        return nullptr;
    }
    auto display = Display::OpenWindow();
    if (!display) {
        Engine::Log::Info(std::string("The window could not be opened: running the headless "
                                      "tour ") +
                          kTour + " instead");
    }
    return display;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "gigglewick: %s\n%s", error.c_str(), Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (options->validateContent) {
        options->headless = true;  // no window, no sound card: only the content matters
        Application app(*options);
        return ContentValidator::Run(app) ? 0 : 1;
    }
    if (options->headless) {
        if (options->script.empty()) {
            std::fprintf(stderr, "gigglewick: --headless needs --script FILE\n");
            return 2;
        }
        return RunScenario(*options);
    }
    if (auto window = TryWindow()) {
        return WindowLoop::Run(*options, *window);
    }
    // The tour walks the app itself, whatever scene was asked for.
    options->firstScene.clear();
    Application::InitContentRoots(*options);
    auto tour = Engine::Content::Resolve(kTour, &error);
    if (!tour) {
        Engine::Log::Error(error);
        return 1;
    }
    options->headless = true;
    options->script = *tour;
    int code = RunScenario(*options);
    Engine::Log::Info(code == 0 ? "Tour finished" : "Tour failed");
    return code;
}
