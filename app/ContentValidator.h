#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/Application.h"

namespace Gigglewick::Shell {

/// `--validate-content`: builds every scene and template, loads every configuration asset
/// and runs the checks that subsystems add (sound clips, localization keys, models), printing
/// each problem with its file and path.
class ContentValidator {
public:
    using Check = std::function<void(std::vector<std::string>& problems)>;
    static void AddCheck(const std::string& name, Check check);
    /// True when no problem was found.
    static bool Run(Application& app);
};

}  // namespace Gigglewick::Shell
