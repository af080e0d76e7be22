#pragma once

namespace Engine {

/// 9-slice borders in texels, in the authoring tools' order: left, bottom, right, top.
struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const Border&) const = default;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

}  // namespace Engine
