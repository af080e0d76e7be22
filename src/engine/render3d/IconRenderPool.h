#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "engine/render3d/IconInstance.h"
#include "engine/render3d/RgbaTexture.h"

namespace Engine {

struct IconRenderJob {
    const IconInstance* instance = nullptr;
    RgbaTexture* target = nullptr;
    int width = 0;
    int height = 0;
    bool force = false;
    bool drawn = false;  ///< Out: false when the old picture was kept (see `IconRenderer`).
};

/// Persistent worker threads that draw a frame's icons in parallel. `RenderAll` hands out jobs
/// one at a time (the calling thread helps) and returns when every job is done, so results are
/// read on the calling thread. Each icon is drawn whole by one thread, so the pictures are the
/// same bytes whatever the thread count or timing.
class IconRenderPool {
public:
    /// `workers` extra threads; 0 draws everything on the calling thread.
    explicit IconRenderPool(int workers);
    ~IconRenderPool();
    IconRenderPool(const IconRenderPool&) = delete;
    IconRenderPool& operator=(const IconRenderPool&) = delete;

    void RenderAll(std::span<IconRenderJob> jobs);
    /// Runs `task(0)` … `task(count - 1)` spread over the workers and the calling thread, and
    /// returns when all are done. Tasks must not depend on which thread runs them.
    void Run(size_t count, const std::function<void(size_t)>& task);
    int Workers() const { return static_cast<int>(_threads.size()); }
    /// A sensible worker count for this machine: one less than its cores, at most `cap`.
    static int DefaultWorkers(int cap = 7);

private:
    void WorkerLoop();
    void Drain();
    void Dispatch(size_t count);

    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::span<IconRenderJob> _jobs;
    std::vector<size_t> _order;
    const std::function<void(size_t)>* _task = nullptr;
    size_t _count = 0;
    std::atomic<size_t> _next{0};
    size_t _finished = 0;
    int _busy = 0;
    uint64_t _generation = 0;
    bool _quit = false;
};

}  // namespace Engine
