#include "engine/render3d/SceneRenderer.h"

#include <algorithm>
#include <functional>

#include "engine/render3d/IconRasterizer.h"
#include "engine/render3d/IconRenderPool.h"

namespace Engine {

namespace {

// Bands have their own rasteriser per thread, apart from the icons' one, so a full-width band
// and a small icon do not keep resizing each other's buffers.
IconRasterizer& BandRasterizer() {
    thread_local IconRasterizer rasterizer;
    return rasterizer;
}

// Colour and 16-bit depth of 4 samples per pixel: 24 bytes a pixel.
constexpr int kBytesPerPixel = 24;
// About half of a core's 1 MB second-level cache for one band's samples.
constexpr int kBandBytes = 512 * 1024;

}  // namespace

int SceneRenderer::BandRows(int width) {
    return std::clamp(kBandBytes / (std::max(width, 1) * kBytesPerPixel), 8, 256);
}

void SceneRenderer::Render(const Scene3D& scene, RgbaTexture& target, int width, int height,
                           IconRenderPool* pool, int bandRows) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (target.width != width || target.height != height ||
        target.pixels.size() != static_cast<size_t>(width) * height * 4) {
        target.Resize(width, height);
    }
    // Prepared on the calling thread and then only read while the bands are drawn.
    // (Named through a reference: inside the band lambda the thread_local itself would be each
    // worker's own, empty one.)
    thread_local IconRasterizer::PreparedScene mine;
    IconRasterizer::PreparedScene& prepared = mine;
    BandRasterizer().PrepareScene(scene, width, height, target.depthBits, prepared);
    const int rows = bandRows > 0 ? bandRows : BandRows(width);
    const size_t bands = static_cast<size_t>((height + rows - 1) / rows);
    const std::function<void(size_t)> band = [&](size_t i) {
        const int begin = static_cast<int>(i) * rows;
        BandRasterizer().RenderRows(prepared, target, begin, std::min(begin + rows, height));
    };
    if (pool && pool->Workers() > 0 && bands > 1) {
        pool->Run(bands, band);
    } else {
        for (size_t i = 0; i < bands; ++i) {
            band(i);
        }
    }
}

}  // namespace Engine
