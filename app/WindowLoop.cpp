/*
 * Runs the app in a desktop window from start to exit and returns the exit code: 1 if the app does
 * not start, 0 once the loop has ended. Each pass pumps window events, steps one frame, saves a
 * screenshot if F12 went down, then sleeps until the next frame is due.
 */
#include "app/WindowLoop.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/Application.h"
#include "app/Display.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"

namespace Gigglewick::Shell {

namespace {

// Counts from 1 on each call, so gaps are filled: with 1 and 3 present it gives 2. If the lookup
// itself fails, exists returns false and that path is used.
std::filesystem::path NextScreenshot(const Options& options) {
    const std::filesystem::path dir =
        options.screenshotDir.empty() ? std::filesystem::current_path() : options.screenshotDir;
    for (int i = 1;; ++i) {
        auto path = dir / ("gigglewick-" + std::to_string(i) + ".png");
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            return path;
        }
    }
}

}  // namespace

int WindowLoop::Run(const Options& options, Display& display) {
    Application app(options);
    display.Connect(app);
    if (!app.Start()) {
        if (!app.Refusal().empty()) {
            display.ShowError(app.Refusal());
        }
        return 1;
    }
    Engine::Log::Info("Window open; close it to quit");
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    while (display.PumpEvents() && !app.Runtime().QuitRequested()) {
        app.StepFrame();
        if (Engine::Input::GetKeyDown(Engine::KeyCode::F12)) {
            std::string error;
            const auto path = NextScreenshot(options);
            if (display.Screenshot(path, error)) {
                Engine::Log::Info("Screenshot " + path.string());
            } else {
                Engine::Log::Error("Screenshot " + path.string() + ": " + error);
            }
        }
        // Vsync paces the loop on a real display; a virtual one (Xvfb) or a driver that
        // ignores it would spin, so never run faster than the target frame rate.
        const int fps = Engine::Time::TargetFrameRate() > 0 ? Engine::Time::TargetFrameRate() : 60;
        // Each deadline builds on the last one, not on the current time, so small oversleeps do
        // not add up. At 60 fps the step is 16,666,666 ns; after a 50 ms frame the deadline is
        // about 33 ms in the past, and the branch below restarts from now.
        next += std::chrono::nanoseconds(1'000'000'000LL / fps);
        const auto now = Clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else {
            next = now;  // late frames do not pile up into a burst
        }
    }
    // The average covers the engine's whole real time since startup, and both figures are read
    // before the app stops.
    const double seconds = Engine::Time::RealtimeSinceStartup();
    char line[96];
    std::snprintf(line, sizeof line, "Window closed after %lld frames (%.1f per second): quitting",
                  Engine::Time::FrameCount(),
                  seconds > 0 ? static_cast<double>(Engine::Time::FrameCount()) / seconds : 0.0);
    Engine::Log::Info(line);
    app.Stop();
    return 0;
}

}  // namespace Gigglewick::Shell
