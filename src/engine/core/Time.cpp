/*
 * Holds the frame clocks in one global state, which Advance moves on and the getters read. The
 * step is capped at 0.25 s but the real clock is not: after a 3 s stall at scale 1, game time
 * gains 0.25 s and real time 3 s. A clock reading that goes backwards gives a step of zero.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {
namespace {
struct TimeState {
    int64_t lastNanos = 0;
    double delta = 0;
    double unscaledDelta = 0;
    double gameTime = 0;
    double realTime = 0;
    long long frame = 0;
    double scale = 1;
    int targetFps = -1;
};
TimeState g_time;
}  // namespace

double Time::DeltaTime() {
    return g_time.delta;
}
double Time::UnscaledDeltaTime() {
    return g_time.unscaledDelta;
}
double Time::TimeSinceStart() {
    return g_time.gameTime;
}
double Time::RealtimeSinceStartup() {
    return g_time.realTime;
}
long long Time::FrameCount() {
    return g_time.frame;
}
double Time::TimeScale() {
    return g_time.scale;
}
void Time::SetTimeScale(double scale) {
    // Negative scales become 0, which stops game time. DeltaTime keeps its value until the next
    // Advance.
    g_time.scale = std::max(0.0, scale);
}
int Time::TargetFrameRate() {
    return g_time.targetFps;
}
void Time::SetTargetFrameRate(int fps) {
    g_time.targetFps = fps;
}

void Time::Advance(int64_t realNanos) {
    // Long stalls (a debugger, a slow load) must not turn into one giant step.
    int64_t step = std::clamp<int64_t>(realNanos - g_time.lastNanos, 0, 250'000'000);
    g_time.lastNanos = realNanos;
    g_time.unscaledDelta = static_cast<double>(step) * 1e-9;
    // Computed from the full reading, not summed from steps, so rounding errors do not build up.
    g_time.realTime = static_cast<double>(realNanos) * 1e-9;
    g_time.delta = g_time.unscaledDelta * g_time.scale;
    g_time.gameTime += g_time.delta;
    ++g_time.frame;
}

void Time::Reset() {
    g_time = TimeState{};
}

}  // namespace Engine
