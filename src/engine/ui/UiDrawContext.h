#pragma once

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace Engine {

class Renderer2D;
class RectTransform;
struct QuadParams;

/// What a graphic needs while the UIRenderer draws it.
struct UiDrawContext {
    Renderer2D& renderer;
    /// Canvas-group opacity of the element being drawn.
    float alpha = 1;

    /// Places the local rectangle `local` (UI space, y up) of `rt` on the screen: an
    /// unrotated destination centred where it lands, the clockwise rotation and flips.
    /// False when it has no area.
    static bool Place(const RectTransform& rt, const Rect& local, QuadParams& quad);
    /// A local point of `rt` in screen pixels (y down).
    static Vector2 ToScreen(const Matrix4x4& world, Vector2 local);
    /// The screen bounds of `rt`'s rectangle (axis aligned).
    static Rect ScreenBounds(const RectTransform& rt);
};

}  // namespace Engine
