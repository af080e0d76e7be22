#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Gigglewick::Shell {

/// Reads the live game data as JSON, for scenario expectations.
class GameDataProbe {
public:
    /// False with `why` when there is no data service yet.
    static bool Snapshot(nlohmann::json& out, std::string& why);
};

}  // namespace Gigglewick::Shell
