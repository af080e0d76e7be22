#pragma once

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/RectInt.h"

namespace Engine {

/// How one textured quad is drawn. Positions are pixels of the current target, y down.
struct QuadParams {
    Rect destination;
    /// Texels to sample; empty means the whole texture.
    RectInt source;
    /// Multiplies the texels, alpha included (straight, not premultiplied).
    Color tint = Color::White();
    /// Degrees clockwise on screen about `pivot`.
    float rotation = 0;
    /// Point of rotation relative to `destination`, 0..1 (0.5, 0.5 is the centre).
    Vector2 pivot = {0.5f, 0.5f};
    bool flipX = false, flipY = false;
};

}  // namespace Engine
