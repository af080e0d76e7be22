#pragma once

#include "engine/render3d/RgbaTexture.h"
#include "engine/render3d/Scene3D.h"

namespace Engine {

class IconRenderPool;

/// Draws full-screen scenes with the icon rasteriser. The scene is lit and projected once, then
/// drawn in horizontal bands small enough for each band's sample buffers to stay in the core's
/// cache; with a pool the bands are shared among its threads. The picture is the same bytes for
/// any band height and any number of threads.
class SceneRenderer {
public:
    /// Draws `scene` into `target`, resized to `width` × `height` (at least 1 each) when it is
    /// not that size. `bandRows` 0 picks the band height from the width.
    static void Render(const Scene3D& scene, RgbaTexture& target, int width, int height,
                       IconRenderPool* pool = nullptr, int bandRows = 0);
    /// The band height `Render` picks for a picture this wide.
    static int BandRows(int width);
};

}  // namespace Engine
