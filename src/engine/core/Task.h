#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace Engine {

struct TaskState;

/// A frame task: a C++20 coroutine that runs across frames. It is lazy: nothing runs until it is
/// started through a component (`Component::StartCoroutine`) or the runtime (`Runtime::Spawn`),
/// or awaited from another task (`co_await Child()`), which then runs inside its parent.
/// NOTE: a task owned by a component must not touch other objects after a wait without
/// checking their handles; the owner itself is guaranteed alive when the task resumes.
class [[nodiscard]] Task {
public:
    struct promise_type {
        TaskState* state = nullptr;
        std::coroutine_handle<> continuation;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(
                    std::coroutine_handle<promise_type> h) noexcept {
                    auto next = h.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _handle(h) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a task runs it as a child: the parent resumes when the child returns.
    bool await_ready() const noexcept { return Done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        _handle.promise().continuation = parent;
        _handle.promise().state = parent.promise().state;
        return _handle;
    }
    void await_resume() noexcept {}

private:
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };

/// Scheduling record of one started task (the whole chain of awaited children).
struct TaskState {
    unsigned long long id = 0;
    Task::Handle root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    long long readyFrame = 0;
    std::function<bool()> predicate;
    bool stopped = false;
};

namespace Detail {
void Suspend(TaskState* state, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
             std::function<bool()> predicate);
}

template <WaitKind Kind>
struct WaitAwaiter {
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Detail::Suspend(h.promise().state, h, Kind, seconds, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

/// Resume in the next frame's task phase.
inline WaitAwaiter<WaitKind::NextFrame> NextFrame() {
    return {};
}
/// Resume after this frame was rendered.
inline WaitAwaiter<WaitKind::EndOfFrame> EndOfFrame() {
    return {};
}
/// Resume once this many seconds of game time (scaled) have passed.
inline WaitAwaiter<WaitKind::GameSeconds> Seconds(double s) {
    return {s, {}};
}
/// Resume once this many seconds of real time (unscaled) have passed.
inline WaitAwaiter<WaitKind::RealSeconds> RealSeconds(double s) {
    return {s, {}};
}
/// Resume in the first frame in which the predicate holds (checked from the next frame on).
inline WaitAwaiter<WaitKind::Until> Until(std::function<bool()> p) {
    return {0, std::move(p)};
}

}  // namespace Engine
