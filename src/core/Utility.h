#pragma once

#include <array>

#include "engine/core/Math.h"

namespace Velvik::Core::Tools {

/// Size and visibility of user-interface rectangles, from their four world corners on a
/// screen-space canvas (one unit is one pixel).
/// NOTE: overloads taking a RectTransform (reading its world corners) come with the UI engine.
class Utility {
public:
    using Corners = std::array<Engine::Vector3, 4>;

    /// (largest x - smallest x, largest y - smallest y).
    static Engine::Vector2 GetScreenSize(const Corners& corners);
    /// True when the rectangle overlaps or touches the screen of `screenSize` pixels.
    static bool IsRectOnScreen(const Corners& corners, Engine::Vector2 screenSize);
};

}  // namespace Velvik::Core::Tools
