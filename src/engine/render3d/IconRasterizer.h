#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render3d/IconInstance.h"
#include "engine/render3d/RgbaTexture.h"
#include "engine/render3d/Scene3D.h"

namespace Engine {

/// Draws an icon instance into an RGBA texture: z-buffered triangles, Gouraud shading (ambient
/// plus two directional lights and a soft highlight), backface culling, and 4 samples per pixel
/// in a rotated grid that are averaged into the texture (anti-aliased silhouettes). Shading is
/// done once per pixel and triangle; coverage and depth per sample, 4 samples in one SSE register.
///
/// An object keeps its sample buffers between calls to spare allocation and clearing, so one is
/// used by one thread at a time. Output depends only on the instance and the target size, never
/// on the thread or on what the object drew before.
class IconRasterizer {
public:
    /// With `wideKernels`, 16-bit depth pictures are filled by the AVX2 kernel where the CPU has
    /// it; both kernels draw the same bytes.
    explicit IconRasterizer(bool wideKernels = true);
    static bool CpuHasAvx2();

    /// Draws and returns the number of triangles that reached the rasteriser.
    size_t Render(const IconInstance& instance, RgbaTexture& target, int width, int height);
    /// The largest picture, in pixels, its buffers hold without growing.
    size_t PixelCapacity() const { return _samples.size() / 4; }

    struct ClipVertex {
        float x, y, z, w;  // clip space
        float sx, sy, sz;  // screen, valid unless `code` says the vertex needs clipping
        float r, g, b;     // lit colour, 0..255
        int code;          // outside-plane bits; kNeedsClip when near or beyond the guard band
    };
    /// A scene's vertices lit and projected once for one picture size, and its front-facing
    /// triangles with the rows they may touch. Read-only while bands of it are drawn, so several
    /// threads can draw bands of one prepared scene at once.
    struct PreparedScene {
        struct Triangle {
            uint32_t a, b, c;
            int rowMin, rowMax;  // whole picture when the triangle needs clipping
            bool clip;
        };
        int width = 0;
        int height = 0;
        int depthBits = 16;
        std::vector<ClipVertex> vertices;
        std::vector<Triangle> triangles;
    };
    /// Lights and projects `scene` for a `width` × `height` picture (each at least 1).
    void PrepareScene(const Scene3D& scene, int width, int height, int depthBits,
                      PreparedScene& out);
    /// Draws rows [rowBegin, rowEnd) of a prepared scene into `target`, which must already be
    /// the scene's size. Rows drawn in bands are the same bytes as the picture drawn whole.
    size_t RenderRows(const PreparedScene& scene, RgbaTexture& target, int rowBegin, int rowEnd);

private:
    struct Lighting;
    /// Lights and projects vertices [first, first + count) of `mesh` into `out`; answers
    /// whether the transform mirrors, or that it is flat (nothing written).
    int ShadeVertices(const Mesh& mesh, size_t first, size_t count, const Matrix4x4& viewProj,
                      const Matrix4x4& world, const SceneMaterial& material,
                      const Lighting& lighting, ClipVertex* out) const;
    void Project(ClipVertex& v) const;
    void DrawClipped(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);
    void DrawTriangle(const ClipVertex* v[3]);
    void Resolve(RgbaTexture& target);
    void Prepare(int width, int height, int depthBits, int rowBegin, int rowEnd);

    bool _avx2;
    int _width = 0;
    int _height = 0;
    // The rows this picture draws (a band of a scene, or all of an icon); buffers hold only them.
    int _rowBegin = 0;
    int _rowEnd = 0;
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
    std::vector<uint8_t> _mirrored;  // per vertex of the scene mesh being prepared
    PreparedScene _banded;           // a tall icon, drawn band by band
};

}  // namespace Engine
