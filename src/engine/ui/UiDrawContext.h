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
    /// Set while drawing a drop shadow: every quad moves by `offset` (screen pixels) and takes
    /// this colour (alpha already combined) instead of the graphic's.
    bool shadow = false;
    Color shadowColor{};
    /// Whether the shadow's alpha is multiplied by the graphic's (else by the group's only).
    bool shadowUsesGraphicAlpha = true;
    Vector2 offset{};

    /// The colour to draw with: the graphic's `color`, or the shadow's.
    Color Resolve(Color color) const;

    /// Places the local rectangle `local` (UI space, y up) of `rt` on the screen: an
    /// unrotated destination centred where it lands, the clockwise rotation and flips.
    /// False when it has no area.
    static bool Place(const RectTransform& rt, const Rect& local, QuadParams& quad);
    /// Place, then moved by a shadow's offset.
    bool PlaceShifted(const RectTransform& rt, const Rect& local, QuadParams& quad) const;
    /// A local point of `rt` in screen pixels (y down).
    static Vector2 ToScreen(const Matrix4x4& world, Vector2 local);
    /// The screen bounds of `rt`'s rectangle (axis aligned).
    static Rect ScreenBounds(const RectTransform& rt);
};

}  // namespace Engine
