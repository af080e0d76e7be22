#pragma once

namespace Engine {

/// A rectangle of texels inside a texture, top-left origin.
struct RectInt {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const RectInt&) const = default;
    constexpr bool Empty() const { return w <= 0 || h <= 0; }
};

}  // namespace Engine
