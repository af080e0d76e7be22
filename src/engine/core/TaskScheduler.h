#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace Engine {

/// Identifies a started task; stays safe to use after the task ended.
struct TaskId {
    unsigned long long value = 0;
    explicit operator bool() const { return value != 0; }
};

/// Runs frame tasks: the runtime calls RunFrameTasks in the task phase and RunEndOfFrame after
/// rendering. Tasks owned by an object are dropped when it is destroyed or stops them.
class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();

    /// Starts at once and runs until the first wait. `owner` empty means the runtime owns it.
    TaskId Start(Task task, ObjectId owner = {});
    void Stop(TaskId id);
    void StopAll(ObjectId owner);
    bool IsRunning(TaskId id) const;
    size_t Count() const { return _tasks.size(); }

    void RunFrameTasks();
    void RunEndOfFrame();
    void Clear();

    // Used by the awaiters.
    void Suspend(TaskState* state, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
                 std::function<bool()> predicate);
    static TaskScheduler* Current();

private:
    struct Entry {
        std::unique_ptr<TaskState> state;
        ObjectId owner;
        bool owned = false;
    };
    void Resume(TaskState& state);
    void Destroy(Entry& entry);
    void Compact();

    std::vector<Entry> _tasks;
    unsigned long long _nextId = 1;
    bool _inEndOfFrame = false;
    int _running = 0;
};

}  // namespace Engine
