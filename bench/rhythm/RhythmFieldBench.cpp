// Cost of the rhythm game's play frame: the 3D field (background sphere, the baked panels, the
// ball and its trail) built from the game mid-run and drawn full screen, 4 samples per pixel.
// Goal: 4 ms at 540 × 960 on one core. See README.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/ConfigAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render3d/IconRenderPool.h"
#include "engine/ui/Screen.h"
#include "games/RhythmField.h"
#include "games/RhythmGame.h"
#include "games/RhythmGamesConfig.h"
#include "games/RhythmSteering.h"
#include "games/RhythmTrackPanel.h"
#include "tests/support/TestWorld.h"

using namespace Gigglewick;

namespace {

/// The authored game on its first track, steered to the next panel every frame as a good
/// player would.
struct Run {
    std::unique_ptr<Engine::Testing::TestWorld> world;
    RhythmGame* game = nullptr;
    RhythmField field;

    Run() {
        world = std::make_unique<Engine::Testing::TestWorld>();
        Engine::Screen::SetSize(540, 960);
        auto config = Engine::ConfigAsset::Load<RhythmGamesConfig>("config/RhythmGamesConfig.json");
        Engine::GameObject* object =
            Engine::Prefab::Instantiate("templates/rhythm/RhythmGame.json", nullptr);
        if (!config || !object) {
            std::fprintf(stderr, "the rhythm game's content is missing\n");
            std::exit(1);
        }
        game = object->GetComponent<RhythmGame>();
        game->Build(config->Tracks().front(), nullptr, nullptr);
        Step(30);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (game->Inited() && !game->Stopped()) {
                game->MoveBall(SteeringDrag(*game, 540.0f));
            }
            world->Frames(1);
            field.Advance(*game);
        }
    }
};

/// Mid-run: a few panels on, in the air between two panels, the trail behind the ball.
Run& MidRun() {
    static Run run = [] {
        Run r;
        r.Step(130);
        return r;
    }();
    return run;
}

void BM_PlayFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    const int workers = static_cast<int>(state.range(2));
    Run& run = MidRun();
    std::unique_ptr<Engine::IconRenderPool> pool;
    if (workers > 0) {
        pool = std::make_unique<Engine::IconRenderPool>(workers);
    }
    Engine::RgbaTexture target;
    run.field.Render(*run.game, target, w, h, pool.get());
    for (auto _ : state) {
        run.field.Render(*run.game, target, w, h, pool.get());
        benchmark::DoNotOptimize(target.pixels.data());
    }
    state.counters["px"] = static_cast<double>(w) * h;
}

// The floor: clearing the picture's 4-sample buffers once (colour and 16-bit depth).
void BM_BaselineClearSamples(benchmark::State& state) {
    const size_t samples = static_cast<size_t>(state.range(0)) * state.range(1) * 4;
    std::vector<uint32_t> colour(samples);
    std::vector<int16_t> depth(samples);
    for (auto _ : state) {
        std::memset(colour.data(), 0, colour.size() * 4);
        std::memset(depth.data(), 0x7f, depth.size() * 2);
        benchmark::DoNotOptimize(colour.data());
        benchmark::DoNotOptimize(depth.data());
    }
}

// Wall time for the pool runs: the caller waits for the workers. 2 workers and the caller fit
// the three quiet cores 12-14; 3 is the app's pool.
BENCHMARK(BM_PlayFrame)
    ->ArgNames({"w", "h", "workers"})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrame)
    ->ArgNames({"w", "h", "workers"})
    ->Args({540, 960, 2})
    ->Args({1080, 1920, 2})
    ->Args({540, 960, 3})
    ->Args({1080, 1920, 3})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineClearSamples)
    ->ArgNames({"w", "h"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

// `--field_ppm=FILE` writes the measured 540 × 960 frame as a PPM picture and exits;
// `--field_frames=N` before it picks the frame N frames into the run instead.
bool WritePicture(const char* path, int frames) {
    std::unique_ptr<Run> own;
    if (frames >= 0) {
        own = std::make_unique<Run>();
        own->Step(frames);
    }
    Run& run = own ? *own : MidRun();
    Engine::RgbaTexture t;
    run.field.Render(*run.game, t, 540, 960);
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        return false;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", t.width, t.height);
    for (size_t i = 0; i < t.pixels.size(); i += 4) {
        std::fwrite(&t.pixels[i], 1, 3, f);
    }
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("GW_CONTENT_DIRS", GW_CONTENT_DIRS, 0);
    int frames = -1;
    for (int i = 1; i < argc; ++i) {
        const char* count = "--field_frames=";
        const char* flag = "--field_ppm=";
        if (std::strncmp(argv[i], count, std::strlen(count)) == 0) {
            frames = std::atoi(argv[i] + std::strlen(count));
        } else if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) {
            return WritePicture(argv[i] + std::strlen(flag), frames) ? 0 : 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
