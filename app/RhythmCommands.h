#pragma once

namespace Gigglewick::Shell {

class Application;
class ScenarioRunner;
class UiCommands;

/// Scenario commands of the rhythm game:
///   steer SECONDS   plays the open run as a good player would: the pointer goes down on the
///                   play screen and, every frame, drags sideways towards the panel the ball
///                   is jumping to (read from the game, at most 30 px a frame), for SECONDS
///                   or until the run is won or failed, then lets go. Fails only when there
///                   is no play screen or no game; expect what the run should have led to.
class RhythmCommands {
public:
    static void Register(ScenarioRunner& runner, Application& app, UiCommands& ui);
};

}  // namespace Gigglewick::Shell
