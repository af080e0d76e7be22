#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render3d/IconInstance.h"
#include "engine/render3d/RgbaTexture.h"

namespace Engine {

/// Draws an icon instance into an RGBA texture: z-buffered triangles, Gouraud shading (ambient
/// plus two directional lights and a soft highlight), backface culling, and 4 samples per pixel
/// in a rotated grid that are averaged into the texture (anti-aliased silhouettes). Shading is
/// done once per pixel and triangle; coverage and depth per sample, 4 samples in one SSE register.
///
/// An object keeps its sample buffers between calls to spare allocation and clearing, so use one
/// per thread. Output depends only on the instance and the target size, never on the thread.
class IconRasterizer {
public:
    /// With `wideKernels`, 16-bit depth pictures are filled by the AVX2 kernel where the CPU has
    /// it; both kernels draw the same bytes.
    explicit IconRasterizer(bool wideKernels = true);
    static bool CpuHasAvx2();

    /// Draws and returns the number of triangles that reached the rasteriser.
    size_t Render(const IconInstance& instance, RgbaTexture& target, int width, int height);

private:
    struct ClipVertex {
        float x, y, z, w;  // clip space
        float sx, sy, sz;  // screen, valid unless `code` says the vertex needs clipping
        float r, g, b;     // lit colour, 0..255
        int code;          // outside-plane bits; kNeedsClip when near or beyond the guard band
    };
    void Project(ClipVertex& v) const;
    void DrawClipped(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);
    void DrawTriangle(const ClipVertex* v[3]);
    void Resolve(RgbaTexture& target);
    void Prepare(int width, int height, int depthBits);

    bool _avx2;
    int _width = 0;
    int _height = 0;
    int _depthBits = 16;
    float _depthScale = 0;           // 0: full float depth
    std::vector<uint32_t> _samples;  // 4 RGBA8 samples per pixel, premultiplied
    // 4 depths per pixel: 16-bit depth is kept in 16 bits (a quarter less memory to stream
    // through per picture), other precisions as floats.
    std::vector<int16_t> _depth16;
    std::vector<float> _depth;
    // Rows touched by the current picture, and the pixel span touched in each.
    int _dirtyMinY = 0, _dirtyMaxY = -1;
    std::vector<int> _rowMin, _rowMax;
    size_t _drawn = 0;
    std::vector<ClipVertex> _vertices;
    std::vector<Matrix4x4> _world;
};

}  // namespace Engine
