// The rhythm game's play frame in the app itself, headless: the play screen over a run steered as
// a good player would, each frame updated (input, game, tweens, layout) and drawn (the 3D field
// behind the UI, then the UI by the software renderer), on the simulated phone's screen or a
// 540 × 960 one. See README.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Application.h"
#include "app/Display.h"
#include "bench/support/FrameTimes.h"
#include "core/ServiceLocator.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIRenderer.h"
#include "games/RhythmGame.h"
#include "games/RhythmGamesConfig.h"
#include "games/RhythmPlay.h"
#include "games/RhythmSteering.h"
#include "games/RhythmTrackPanel.h"
#include "ui/UIService.h"

namespace fs = std::filesystem;
using Gigglewick::RhythmGame;
using Gigglewick::RhythmPlay;
using Gigglewick::Shell::Application;
using Gigglewick::Shell::Display;
using Gigglewick::Shell::Options;
using ProjectConstants::UIScreenType;

namespace {

Velvik::Core::Services::UI::UIService* Ui() {
    auto* locator = Velvik::Core::Services::ServiceLocator::Default();
    return locator ? locator->GetService<Velvik::Core::Services::UI::UIService>() : nullptr;
}

UIScreenType OpenType() {
    auto* ui = Ui();
    auto* open = ui ? ui->Screens().OpenedScreen() : nullptr;
    return open ? open->ScreenType() : UIScreenType::Loading;
}

/// The app headless on the play screen of the first track, the run started.
struct PlayApp {
    fs::path folder;
    std::unique_ptr<Display> display;
    std::unique_ptr<Application> app;
    RhythmGame* game = nullptr;

    bool window = false;

    PlayApp(int width, int height, bool inWindow) : window(inWindow) {
        folder = fs::temp_directory_path() /
                 ("gw_rhythm_app_bench_" + std::to_string(std::rand()) + std::to_string(width));
        fs::create_directories(folder);
        // The default phone with this screen and no interstitials over the screens measured.
        std::ifstream in(fs::path(GW_CONTENT_SOURCE_DIR) / "devices/Default.json");
        nlohmann::json device = nlohmann::json::parse(in);
        device["screen"]["width"] = width;
        device["screen"]["height"] = height;
        device["ads.fill.interstitial"] = "no";
        std::ofstream(folder / "device.json") << device.dump(1);
        Options options;
        options.headless = !window;
        options.dataDir = folder / "data";
        options.deviceProfile = folder / "device.json";
        display = window ? Display::OpenWindow() : Display::Headless();
        if (!display) {
            return;
        }
        app = std::make_unique<Application>(options);
        display->Connect(*app);
        if (!app->Start()) {
            app.reset();
            return;
        }
        // Frames in a window follow the real clock: the start's pauses take their seconds.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; i < 100000 && OpenType() != UIScreenType::Main &&
                        std::chrono::steady_clock::now() < until;
             ++i) {
            app->StepFrame();
        }
        auto config = Engine::ConfigAsset::Load<Gigglewick::RhythmGamesConfig>(
            "config/RhythmGamesConfig.json");
        if (OpenType() != UIScreenType::Main || !config || !Ui()) {
            app.reset();
            return;
        }
        auto* screen = dynamic_cast<RhythmPlay*>(Ui()->Screens().OpenScreen(
            std::make_shared<RhythmPlay::RhythmPlayScreenOpenProperties>(config->Tracks().front()),
            true, true));
        for (int i = 0; i < 100000 && screen && !(screen->Game() && screen->Game()->Inited()) &&
                        std::chrono::steady_clock::now() < until;
             ++i) {
            app->StepFrame();
        }
        game = screen ? screen->Game() : nullptr;
        if (!game || !game->Inited()) {
            app.reset();
            return;
        }
        for (int i = 0; i < 90; ++i) {  // a few panels into the run
            Frame();
        }
    }
    ~PlayApp() {
        app.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void Steer() {
        if (game->Stopped()) {
            return;
        }
        game->MoveBall(
            Gigglewick::SteeringDrag(*game, static_cast<float>(Engine::Screen::Width())));
    }
    void Frame() {
        Steer();
        app->StepFrame();  // in a window: update, draw and present
        if (!window) {
            display->Ui()->DrawFrame();
        }
    }
};

/// One play frame as the player sees it: update and draw, headless by the software renderer or
/// in a window (present included; needs DISPLAY). The run is short (about 17 s), so the 600
/// frames measured stay within it.
void BM_PlayFrameInApp(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    const bool window = state.range(2) != 0;
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    PlayApp play(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), window);
    if (!play.app) {
        state.SkipWithError("the play screen did not open");
        return;
    }
    GwBench::FrameTimes times;
    for (auto _ : state) {
        times.Begin();
        play.Frame();
        times.End();
    }
    times.Report(state);
    state.counters["won_or_failed"] = play.game && play.game->Stopped() ? 1 : 0;
}

BENCHMARK(BM_PlayFrameInApp)
    ->ArgNames({"w", "h", "window"})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
