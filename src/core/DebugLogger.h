#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Utilities {

/// Coloured diagnostics: the console sink of the engine turns the markup into terminal colours.
class DebugLogger {
public:
    static void Log(std::string_view message);
    /// Writes "<color=#RRGGBB>message</color>".
    static void Log(std::string_view message, Engine::Color messageColor);
    /// The markup alone; channels are clamped to 0..1, scaled to 0..255 and rounded, alpha left
    /// out.
    static std::string Colored(std::string_view message, Engine::Color messageColor);
};

}  // namespace Utilities
