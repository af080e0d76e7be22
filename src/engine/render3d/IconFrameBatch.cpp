/*
 * Collects the cameras queued during a frame and, in the render phase, turns them into jobs for a
 * single RenderAll call. The batch constructed last is the one Current returns.
 */
#include "engine/render3d/IconFrameBatch.h"

#include "engine/core/Runtime.h"
#include "engine/render3d/ModelCamera.h"

namespace Engine {

namespace {
IconFrameBatch* g_current = nullptr;
}

IconFrameBatch::IconFrameBatch(Runtime& runtime, IconRenderPool& pool)
    : _runtime(runtime), _pool(pool) {
    g_current = this;
    _hook = runtime.AddHook(Runtime::Phase::Render, [this] { Flush(); });
}

IconFrameBatch::~IconFrameBatch() {
    _runtime.RemoveHook(_hook);
    // A batch constructed later may have taken over, and its registration must survive.
    if (g_current == this) {
        g_current = nullptr;
    }
}

IconFrameBatch* IconFrameBatch::Current() {
    return g_current;
}

void IconFrameBatch::Queue(ModelCamera& camera) {
    _queued.emplace_back(&camera);
}

void IconFrameBatch::Flush() {
    _jobs.clear();
    for (const Handle<ModelCamera>& camera : _queued) {
        IconRenderJob job;
        if (camera && camera->PrepareJob(job)) {
            _jobs.push_back(job);
        }
    }
    _queued.clear();
    _pool.RenderAll(_jobs);
}

}  // namespace Engine
