/*
 * A float rectangle with the edge, emptiness, hit and intersection tests that clipping and culling
 * build on.
 */
#pragma once

#include "engine/core/Math.h"

namespace Engine {

/// Axis-aligned rectangle in pixels, top-left origin, y down (the screen's convention).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    constexpr bool Empty() const { return w <= 0 || h <= 0; }
    constexpr bool Contains(Vector2 p) const {
        // Right and bottom edges are outside, so a point shared by two adjoining rectangles hits
        // just one.
        return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h;
    }
    static constexpr Rect Intersect(Rect a, Rect b) {
        float l = std::max(a.x, b.x), t = std::max(a.y, b.y);
        float r = std::min(a.Right(), b.Right()), bo = std::min(a.Bottom(), b.Bottom());
        // Disjoint or merely touching rectangles give zero width or height, which Empty() reports.
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, bo - t)};
    }
};

}  // namespace Engine
