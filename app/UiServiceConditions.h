#pragma once

namespace Gigglewick::Shell {

class ScenarioRunner;
class UiCommands;

/// The scenario conditions on the app's UI service: `screen TYPE` (the open screen, by its
/// `UIScreenType` name or value), `popup TYPE` and `popup none` (the top popup), `toast "TEXT"`
/// and `toast none` (the toast on show), and the commands `toast "TEXT"` and `open-popup TYPE`. It
/// also tells the UI commands which screens, popups and toasts are closing, so selectors skip them.
class UiServiceConditions {
public:
    static void Register(ScenarioRunner& runner, UiCommands& commands);
};

}  // namespace Gigglewick::Shell
