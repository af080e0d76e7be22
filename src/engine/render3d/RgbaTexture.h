#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

/// A CPU render target for model icons: rows top to bottom, 4 bytes per pixel in the order R, G,
/// B, A, colour premultiplied by alpha (uncovered pixels are 0, 0, 0, 0), so icons composite over
/// any UI colour without dark fringes. `depthBits` is the precision of the depth buffer the
/// rasteriser uses while drawing into it (16, 24 or 32).
struct RgbaTexture {
    int width = 0;
    int height = 0;
    int depthBits = 16;
    std::vector<uint8_t> pixels;
    /// Fingerprint of the scene last drawn here; lets a renderer skip a frame whose pose, camera
    /// and lights did not change. 0 = nothing drawn yet.
    uint64_t contentHash = 0;

    void Resize(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<size_t>(w) * h * 4, 0);
        contentHash = 0;
    }
    const uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
    uint8_t Alpha(int x, int y) const { return At(x, y)[3]; }
};

}  // namespace Engine
