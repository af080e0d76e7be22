#pragma once

#include <cstdint>

namespace Gigglewick::Shell {

class Application;
class ScenarioRunner;

/// A seeded stream of random user actions for `gigglewick --headless --monkey N --seed S`:
/// taps, holds, drags, wheel turns, back keys, restarts and device changes. Pointer actions
/// aim at what is on screen (an interactable selectable or scroll view, now and then any
/// point), so the monkey never fails on a selector. Most actions take a few frames, so long
/// runs stay affordable; a device change the device refuses is
/// skipped. The same seed gives the same run.
///
/// At the end it prints one summary line: events, frames, the longest frame's work (the real
/// time of one step) and the resident memory of the first and the last tenth of the run.
class MonkeyRunner {
public:
    MonkeyRunner(ScenarioRunner& runner, Application& app);

    /// Returns the exit code: 0 when the app kept running to the end.
    int Run(long long events, uint64_t seed);

private:
    ScenarioRunner& _runner;
    Application& _app;
};

}  // namespace Gigglewick::Shell
