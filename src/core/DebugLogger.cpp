/*
 * Forwards messages to the engine's info log, optionally wrapped in a colour tag built from the
 * red, green and blue channels.
 */
#include "core/DebugLogger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace Utilities {
namespace {
int Channel(float value) {
    // NaN counts as 0, like any out-of-range value it ends up inside 0..255.
    float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    // Rounds to nearest: 0.5 gives 127.5, then 128, printed as 80.
    return static_cast<int>(std::lround(clamped * 255.0f));
}
}  // namespace

void DebugLogger::Log(std::string_view message) {
    Engine::Log::Info(message);
}

void DebugLogger::Log(std::string_view message, Engine::Color messageColor) {
    Engine::Log::Info(Colored(message, messageColor));
}

std::string DebugLogger::Colored(std::string_view message, Engine::Color messageColor) {
    char hex[8];
    // Channel keeps values within 255, so six digits and the terminator fit.
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", Channel(messageColor.r), Channel(messageColor.g),
                  Channel(messageColor.b));
    return "<color=#" + std::string(hex) + ">" + std::string(message) + "</color>";
}

}  // namespace Utilities
