/*
 * Turns rectangles in an element's local space into what the renderer draws: a screen quad with
 * centre, size, rotation and flip, or an axis-aligned pixel box. World space has y up and the
 * screen y down, so each conversion subtracts y from the screen height.
 */
#include "engine/ui/UiDrawContext.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Renderer2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Engine {

Vector2 UiDrawContext::ToScreen(const Matrix4x4& world, Vector2 local) {
    const Vector3 w = world.MultiplyPoint({local.x, local.y, 0});
    return {w.x, static_cast<float>(Screen::Height()) - w.y};
}

bool UiDrawContext::Place(const RectTransform& rt, const Rect& local, QuadParams& quad) {
    if (local.w <= 0 || local.h <= 0) {
        return false;
    }
    const Matrix4x4 m = rt.WorldMatrix();
    const Vector3 origin = m.MultiplyPoint({local.x, local.y, 0});
    // The edges are measured after the transform, so their lengths already contain the element's
    // scale and their direction its rotation.
    const Vector3 right = m.MultiplyPoint({local.x + local.w, local.y, 0}) - origin;
    const Vector3 up = m.MultiplyPoint({local.x, local.y + local.h, 0}) - origin;
    const float w = std::sqrt(right.x * right.x + right.y * right.y);
    const float h = std::sqrt(up.x * up.x + up.y * up.y);
    if (w <= 0 || h <= 0) {
        return false;
    }
    const Vector2 centre = ToScreen(m, {local.x + local.w * 0.5f, local.y + local.h * 0.5f});
    quad.destination = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    quad.pivot = {0.5f, 0.5f};
    // World angles turn counter-clockwise; the screen's rotation turns clockwise.
    const float angle = std::atan2(right.y, right.x) * 180.0f / 3.14159265f;
    quad.rotation = std::fabs(angle) < 0.01f ? 0.0f : -angle;
    // A negative determinant means the transform mirrors the rectangle. With x scaled by -1 the
    // angle comes out as 180 degrees, and that half turn plus the flipped y gives the horizontal
    // mirror.
    const float det = right.x * up.y - right.y * up.x;
    if (det < 0) {
        quad.flipY = !quad.flipY;
    }
    return true;
}

Color UiDrawContext::Resolve(Color color) const {
    if (!shadow) {
        return color;
    }
    // A shadow alpha of 0.5 over a graphic drawn at 0.8 gives 0.4; otherwise the group's alpha
    // takes the place of the 0.8.
    const float a = shadowUsesGraphicAlpha ? color.a : alpha;
    return {shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * a};
}

bool UiDrawContext::PlaceShifted(const RectTransform& rt, const Rect& local,
                                 QuadParams& quad) const {
    if (!Place(rt, local, quad)) {
        return false;
    }
    quad.destination.x += offset.x;
    quad.destination.y += offset.y;
    return true;
}

Rect UiDrawContext::ScreenBounds(const RectTransform& rt) {
    std::array<Vector3, 4> c;
    rt.GetWorldCorners(c);
    const float h = static_cast<float>(Screen::Height());
    float minX = c[0].x, maxX = c[0].x, minY = h - c[0].y, maxY = h - c[0].y;
    // All four corners count because a rotated rectangle can have its extremes at any of them.
    for (const Vector3& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, h - p.y);
        maxY = std::max(maxY, h - p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace Engine
