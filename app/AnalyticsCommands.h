#pragma once

namespace Gigglewick::Shell {

class Application;
class ScenarioRunner;

/// Scenario commands and conditions of the analytics, rating and toast subsystem:
///   custom-toast "TEXT" · native-toast "TEXT" · rate-us · fetch-remote-config
///   expect events NAME N   (N events of that name in the data folder's analytics.jsonl)
class AnalyticsCommands {
public:
    static void Register(ScenarioRunner& runner, Application& app);
};

}  // namespace Gigglewick::Shell
