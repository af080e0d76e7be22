#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/render3d/IconRenderPool.h"

namespace Engine {

class ModelCamera;
class Runtime;

/// Draws the model cameras that asked for a picture in this frame's late update all at once,
/// through a pool of worker threads (which may outlive it), in the runtime's render phase. The
/// pictures are the same bytes as when each camera draws alone. Without a batch, cameras draw
/// themselves one after another. One per runtime; destroy it before the runtime.
class IconFrameBatch {
public:
    IconFrameBatch(Runtime& runtime, IconRenderPool& pool);
    ~IconFrameBatch();
    IconFrameBatch(const IconFrameBatch&) = delete;
    IconFrameBatch& operator=(const IconFrameBatch&) = delete;

    static IconFrameBatch* Current();

    void Queue(ModelCamera& camera);
    /// The worker pool, for other pictures drawn on the main thread (full-screen scenes).
    IconRenderPool& Pool() { return _pool; }
    /// Draws every queued camera now.
    void Flush();

private:
    Runtime& _runtime;
    int _hook;
    IconRenderPool& _pool;
    std::vector<Handle<ModelCamera>> _queued;
    std::vector<IconRenderJob> _jobs;
};

}  // namespace Engine
