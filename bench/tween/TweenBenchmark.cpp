// The cost of one tween update with many float tweens running, next to a bare loop that does
// the same arithmetic and calls through the same kind of setter, so the figure shows what the
// bookkeeping (handles, targets, loops, callbacks) adds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace {

using Engine::Ease;
using Engine::Easing;
using Engine::LoopType;

void TweenUpdate(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    Engine::TweenManager tweens;
    std::vector<float> values(count);
    for (size_t i = 0; i < count; ++i) {
        float* v = &values[i];
        // Endless, so that every update moves all of them.
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1, 0.5f + 0.001f * i)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        tweens.Update(1 / 60.0f, 1 / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TweenUpdate)->Arg(10000);

void BareLoop(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<float> values(count);
    std::vector<float> elapsed(count);
    std::vector<std::function<void(float)>> setters;
    for (size_t i = 0; i < count; ++i) {
        float* v = &values[i];
        setters.emplace_back([v](float x) { *v = x; });
    }
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            elapsed[i] += 1 / 60.0f;
            float duration = 0.5f + 0.001f * i;
            float t = std::fmod(elapsed[i], duration) / duration;
            setters[i](Easing::Evaluate(Ease::OutQuad, t));
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BareLoop)->Arg(10000);

// Making, playing out and releasing short tweens: the churn of button feedback.
void CreateAndFinish(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    Engine::TweenManager tweens;
    float value = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            tweens.To([&] { return value; }, [&](float x) { value = x; }, 1, 0.1f);
        }
        tweens.Update(1, 1);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CreateAndFinish)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
