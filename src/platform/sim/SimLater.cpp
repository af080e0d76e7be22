/*
 * Defers a callback by running it as a coroutine task on the engine's runtime, where even a zero
 * or negative delay waits one frame before the step.
 */
#include "platform/sim/SimLater.h"

#include "engine/core/Runtime.h"
#include "engine/core/Task.h"

namespace Platform::Sim {
namespace {
Engine::Task Run(double seconds, std::function<void()> step) {
    if (seconds > 0) {
        co_await Engine::RealSeconds(seconds);
    } else {
        co_await Engine::NextFrame();
    }
    step();
}
}  // namespace

void Later(double realSeconds, std::function<void()> step) {
    if (Engine::Runtime::Exists()) {
        Engine::Runtime::Current().Spawn(Run(realSeconds, std::move(step)));
    }
}

}  // namespace Platform::Sim
