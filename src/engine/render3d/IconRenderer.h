#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render3d/IconInstance.h"
#include "engine/render3d/RgbaTexture.h"

namespace Engine {

/// The entry point for drawing one icon. Calls from several threads at once are safe as long as
/// each uses its own instance and texture: each call borrows a rasteriser of its own.
class IconRenderer {
public:
    /// Draws `instance` into `target`, resized to `size` (each cut to a whole number towards
    /// zero, at least 1). Returns false when the picture already there was made from the same
    /// pose, camera, lights and size, and is kept.
    static bool Render(const IconInstance& instance, RgbaTexture& target, Vector2 size);
    static bool Render(const IconInstance& instance, RgbaTexture& target, int width, int height);
    /// Draws even when nothing changed.
    static void ForceRender(const IconInstance& instance, RgbaTexture& target, int width,
                            int height);
    /// The picture size, in pixels, each idle rasteriser holds room for.
    static std::vector<size_t> RasterizerCapacities();
};

}  // namespace Engine
