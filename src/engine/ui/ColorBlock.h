#pragma once

#include "engine/core/Math.h"

namespace Engine {

/// The tints of a selectable's states, multiplied with its target graphic's colour.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    /// Seconds of real time a change of tint takes.
    float fadeDuration = 0.1f;

    template <class V>
    void Reflect(V& v) {
        v.Field("normalColor", normalColor);
        v.Field("highlightedColor", highlightedColor);
        v.Field("pressedColor", pressedColor);
        v.Field("selectedColor", selectedColor);
        v.Field("disabledColor", disabledColor);
        v.Field("colorMultiplier", colorMultiplier);
        v.Field("fadeDuration", fadeDuration);
    }
};

}  // namespace Engine
