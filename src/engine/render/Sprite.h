#pragma once

#include <memory>
#include <string>

#include "engine/render/Border.h"
#include "engine/render/RectInt.h"
#include "engine/render/Texture.h"

namespace Engine {

/// A picture for the UI: a region of a texture with optional 9-slice borders. Shared and
/// immutable once loaded.
struct Sprite {
    std::string key;
    std::shared_ptr<Texture> texture;
    /// The texels of the picture inside `texture`.
    RectInt rect;
    /// 9-slice borders in texels (left, bottom, right, top); zero when the sprite is not sliced.
    Border border;
    /// Texels per UI unit at reference scale; 100 like the authoring tools' default.
    float pixelsPerUnit = 100.0f;
    /// True for the checkerboard that stands in for a sprite that failed to load.
    bool fallback = false;

    float Width() const { return static_cast<float>(rect.w); }
    float Height() const { return static_cast<float>(rect.h); }
};

}  // namespace Engine
