#pragma once

namespace Engine {

/// Padding inside a layout group, canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }

    template <class V>
    void Reflect(V& v) {
        v.Field("left", left);
        v.Field("right", right);
        v.Field("top", top);
        v.Field("bottom", bottom);
    }
};

}  // namespace Engine
