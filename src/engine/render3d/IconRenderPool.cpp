/*
 * Runs a batch of indexed work on worker threads plus the calling thread. `RenderAll` and `Run`
 * store the batch, then `Dispatch` publishes it under a new generation number, joins in through
 * `Drain` and blocks until the work is finished. There is one batch slot, so callers must come one
 * at a time, and a task must not call back into the pool: on a worker it would wait for its own
 * `_busy` count to drop.
 */
#include "engine/render3d/IconRenderPool.h"

#include "engine/render3d/IconRenderer.h"

#include <algorithm>

namespace Engine {

IconRenderPool::IconRenderPool(int workers) {
    for (int i = 0; i < workers; ++i) {
        _threads.emplace_back([this] { WorkerLoop(); });
    }
}

IconRenderPool::~IconRenderPool() {
    {
        std::lock_guard lock(_mutex);
        _quit = true;
    }
    _wake.notify_all();
    for (auto& t : _threads) {
        t.join();
    }
}

int IconRenderPool::DefaultWorkers(int cap) {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    // An unknown core count is reported as 0, which gives -1 and is clamped to no workers; 4 cores
    // give 3.
    return std::clamp(cores - 1, 0, cap);
}

void IconRenderPool::Drain() {
    size_t done = 0;
    for (;;) {
        // Each index goes to one thread. Threads that find nothing left push the counter past
        // `_count`, so `Dispatch` resets it.
        size_t i = _next.fetch_add(1, std::memory_order_relaxed);
        if (i >= _count) {
            break;
        }
        if (_task) {
            (*_task)(i);
            ++done;
            continue;
        }
        IconRenderJob& job = _jobs[_order[i]];
        if (job.instance && job.target) {
            if (job.force) {
                IconRenderer::ForceRender(*job.instance, *job.target, job.width, job.height);
                job.drawn = true;
            } else {
                job.drawn = IconRenderer::Render(*job.instance, *job.target, job.width, job.height);
            }
        }
        // Jobs lacking an instance or target count too, or `Dispatch` would wait forever.
        ++done;
    }
    if (done > 0) {
        std::lock_guard lock(_mutex);
        _finished += done;
    }
}

void IconRenderPool::WorkerLoop() {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _quit || _generation != seen; });
            if (_quit) {
                return;
            }
            seen = _generation;
            // Raised under the same lock that reads the generation, so the caller can't miss a
            // worker about to enter `Drain`.
            ++_busy;
        }
        Drain();
        {
            std::lock_guard lock(_mutex);
            --_busy;
        }
        _done.notify_all();
    }
}

void IconRenderPool::RenderAll(std::span<IconRenderJob> jobs) {
    if (jobs.empty()) {
        return;
    }
    {
        std::unique_lock lock(_mutex);
        // A worker that woke late for the previous batch may still be leaving it.
        _done.wait(lock, [&] { return _busy == 0; });
        _jobs = jobs;
        _task = nullptr;
        // Biggest first, so the last job to start is a small one and threads finish together.
        // Which thread draws a job never changes its picture.
        _order.resize(jobs.size());
        for (size_t i = 0; i < jobs.size(); ++i) {
            _order[i] = i;
        }
        auto cost = [&](size_t i) {
            const IconRenderJob& j = jobs[i];
            size_t triangles = j.instance ? j.instance->GetModel().TriangleCount() : 0;
            // A 64 × 64 icon with 500 triangles costs 4096 + 8000 = 12096, more than a 100 × 100
            // one with 100 triangles (11600).
            return static_cast<size_t>(j.width) * j.height + triangles * 16;
        };
        std::stable_sort(_order.begin(), _order.end(),
                         [&](size_t a, size_t b) { return cost(a) > cost(b); });
    }
    Dispatch(jobs.size());
}

void IconRenderPool::Run(size_t count, const std::function<void(size_t)>& task) {
    if (count == 0) {
        return;
    }
    {
        std::unique_lock lock(_mutex);
        _done.wait(lock, [&] { return _busy == 0; });
        _jobs = {};
        // Only the address is kept; the caller's function outlives it because `Dispatch` clears it
        // before `Run` returns.
        _task = &task;
    }
    Dispatch(count);
}

void IconRenderPool::Dispatch(size_t count) {
    {
        std::lock_guard lock(_mutex);
        _count = count;
        _next.store(0, std::memory_order_relaxed);
        _finished = 0;
        ++_generation;
    }
    // A single job isn't worth waking anyone for; the caller draws it in `Drain`.
    if (!_threads.empty() && count > 1) {
        _wake.notify_all();
    }
    Drain();
    std::unique_lock lock(_mutex);
    // Wait for the last job and for every worker to leave the job list, so the next call can
    // reuse it safely.
    _done.wait(lock, [&] { return _finished >= _count && _busy == 0; });
    _jobs = {};
    _task = nullptr;
    _count = 0;
}

}  // namespace Engine
