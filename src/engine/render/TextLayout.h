#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Engine {

/// The shaped text of one label: where every glyph and inline sprite goes, and, once drawn,
/// a texture holding the rasterised glyphs. Made by TextRenderer and shared from its cache;
/// immutable except for that lazily made texture.
struct TextLayout {
    /// One glyph placed by the layout. `x` is the pen position and `baseline` the baseline, in
    /// pixels from the label rectangle's top-left corner.
    struct Glyph {
        char32_t codepoint = 0;
        int face = -1;
        float x = 0, baseline = 0, advance = 0;
        Color color;
        int line = 0;
    };

    /// An inline sprite's box, in pixels from the label rectangle's top-left corner.
    struct SpriteSlot {
        int index = -1;
        Rect rect;
        std::shared_ptr<const Sprite> sprite;  ///< Null when the index is outside the sprite list.
        Color color;
    };

    /// A laid-out line: left edge, top, baseline and ink width in label pixels.
    struct Line {
        float x = 0, top = 0, baseline = 0, width = 0, height = 0;
    };

    /// Font size in UI units actually used (the best-fit choice when best fit is on).
    int fontSize = 0;
    int pixelSize = 0;
    std::vector<Glyph> glyphs;
    std::vector<SpriteSlot> sprites;
    std::vector<Line> lines;
    /// Size the text would take without wrapping (widest hard line, all lines), UI units:
    /// what a horizontal size fit reads.
    Vector2 preferredSize;
    /// Size of the laid-out text block in pixels.
    Vector2 textSize;
    /// False when the text overflows the rectangle (taller, or a word wider than the width).
    bool fits = true;

    /// Pixels of the rasterised glyphs, placed at `textureRect` (label-relative pixels).
    mutable std::shared_ptr<Texture> texture;
    mutable Rect textureRect;
    mutable bool rasterised = false;
    /// The same glyphs in white with their coverage and alpha, made by DrawSilhouette.
    mutable std::shared_ptr<Texture> silhouette;
    mutable bool silhouetteRasterised = false;
};

}  // namespace Engine
