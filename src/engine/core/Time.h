#pragma once

#include <cstdint>

namespace Engine {

/// The clocks of the running frame. Real time comes from the backend's clock as integer
/// nanoseconds, so that waits never drift; game time is real time scaled by `TimeScale`.
/// Values change only between frames (the runtime advances them at the start of a frame).
class Time {
public:
    static double DeltaTime();             ///< seconds of game time since the last frame
    static double UnscaledDeltaTime();     ///< seconds of real time since the last frame
    static double TimeSinceStart();        ///< game time, seconds
    static double RealtimeSinceStartup();  ///< real time, seconds
    static long long FrameCount();
    static double TimeScale();
    static void SetTimeScale(double scale);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    /// Called by the runtime once per frame with the clock's reading (nanoseconds since the
    /// clock started).
    static void Advance(int64_t realNanos);
    static void Reset();
};

}  // namespace Engine
