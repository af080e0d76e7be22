#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Border.h"
#include "engine/render/QuadParams.h"
#include "engine/render/Rect.h"

namespace Engine {

class Texture;

/// One point of a triangle list drawn by Renderer2D::DrawGeometry: screen pixels, a straight
/// colour, texture coordinates 0..1.
struct GeometryVertex {
    Vector2 position;
    Color color;
    Vector2 uv;
    constexpr bool operator==(const GeometryVertex&) const = default;
};

/// One draw of a screen frame, as Renderer2D records it in damage-only mode: everything that
/// decides its pixels (the texture by identity and content version, the parameters, the clip
/// in force) and the pixels it can touch.
struct DrawCommand {
    enum class Kind { Quad, Sliced, Fill, Geometry };
    Kind kind = Kind::Quad;
    /// Kept alive until the frame is drawn; the previous frame's commands hold none.
    std::shared_ptr<const Texture> texture;
    uint64_t textureId = 0;
    uint64_t textureVersion = 0;
    QuadParams params;
    Border border;
    float borderScale = 1;
    std::vector<GeometryVertex> vertices;
    std::vector<int> indices;
    Rect clip;
    /// What it can touch: its (turned) rectangle within the clip.
    Rect bounds;
    /// What its texture's visible texels can touch, within `bounds`: an icon whose picture
    /// fills a third of its quad changes only there. `bounds` where it cannot be told.
    Rect visible;

    /// Same pixels: everything but `texture`, `bounds` and `visible`, which follow from the rest.
    bool SameAs(const DrawCommand& other) const;
    /// The same draw of another content of the same texture.
    bool SameButContent(const DrawCommand& other) const;
};

/// What changed on the screen between two frames' command lists, as a few whole-pixel
/// rectangles: past the common beginning and end of both lists, the draws that differ
/// pairwise when both middles are as long, or else every draw of both middles, are damage. A
/// draw that differs only by its texture's content damages only where either content is visible.
/// Overlapping rectangles merge; past `maxRects` they become their common bounds.
std::vector<Rect> FrameDamage(const std::vector<DrawCommand>& previous,
                              const std::vector<DrawCommand>& current, int screenWidth,
                              int screenHeight, size_t maxRects = 16);

}  // namespace Engine
