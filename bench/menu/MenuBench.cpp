// Start-up, frame and memory figures of the main menu. See README.md for what each measures
// and its goal.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdmobController.h"
#include "app/Application.h"
#include "app/Display.h"
#include "bench/support/FrameTimes.h"
#include "catalogue/CategoryScreen.h"
#include "catalogue/SoundsHolder.h"
#include "core/ServiceLocator.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/UIRenderer.h"
#include "ui/UIService.h"

namespace fs = std::filesystem;
using Gigglewick::Shell::Application;
using Gigglewick::Shell::Display;
using Gigglewick::Shell::Options;
using ProjectConstants::UIScreenType;

namespace {

/// A content root whose first scene and loading screen take no time, so a start reaches the
/// menu at once.
const fs::path& NoPauseContent() {
    // Never freed, so it outlives the exit handler that removes the folder.
    static const fs::path& root = *new fs::path([] {
        fs::path dir = fs::temp_directory_path() / ("gw_menu_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir / "templates/screens");
        std::ifstream in(fs::path(GW_CONTENT_SOURCE_DIR) / "templates/screens/Loading.json");
        nlohmann::json loading = nlohmann::json::parse(in);
        for (auto& c : loading["components"]) {
            if (c.value("type", "") == "LoadingScreen") {
                c["_usualLoadingDuration"] = 0;
                c["_firstStartLoadingDuration"] = 0;
            }
        }
        std::ofstream(dir / "templates/screens/Loading.json") << loading.dump(1);
        // The first scene's bar too: the start goes from it to the main scene without a pause
        // (consent is not required on the default device).
        fs::create_directories(dir / "scenes");
        std::ifstream firstIn(fs::path(GW_CONTENT_SOURCE_DIR) / "scenes/First.json");
        nlohmann::json first = nlohmann::json::parse(firstIn);
        std::function<void(nlohmann::json&)> zero = [&](nlohmann::json& node) {
            if (node.contains("components")) {
                for (auto& c : node["components"]) {
                    if (c.value("type", "") == "BootstrapperFakeLoading") {
                        c["_fakeTimeValue"] = 0;
                        c["_stopTimeValue"] = 0;
                    }
                }
            }
            if (node.contains("children")) {
                for (auto& child : node["children"]) {
                    zero(child);
                }
            }
        };
        for (auto& object : first["objects"]) {
            zero(object);
        }
        std::ofstream(dir / "scenes/First.json") << first.dump(1);
        std::ofstream(dir / "to_menu.txt") << "wait-until screen Main 1\n";
        std::ofstream(dir / "to_drawn_menu.txt")
            << "wait-until screen Main 1\nscreenshot " << (dir / "menu.png").string() << "\n";
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(NoPauseContent(), ec);
        });
        return dir;
    }());
    return root;
}

/// Runs a command line (the binary first); wall seconds and peak RSS in KiB.
bool RunBinary(std::vector<std::string> all, double& seconds, long& maxRssKiB) {
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::freopen("/dev/null", "w", stderr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    maxRssKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Runs the app binary with `args` on a fresh data folder.
bool RunApp(const std::vector<std::string>& args, double& seconds, long& maxRssKiB) {
    const fs::path data = NoPauseContent() / ("data_" + std::to_string(std::rand()));
    std::vector<std::string> all = {GW_APP_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--data-dir", data.string()});
    bool ok = RunBinary(all, seconds, maxRssKiB);
    fs::remove_all(data);
    return ok;
}

void ProcessRun(benchmark::State& state, std::vector<std::string> args) {
    long rss = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!RunApp(args, seconds, rss)) {
            state.SkipWithError("the app run failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MiB"] = static_cast<double>(rss) / 1024.0;
}

/// (a) Cold start: exec to the frame in which the main menu is open (loading pause 0), and to
/// that frame drawn and saved; `--help` is the floor of loading the binary at all.
void BM_ProcessFloor(benchmark::State& state) {
    ProcessRun(state, {"--help"});
}
void BM_ColdStartToMenu(benchmark::State& state) {
    ProcessRun(state, {"--headless", "--content", NoPauseContent().string(), "--script",
                       (NoPauseContent() / "to_menu.txt").string()});
}
/// The same start with the main scene as build index 0, as before the first scene existed: the
/// difference is what the first scene costs.
void BM_ColdStartToMenuWithoutFirstScene(benchmark::State& state) {
    static const fs::path& only = *new fs::path([] {
        fs::path dir = NoPauseContent() / "main_first";
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes/BuildSettings.json") << R"({ "scenes": ["scenes/Main.json"] })";
        return dir;
    }());
    ProcessRun(state,
               {"--headless", "--content", only.string(), "--content", NoPauseContent().string(),
                "--script", (NoPauseContent() / "to_menu.txt").string()});
}
void BM_ColdStartToDrawnMenu(benchmark::State& state) {
    ProcessRun(state, {"--headless", "--content", NoPauseContent().string(), "--script",
                       (NoPauseContent() / "to_drawn_menu.txt").string()});
}

/// (a) The cold start to the menu against the floor program (SDL, a font, the OpenAL loopback
/// device, one 1080 x 1920 frame), alternating in one run so that both see the same machine.
void BM_ColdStartAgainstFloor(benchmark::State& state) {
    const std::vector<std::string> app = {"--headless", "--content", NoPauseContent().string(),
                                          "--script", (NoPauseContent() / "to_menu.txt").string()};
    std::vector<double> floors, apps;
    for (auto _ : state) {
        double floor = 0, start = 0;
        long rss = 0;
        if (!RunBinary({GW_FLOOR_BINARY}, floor, rss) || !RunApp(app, start, rss)) {
            state.SkipWithError("a run failed");
            return;
        }
        floors.push_back(floor);
        apps.push_back(start);
        state.SetIterationTime(start);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2] * 1000;
    };
    state.counters["floor_ms"] = median(floors);
    state.counters["app_ms"] = median(apps);
    state.counters["ratio"] = median(apps) / median(floors);
}

/// The app in this process on the main menu, headless (or in a window), loading pause 0.
struct MenuApp {
    std::unique_ptr<Display> display;
    std::unique_ptr<Application> app;

    explicit MenuApp(bool window) {
        Options options;
        options.headless = !window;
        options.dataDir = NoPauseContent() / ("inproc_" + std::to_string(std::rand()));
        options.contentDirs = {NoPauseContent()};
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
        // A window runs on the real clock, and its start waits seconds for the simulated ads.
        const int startFrames = window ? 600 : 120;
        for (int i = 0; i < startFrames && OpenType() != UIScreenType::Main; ++i) {
            app->StepFrame();
            if (window) {
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
            }
        }
        for (int i = 0; i < 10; ++i) {  // entries start, colour and begin their culling checks
            app->StepFrame();
        }
        // The bottom banner loads a moment after the menu opens; its zone is part of the frame.
        for (int i = 0; i < 300 && !BannerShown(); ++i) {
            app->StepFrame();
        }
    }
    bool BannerShown() const { return app && app->Runtime().FindObject("BannerAd"); }
    ~MenuApp() {
        if (app) {
            fs::path data = app->GetOptions().dataDir;
            app.reset();
            fs::remove_all(data);
        }
    }
    static Velvik::Core::Services::UI::UIService* Ui() {
        auto* locator = Velvik::Core::Services::ServiceLocator::Default();
        return locator ? locator->GetService<Velvik::Core::Services::UI::UIService>() : nullptr;
    }
    static UIScreenType OpenType() {
        auto* ui = Ui();
        auto* open = ui ? ui->Screens().OpenedScreen() : nullptr;
        return open ? open->ScreenType() : UIScreenType::Loading;
    }
};

/// (b) One frame of the menu with every entry on screen: input, update of the screen, the 14
/// entries and the bar (culling checks), tasks, tweens, layout. Headless draws nothing here.
void BM_MenuFrameUpdate(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    MenuApp menu(false);
    if (!menu.app || MenuApp::OpenType() != UIScreenType::Main) {
        state.SkipWithError("the menu did not open");
        return;
    }
    GwBench::FrameTimes times;
    for (auto _ : state) {
        times.Begin();
        menu.app->StepFrame();
        times.End();
    }
    times.Report(state);
    state.counters["banner"] = menu.BannerShown() ? 1 : 0;
}

/// (b) Drawing the menu's frame: the offscreen software renderer headless, or the window's
/// renderer (present included) when a display is there.
void MenuDraw(benchmark::State& state, bool window) {
    Engine::Log::SetConsoleEnabled(false);
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    MenuApp menu(window);
    if (!menu.app || MenuApp::OpenType() != UIScreenType::Main || !menu.display->Ui()) {
        state.SkipWithError("the menu did not open");
        return;
    }
    for (auto _ : state) {
        if (window) {
            // A whole frame as the window loop runs it: update, draw and present.
            menu.app->StepFrame();
        } else {
            menu.display->Ui()->DrawFrame();
        }
    }
}
/// The idle menu in a window as the window loop runs it, every thread of the process counted
/// (the GL rasteriser's, the icon workers'): CPU per frame x 60 is the share of one core at
/// 60 fps. The counters say how much of the screen each frame drew again and how often it
/// presented; drawing whole frames again would show there first.
void BM_IdleMenuWindow(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    MenuApp menu(true);
    if (!menu.app || MenuApp::OpenType() != UIScreenType::Main || !menu.display->Ui()) {
        state.SkipWithError("the menu did not open");
        return;
    }
    Engine::Renderer2D& renderer = *menu.display->Ui()->Renderer();
    for (int i = 0; i < 30; ++i) {  // past the first whole frames
        menu.app->StepFrame();
    }
    double redrawn = 0, presented = 0, frames = 0;
    for (auto _ : state) {
        menu.app->StepFrame();
        redrawn += static_cast<double>(renderer.Stats().redrawnPixels);
        presented += renderer.Stats().presented ? 1 : 0;
        ++frames;
    }
    const double screen = static_cast<double>(renderer.Width()) * renderer.Height();
    state.counters["redrawn_pct"] = frames > 0 ? 100 * redrawn / frames / screen : 0;
    state.counters["presented_pct"] = frames > 0 ? 100 * presented / frames : 0;
    state.counters["partial"] = renderer.PresentsPartially() ? 1 : 0;
}
void BM_MenuDrawSoftware(benchmark::State& state) {
    MenuDraw(state, false);
}
void BM_MenuDrawWindow(benchmark::State& state) {
    MenuDraw(state, true);
}

/// Half a second of frames, then more while a full-screen ad is up: it pauses game time (and so
/// the end of closed screens), and a person waits for it to close before tapping on.
void Settle(Application& app) {
    for (int i = 0; i < 30; ++i) {
        app.StepFrame();
    }
    for (int i = 0; i < 1200 && Ads::AdmobController::Instance() &&
                    Ads::AdmobController::Instance()->IsShowing();
         ++i) {
        app.StepFrame();
    }
}

/// (d) Peak memory of a fresh process (this binary again, `--peak-child`) that starts the app
/// and opens every category of the main menu once (locked ones too, as after an unlock),
/// against one that only reaches the menu. Both draw their frames as the software renderer.
int PeakChild(bool everyCategory) {
    ::freopen("/dev/null", "w", stderr);
    MenuApp menu(false);
    if (!menu.app) {
        return 1;
    }
    menu.display->Ui()->DrawFrame();
    if (!everyCategory) {
        return 0;
    }
    auto holder = Engine::ConfigAsset::Load<Gigglewick::SoundsHolder>("catalogues/MainSounds.json");
    for (const auto& category : holder->SoundCategories()) {
        MenuApp::Ui()->Screens().OpenScreen(
            std::make_shared<Gigglewick::CategoryScreen::CategoryScreenOpenProperties>(category),
            true, true);
        Settle(*menu.app);
        menu.display->Ui()->DrawFrame();
        MenuApp::Ui()->Screens().TryOpenPreviousScreen();
        Settle(*menu.app);
        menu.display->Ui()->DrawFrame();
    }
    return 0;
}

std::string g_self;

long ChildPeakKiB(bool everyCategory) {
    std::string arg = everyCategory ? "--peak-child=every" : "--peak-child=menu";
    char* argv[] = {g_self.data(), arg.data(), nullptr};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

void PeakMemory(benchmark::State& state, bool everyCategory) {
    long kib = 0;
    for (auto _ : state) {
        kib = ChildPeakKiB(everyCategory);
        if (kib < 0) {
            state.SkipWithError("the child run failed");
            return;
        }
    }
    state.counters["peak_MiB"] = static_cast<double>(kib) / 1024.0;
}
void BM_PeakMemoryMenuOnly(benchmark::State& state) {
    PeakMemory(state, false);
}
void BM_PeakMemoryEveryCategory(benchmark::State& state) {
    PeakMemory(state, true);
}

}  // namespace

BENCHMARK(BM_ProcessFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ColdStartToMenuWithoutFirstScene)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_ColdStartToDrawnMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MenuFrameUpdate)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_MenuDrawSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuDrawWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMenuWindow)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(600);
BENCHMARK(BM_PeakMemoryMenuOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemoryEveryCategory)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    g_self = fs::canonical("/proc/self/exe").string();
    if (argc == 2 && std::string(argv[1]).starts_with("--peak-child=")) {
        return PeakChild(std::string(argv[1]) == "--peak-child=every");
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
