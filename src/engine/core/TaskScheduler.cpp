/*
 * Drives coroutines across frames. A started task runs at once up to its first wait, where Suspend
 * records the innermost coroutine and what it waits for. Later passes compare that record with the
 * clocks in Time and resume the coroutine when it is due: RunFrameTasks handles next-frame, timed
 * and predicate waits, RunEndOfFrame the end-of-frame ones. While a task is being resumed _running
 * is above zero, and stopping a task then just marks it; Compact frees marked tasks later, so a
 * coroutine is not destroyed while it executes.
 */
#include "engine/core/TaskScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
TaskScheduler* g_current = nullptr;
// Waits authored as floats (0.1f is 0.100000001) must not cost an extra frame.
constexpr double kWaitSlack = 1e-6;
}  // namespace

// Rethrows the exception to learn its type, then logs it and returns, so the failed coroutine goes
// to its final suspend point and the exception does not reach the code that resumed it.
void Task::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Frame task failed: ") + e.what());
    } catch (...) {
        Log::Error("Frame task failed with an unknown exception");
    }
}

namespace Detail {
// Forwards to the current scheduler, so one must exist whenever a task waits.
void Suspend(TaskState* state, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
             std::function<bool()> predicate) {
    TaskScheduler::Current()->Suspend(state, leaf, kind, seconds, std::move(predicate));
}
}  // namespace Detail

TaskScheduler::TaskScheduler() {
    g_current = this;
}

TaskScheduler::~TaskScheduler() {
    Clear();
    // A scheduler constructed later may have taken over as current; destroying the older one must
    // leave that in place.
    if (g_current == this) {
        g_current = nullptr;
    }
}

TaskScheduler* TaskScheduler::Current() {
    return g_current;
}

TaskId TaskScheduler::Start(Task task, ObjectId owner) {
    if (!task.Valid()) {
        return {};
    }
    auto state = std::make_unique<TaskState>();
    state->id = _nextId++;
    state->root = task.Release();
    // The state has its own heap allocation, so this pointer stays valid when _tasks grows and
    // moves its entries.
    state->root.promise().state = state.get();
    state->leaf = state->root;
    TaskId id{state->id};
    // An owner with index 0 means no owner: such a task skips the liveness checks and is not
    // matched by StopAll.
    _tasks.push_back(Entry{std::move(state), owner, owner.index != 0});
    // Run up to the first wait right away, as callers expect of a started task.
    TaskState* raw = _tasks.back().state.get();
    ++_running;
    raw->leaf.resume();
    --_running;
    // A task that never waits is finished here, so the returned id may already report as not
    // running.
    if (raw->root.done()) {
        raw->stopped = true;
    }
    if (_running == 0) {
        Compact();
    }
    return id;
}

void TaskScheduler::Suspend(TaskState* state, std::coroutine_handle<> leaf, WaitKind kind,
                            double seconds, std::function<bool()> predicate) {
    state->leaf = leaf;
    state->wait = kind;
    state->predicate = std::move(predicate);
    // Waits last until the next frame at least: a wait of 0 seconds begun in frame 10 becomes due
    // in frame 11.
    state->readyFrame = Time::FrameCount() + 1;
    switch (kind) {
        case WaitKind::GameSeconds:
            state->wakeAt = Time::TimeSinceStart() + seconds;
            break;
        case WaitKind::RealSeconds:
            state->wakeAt = Time::RealtimeSinceStartup() + seconds;
            break;
        case WaitKind::EndOfFrame:
            // Asked for during the end-of-frame pass: the next frame's pass.
            state->readyFrame = Time::FrameCount() + (_inEndOfFrame ? 1 : 0);
            break;
        default:
            break;
    }
}

void TaskScheduler::Stop(TaskId id) {
    for (Entry& e : _tasks) {
        if (e.state && e.state->id == id.value) {
            Destroy(e);
        }
    }
    if (_running == 0) {
        Compact();
    }
}

void TaskScheduler::StopAll(ObjectId owner) {
    for (Entry& e : _tasks) {
        if (e.owned && e.owner == owner) {
            Destroy(e);
        }
    }
    if (_running == 0) {
        Compact();
    }
}

bool TaskScheduler::IsRunning(TaskId id) const {
    return std::any_of(_tasks.begin(), _tasks.end(), [&](const Entry& e) {
        return e.state && e.state->id == id.value && !e.state->stopped;
    });
}

// Marks the task stopped and, outside any resume, frees it at once. The entry itself stays in
// _tasks with a null state until Compact, so callers can go on iterating.
void TaskScheduler::Destroy(Entry& entry) {
    if (!entry.state || entry.state->stopped) {
        return;
    }
    entry.state->stopped = true;
    // A task stopped from inside itself is destroyed once it has suspended.
    if (_running == 0) {
        entry.state->root.destroy();
        entry.state.reset();
    }
}

void TaskScheduler::Resume(TaskState& s) {
    // The old wait is cleared before resuming because the coroutine may call Suspend again during
    // the call; clearing afterwards would erase the new wait.
    s.wait = WaitKind::None;
    s.predicate = nullptr;
    ++_running;
    s.leaf.resume();
    --_running;
    if (s.root.done()) {
        s.stopped = true;
    }
}

void TaskScheduler::RunFrameTasks() {
    const long long frame = Time::FrameCount();
    const double now = Time::TimeSinceStart();
    const double real = Time::RealtimeSinceStartup();
    // Index loop: tasks started while resuming are appended and wait for the next frame.
    const size_t count = _tasks.size();
    for (size_t i = 0; i < count; ++i) {
        if (!_tasks[i].state || _tasks[i].state->stopped) {
            continue;
        }
        // Checked before the predicate runs, since a predicate may refer to the owner.
        if (_tasks[i].owned && !Object::IsAlive(_tasks[i].owner)) {
            Destroy(_tasks[i]);
            continue;
        }
        // Stays valid across Resume even if a started task makes _tasks reallocate, because the
        // entry holds just a pointer to the state.
        TaskState& s = *_tasks[i].state;
        if (frame < s.readyFrame) {
            continue;
        }
        bool ready = false;
        switch (s.wait) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::GameSeconds:
                ready = now >= s.wakeAt - kWaitSlack;
                break;
            case WaitKind::RealSeconds:
                ready = real >= s.wakeAt - kWaitSlack;
                break;
            case WaitKind::Until:
                ready = !s.predicate || s.predicate();
                break;
            // End-of-frame waits land here and are left for RunEndOfFrame.
            default:
                break;
        }
        if (ready && !s.stopped) {
            Resume(s);
        }
    }
    Compact();
}

void TaskScheduler::RunEndOfFrame() {
    // Tells Suspend that this frame's pass has begun, so a task that waits for the end of frame in
    // a loop runs once per frame.
    _inEndOfFrame = true;
    const long long frame = Time::FrameCount();
    const size_t count = _tasks.size();
    for (size_t i = 0; i < count; ++i) {
        if (!_tasks[i].state || _tasks[i].state->stopped) {
            continue;
        }
        TaskState& s = *_tasks[i].state;
        if (s.wait == WaitKind::EndOfFrame && frame >= s.readyFrame) {
            if (_tasks[i].owned && !Object::IsAlive(_tasks[i].owner)) {
                Destroy(_tasks[i]);
                continue;
            }
            Resume(s);
        }
    }
    _inEndOfFrame = false;
    Compact();
}

// Erasing shifts the entries, so this must not run while a loop over _tasks is in progress; Start,
// Stop and StopAll skip it when called from a running task.
void TaskScheduler::Compact() {
    for (Entry& e : _tasks) {
        if (e.state && e.state->stopped) {
            e.state->root.destroy();
            e.state.reset();
        }
    }
    std::erase_if(_tasks, [](const Entry& e) { return !e.state; });
}

// Destroys suspended and finished coroutines alike without looking at _running, so it must be
// called from outside any task.
void TaskScheduler::Clear() {
    for (Entry& e : _tasks) {
        if (e.state) {
            e.state->root.destroy();
        }
    }
    _tasks.clear();
}

}  // namespace Engine
