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
    /// Draws and returns the number of triangles that reached the rasteriser.
    size_t Render(const IconInstance& instance, RgbaTexture& target, int width, int height);

private:
    struct ClipVertex {
        float x, y, z, w;  // clip space
        float sx, sy, sz;  // screen, valid unless `code` says the vertex needs clipping
        float r, g, b;     // lit colour, 0..255, valid once `lit`
        int code;          // outside-plane bits; kNeedsClip when near or beyond the guard band
        bool lit;
    };
    void Project(ClipVertex& v) const;
    void DrawClipped(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);
    void DrawTriangle(const ClipVertex* v[3]);
    template <bool Quantise>
    void FillRows(int x0, int x1, int y0, int y1, const float* ea, const float* eb, const float* ec,
                  __m128* rowE, const __m128* stepE, __m128 rowZ, __m128 stepZ, float zdy,
                  __m128 rowC, __m128 stepC, __m128 rowStepC);
    void Resolve(RgbaTexture& target);
    void Prepare(int width, int height, int depthBits);

    int _width = 0;
    int _height = 0;
    float _depthScale = 0;           // 0: full float depth
    std::vector<uint32_t> _samples;  // 4 RGBA8 samples per pixel, premultiplied
    std::vector<float> _depth;       // 4 depths per pixel
    // Rows touched by the current picture, and the pixel span touched in each.
    int _dirtyMinY = 0, _dirtyMaxY = -1;
    std::vector<int> _rowMin, _rowMax;
    size_t _drawn = 0;
    std::vector<ClipVertex> _vertices;
    std::vector<Matrix4x4> _world;
};

}  // namespace Engine
