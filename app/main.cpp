#include <cstdio>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/ContentValidator.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"

using namespace Gigglewick::Shell;

namespace {

constexpr const char* kTour = "scenarios/Tour.txt";

int RunScenario(Options options) {
    Application app(options);
    if (!app.Start()) {
        return 1;
    }
    ScenarioRunner runner(app);
    return runner.Run(options.script);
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
    // The window build is not here yet: play the headless tour instead, and say so.
    Engine::Log::Info("No window yet in this build: running the headless tour " +
                      std::string(kTour));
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
