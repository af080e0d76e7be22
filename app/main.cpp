/*
 * Turns the command line into one way of running the app and its result into the exit code. The
 * first mode that applies wins, in this order: help, the notification listing, content validation,
 * a headless run, then a window. Without a window the headless tour runs instead, and it ends in
 * the same scenario path as a headless run. Helpers that need options take them by value and
 * adjust their copy before an Application is built from it, so main's own options stay as they
 * were.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/AnalyticsCommands.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/ContentValidator.h"
#include "app/Display.h"
#include "app/MonkeyRunner.h"
#include "app/RhythmCommands.h"
#include "app/ScenarioRunner.h"
#include "app/ScratchFolder.h"
#include "app/UiCommands.h"
#include "app/UiServiceConditions.h"
#include "app/WindowLoop.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/system/SystemDevice.h"

using namespace Gigglewick::Shell;

namespace {

constexpr const char* kTour = "scenarios/Tour.txt";

int RunScenario(Options options) {
    auto display = Display::Headless();
    // Declared after the display, so it is destroyed first and the display it is connected to
    // outlives it.
    Application app(options);
    display->Connect(app);
    if (!app.Start()) {
        return 1;
    }
    ScenarioRunner runner(app);
    UiCommands ui(runner, app, *display);
    UiServiceConditions::Register(runner, ui);
    AnalyticsCommands::Register(runner, app);
    RhythmCommands::Register(runner, app, ui);
    // A positive event count replaces the script. Without a seed the run uses 1, so it gets the
    // same seed each time.
    if (options.monkeyEvents > 0) {
        return MonkeyRunner(runner, app).Run(options.monkeyEvents, options.seed.value_or(1));
    }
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

/// The tour for a person without a display: a fresh data folder of its own (removed at the
/// end), and its screenshots and mix left in a folder it names.
int RunTour(Options options) {
    std::string error;
    // The tour walks the app itself, whatever scene was asked for.
    options.firstScene.clear();
    // No Application exists yet, so the content roots are set here, before Resolve looks up the
    // tour.
    Application::InitContentRoots(options);
    auto tour = Engine::Content::Resolve(kTour, &error);
    // The folder is made only once the tour resolved, so the error logged below comes from the
    // first step that failed.
    auto data = tour ? ScratchFolder::Create("gigglewick-tour-data", error) : std::nullopt;
    if (!tour || !data) {
        Engine::Log::Error(error);
        return 1;
    }
    if (!options.dataDir.empty()) {
        Engine::Log::Info("The tour plays on a fresh data folder of its own, not on " +
                          options.dataDir.string());
    }
    // data stays in scope until this function returns, so the folder outlasts the app, which lives
    // only inside RunScenario.
    options.dataDir = data->Path();
    if (options.screenshotDir.empty()) {
        auto output = ScratchFolder::Create("gigglewick-tour", error);
        if (!output) {
            Engine::Log::Error(error);
            return 1;
        }
        options.screenshotDir = output->Path();
        // output goes out of scope at the end of this block, before the tour starts, so the folder
        // must be kept from here on.
        output->Keep();
    }
    // Needs the screenshot folder settled above: with /tmp/shots the mix goes to
    // /tmp/shots/tour.wav.
    if (options.recordAudio.empty()) {
        options.recordAudio = options.screenshotDir / "tour.wav";
    }
    options.headless = true;
    options.script = *tour;
    const int code = RunScenario(options);
    Engine::Log::Info(std::string(code == 0 ? "Tour finished" : "Tour failed") +
                      ": its screenshots are in " + options.screenshotDir.string() +
                      ", the recorded mix is " + options.recordAudio.string());
    return code;
}

/// Checks the content on a throwaway data folder: building the scenes starts services that
/// would otherwise write a profile.
int ValidateContent(Options options) {
    std::string error;
    auto data = ScratchFolder::Create("gigglewick-validate", error);
    if (!data) {
        Engine::Log::Error(error);
        return 1;
    }
    options.dataDir = data->Path();
    options.headless = true;  // no window, no sound card: only the content matters
    // Built but not started here. It is declared after data, so it is gone before the folder is.
    Application app(options);
    return ContentValidator::Run(app) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseCommandLine(args, error);
    if (!options) {
        std::fputs(UsageError(error).c_str(), stderr);
        // 2 marks a bad command line, while failures in this file's own steps return 1.
        return 2;
    }
    if (options->help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (options->listNotifications) {
        // Reads only: the app does not start, nothing is written.
        auto dir = options->dataDir.empty() ? Platform::System::SystemDevice::DefaultDataPath()
                                            : options->dataDir;
        auto file = dir / Platform::NotificationCenter::kFileName;
        std::string readError;
        auto state = Platform::NotificationCenter::Read(file, &readError);
        // The error text, not the returned state, tells whether the read failed.
        if (!readError.empty()) {
            std::fprintf(stderr, "gigglewick: %s\n", readError.c_str());
            return 1;
        }
        for (const auto& line : Platform::NotificationCenter::Describe(state)) {
            std::printf("%s\n", line.c_str());
        }
        return 0;
    }
    if (options->validateContent) {
        return ValidateContent(*options);
    }
    if (options->headless) {
        // True for a scripted run; with 500 monkey events it is false.
        options->keepLogLines = options->monkeyEvents == 0;
        return RunScenario(*options);
    }
    if (auto window = TryWindow()) {
        options->inMemoryWhenUnwritable = true;
        options->keepLogLines = false;
        return WindowLoop::Run(*options, *window);
    }
    return RunTour(*options);
}
