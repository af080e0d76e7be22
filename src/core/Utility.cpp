/*
 * Reduces four corners to an upright box in x and y, from which size and visibility are read; z
 * plays no part and the corners may come in any order.
 */
#include "core/Utility.h"

#include <algorithm>

namespace Velvik::Core::Tools {
namespace {
struct Bounds {
    float minX, minY, maxX, maxY;
};
Bounds BoundsOf(const Utility::Corners& corners) {
    // Starting from a corner instead of zero keeps the box right when the whole rectangle lies
    // away from the origin.
    Bounds b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Engine::Vector3& c : corners) {
        b.minX = std::min(b.minX, c.x);
        b.minY = std::min(b.minY, c.y);
        b.maxX = std::max(b.maxX, c.x);
        b.maxY = std::max(b.maxY, c.y);
    }
    return b;
}
}  // namespace

Engine::Vector2 Utility::GetScreenSize(const Corners& corners) {
    Bounds b = BoundsOf(corners);
    return {b.maxX - b.minX, b.maxY - b.minY};
}

bool Utility::IsRectOnScreen(const Corners& corners, Engine::Vector2 screenSize) {
    Bounds b = BoundsOf(corners);
    // Touching counts: on a screen 100 wide, a box starting at x = 100 passes and one starting at
    // 101 does not.
    return b.minX <= screenSize.x && b.minY <= screenSize.y && b.maxX >= 0 && b.maxY >= 0;
}

}  // namespace Velvik::Core::Tools
