// Cost of a frame of animated model icons: every icon advances its animation by 1/60 s and is
// drawn again (anti-aliased, 4 samples per pixel). Goal at 16 icons of 160 px: 2 ms on one core,
// 1 ms with the worker pool. See README.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render3d/IconRenderPool.h"
#include "engine/render3d/IconRenderer.h"
#include "engine/render3d/ModelLoader.h"

using namespace Engine;

namespace {

// Models from content/models, in name order; icons cycle through them.
const std::vector<std::shared_ptr<const Model>>& Models() {
    // The lambda runs once, on the first call, and later calls return the same list. Frame makes
    // that call before the timed loops, so reading the files is not measured.
    static std::vector<std::shared_ptr<const Model>> models = [] {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        // With the error code, a missing folder gives an empty range instead of an exception and
        // ends in the message below.
        for (const auto& e : std::filesystem::directory_iterator(
                 std::filesystem::path(GW_CONTENT_SOURCE_DIR) / "models", ec)) {
            if (e.path().extension() == ".json") {
                files.push_back(e.path());
            }
        }
        // Directory order is unspecified. Sorting gives icon i the same model from run to run.
        std::sort(files.begin(), files.end());
        std::vector<std::shared_ptr<const Model>> out;
        for (const auto& f : files) {
            // A model that fails to load is skipped, and the icons cycle through the rest.
            if (auto m = ModelLoader::LoadFile(f)) {
                out.push_back(m);
            }
        }
        if (out.empty()) {
            Log::Error("no models under content/models; the benchmark has nothing to draw");
        }
        return out;
    }();
    return models;
}

// Owns the icons and their target textures. The jobs hold raw pointers to both, so they are valid
// only while the Frame lives and textures is not resized.
struct Frame {
    std::vector<std::unique_ptr<IconInstance>> icons;
    std::vector<RgbaTexture> textures;
    std::vector<IconRenderJob> jobs;

    Frame(int count, int size) {
        const auto& models = Models();
        // Sized in full before the loop takes addresses of its elements, because growing the
        // vector later would move them. The icons may be appended one by one, since each sits
        // behind its own unique_ptr.
        textures.resize(count);
        // With 3 models, icon 4 gets model 1. With no models, icons and jobs stay empty while the
        // textures still exist.
        for (int i = 0; i < count && !models.empty(); ++i) {
            icons.push_back(std::make_unique<IconInstance>(models[i % models.size()]));
            // Icon 15 starts 0.75 s into its animation.
            icons.back()->Advance(0.05f * i);  // spread the idle loops apart
            jobs.push_back({icons.back().get(), &textures[i], size, size});
        }
    }
    void Advance() {
        for (auto& icon : icons) {
            icon->Advance(1 / 60.0f);
        }
    }
};

void Report(benchmark::State& state, const Frame& frame) {
    size_t triangles = 0;
    for (const auto& icon : frame.icons) {
        // Counts a model once for each icon that shows it, so the sum is the triangles in the
        // whole frame.
        triangles += icon->GetModel().TriangleCount();
    }
    state.counters["icons"] = static_cast<double>(frame.icons.size());
    state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_FrameSingleThread(benchmark::State& state) {
    Frame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        // Advancing inside the timed loop moves the animations on before each render, so this
        // measures drawing and not the unchanged case further down.
        frame.Advance();
        for (auto& job : frame.jobs) {
            IconRenderer::Render(*job.instance, *job.target, job.width, job.height);
        }
        benchmark::DoNotOptimize(frame.textures.front().pixels.data());
    }
    Report(state, frame);
}

void BM_FrameParallel(benchmark::State& state) {
    // Static, so the worker threads are started once, before the timed loop, and reused by later
    // runs of this benchmark.
    static IconRenderPool pool(IconRenderPool::DefaultWorkers());
    Frame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        frame.Advance();
        pool.RenderAll(frame.jobs);
        benchmark::DoNotOptimize(frame.textures.front().pixels.data());
    }
    Report(state, frame);
    // The extra one is the calling thread.
    state.counters["threads"] = pool.Workers() + 1;
}

// Icons whose pose does not change (a paused or static model): only the fingerprint is taken.
void BM_FrameUnchanged(benchmark::State& state) {
    Frame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // This first render, outside the timing, fills the targets with the current pose. Nothing
    // advances afterwards, so the timed calls meet an unchanged icon.
    for (auto& job : frame.jobs) {
        IconRenderer::Render(*job.instance, *job.target, job.width, job.height);
    }
    for (auto _ : state) {
        for (auto& job : frame.jobs) {
            benchmark::DoNotOptimize(
                IconRenderer::Render(*job.instance, *job.target, job.width, job.height));
        }
    }
    Report(state, frame);
}

// The floor: clearing the same textures, which any renderer has to do.
void BM_BaselineClearTextures(benchmark::State& state) {
    Frame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto& t : frame.textures) {
        // No render happens here to give the textures their size, so they are sized by hand before
        // the loop clears them.
        t.Resize(static_cast<int>(state.range(1)), static_cast<int>(state.range(1)));
    }
    for (auto _ : state) {
        for (auto& t : frame.textures) {
            std::memset(t.pixels.data(), 0, t.pixels.size());
        }
        benchmark::DoNotOptimize(frame.textures.front().pixels.data());
    }
}

// Varies one dimension at a time around 16 icons of 160 px: first the size (96 and 256 px), then
// the number of icons (4 and 32).
void Shapes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"icons", "px"});
    b->Args({16, 160});
    for (int px : {96, 256}) {
        b->Args({16, px});
    }
    for (int n : {4, 32}) {
        b->Args({n, 160});
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FrameSingleThread)->Apply(Shapes);
// Wall time, because the CPU time of the calling thread would leave out the work done by the
// pool's threads.
BENCHMARK(BM_FrameParallel)->Apply(Shapes)->UseRealTime();
BENCHMARK(BM_FrameUnchanged)->Args({16, 160})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineClearTextures)->Args({16, 160})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
