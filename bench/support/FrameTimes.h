#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace GwBench {

/// Collects the wall time of every iteration of a frame benchmark and reports its 50th, 95th
/// and 99th percentiles (milliseconds) as counters: a frame budget holds for every frame, not
/// for the mean.
class FrameTimes {
public:
    void Begin() { _start = std::chrono::steady_clock::now(); }
    void End() {
        _ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start)
                .count());
    }
    void Report(benchmark::State& state) {
        if (_ms.empty()) {
            return;
        }
        std::sort(_ms.begin(), _ms.end());
        auto at = [&](double q) { return _ms[static_cast<size_t>(q * (_ms.size() - 1))]; };
        state.counters["p50_ms"] = at(0.50);
        state.counters["p95_ms"] = at(0.95);
        state.counters["p99_ms"] = at(0.99);
    }

private:
    std::chrono::steady_clock::time_point _start;
    std::vector<double> _ms;
};

}  // namespace GwBench
