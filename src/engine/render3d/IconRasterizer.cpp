#include "engine/render3d/IconRasterizer.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace Engine {

namespace {

// Rotated-grid sample positions inside a pixel, in pixel units from its top-left corner.
constexpr float kSampleX[4] = {0.375f, 0.875f, 0.125f, 0.625f};
constexpr float kSampleY[4] = {0.125f, 0.375f, 0.625f, 0.875f};
// Vertices snap to 1/16 pixel: with samples on a 1/8 grid every edge value of a small triangle
// is exact in float, which makes the top-left fill rule exact and shared edges watertight.
constexpr float kSnap = 16.0f;
// Edge values lie on a 1/256 grid; this strict-edge bias sits below it.
constexpr float kStrictBias = 1.0f / 1024.0f;
// Triangles reaching further than this many screen widths off-centre are clipped, which keeps
// edge values small enough for exact float arithmetic.
constexpr float kGuardBand = 3.0f;

constexpr int kNeedsClip = 64;
// 16-bit depth is stored biased into int16 so that SSE2's signed compares and saturating packs
// apply; the far value lies above every quantised depth.
constexpr int16_t kFarShort = INT16_MAX;
constexpr float kShortBias = 32768.0f;
// Quantised 16-bit depths stop one step short of the far value, so even a sample on the far
// plane is drawn, as it is at the other precisions.
constexpr float kShortMax = 32766.0f;

// std::floor is a library call without SSE4.1; this is its inline equivalent for screen ranges.
inline int FloorToInt(float v) {
    int i = static_cast<int>(v);
    return i - (v < static_cast<float>(i));
}

// Rounds to the nearest whole number (the default rounding mode), inline.
inline float RoundNearest(float v) {
    return static_cast<float>(_mm_cvtss_si32(_mm_set_ss(v)));
}

enum class DepthMode { Float, Quantised, Short };

struct SampleBuffers {
    uint32_t* colour;
    float* depth;
    int16_t* depth16;
    int stride;  // pixels a buffer row holds: the picture's width and one more
    int row0;    // the picture row the buffers start at
    float depthScale;
};

// Boxes narrower than this are filled whole, every row from the box's first column: a fixed
// walk costs less than finding each row's span and mispredicting where it ends.
constexpr int kWholeRowsBelow = 16;

// A triangle ready for filling: edge, depth and colour values at the samples of the box's first
// pixel, their steps one pixel right and one row down, and the span bounds of every row.
struct TriangleRows {
    // Rows y0..y1 are the triangle's box; rows from yFirst on are filled (a band may start lower).
    int x0, y0, yFirst, y1, last;
    __m128 rowE[3], stepE[3], downE[3];
    __m128 rowZ, stepZ, downZ;
    __m128 rowC, stepC, downC;

    // Row bounds in four lanes: two lower bounds, then two upper ones (a triangle has at most two
    // of each); lanes an edge does not fill hold bounds that never bind.
    __m128 boundStart, boundStep;

    // Each edge bounds a row on one side: the last (or first) pixel any of whose samples could
    // be inside. The bound moves linearly from row to row. A small margin keeps it conservative
    // under rounding; the per-sample test stays the only judge, so the pixel loop needs no
    // branch on coverage (which mispredicts constantly on small triangles).
    void SetBounds(const float* ea, const float* eb, const float* ec) {
        constexpr float kMargin = 1.0f / 64.0f;
        alignas(16) float start[4] = {-1.0f, -1.0f, 1e9f, 1e9f};
        alignas(16) float step[4] = {0, 0, 0, 0};
        int lows = 0, highs = 2;
        for (int k = 0; k < 3; ++k) {
            float m0 = ec[k] + eb[k] * (eb[k] > 0 ? 0.875f : 0.125f) +
                       ea[k] * (ea[k] > 0 ? 0.875f : 0.125f);
            if (ea[k] > 0 && lows < 2) {
                float inv = 1.0f / ea[k];
                start[lows] = -m0 * inv - kMargin;
                step[lows++] = -eb[k] * inv;
            } else if (ea[k] < 0 && highs < 4) {
                float inv = 1.0f / ea[k];
                start[highs] = -m0 * inv + kMargin;
                step[highs++] = -eb[k] * inv;
            } else if (ea[k] == 0 && highs < 4) {
                // A horizontal edge admits a row whole or not at all. Scaled up, its value becomes
                // an upper bound past the row's end where a sample may be inside (value >= 0),
                // and one of -1 where the value is below -1/2; in between no sample is inside,
                // so whatever bound results is still conservative.
                constexpr float kScale = 1048576.0f;
                start[highs] = (m0 + 0.5f) * kScale;
                step[highs++] = eb[k] * kScale;
            }
        }
        boundStart = _mm_load_ps(start);
        boundStep = _mm_load_ps(step);
    }

    // The pixels of row j (from the box's first row) that may hold covered samples, as offsets
    // from the box's first column; lo > hi when none.
    void Span(int j, int& lo, int& hi) const {
        if (last < kWholeRowsBelow) {
            lo = 0;
            hi = last;
            return;
        }
        float fj = static_cast<float>(j);
        // Clamped before conversion: a nearly horizontal edge puts its bound far away.
        __m128 v = _mm_add_ps(boundStart, _mm_mul_ps(boundStep, _mm_set1_ps(fj)));
        v = _mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-1.0f)),
                       _mm_set1_ps(static_cast<float>(last + 1)));
        // The floor of the largest lower bound is the largest floor, and so for the upper ones.
        __m128 swapped = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1));
        __m128 low = _mm_max_ss(v, swapped);
        __m128 high = _mm_min_ps(v, swapped);
        lo = std::max(0, FloorToInt(_mm_cvtss_f32(low)));
        hi = std::min(last, FloorToInt(_mm_cvtss_f32(_mm_movehl_ps(high, high))));
    }
};

// Spans are walked two pixels at a time; a span of odd length also visits the pixel after it,
// which lies outside the triangle (its samples all fail) or past the picture's right edge, in
// the extra pixel every buffer row has. The two pixels of a step get their values exactly as the
// AVX2 kernel's two halves do, so both kernels draw the same bytes.
template <DepthMode Mode>
void FillRows(const TriangleRows& t, const SampleBuffers& b) {
    const __m128 depthScale = _mm_set1_ps(b.depthScale);
    const __m128 shortMax = _mm_set1_ps(kShortMax);
    const __m128 zero = _mm_setzero_ps();
    __m128 row0 = t.rowE[0], row1 = t.rowE[1], row2 = t.rowE[2], rowZ = t.rowZ, rowC = t.rowC;
    const __m128 step0 = t.stepE[0], step1 = t.stepE[1], step2 = t.stepE[2];
    const __m128 two0 = _mm_add_ps(step0, step0), two1 = _mm_add_ps(step1, step1),
                 two2 = _mm_add_ps(step2, step2), twoZ = _mm_add_ps(t.stepZ, t.stepZ),
                 twoC = _mm_add_ps(t.stepC, t.stepC);
    // Rows above the band are stepped over as the loop below would, so a band's values are
    // exactly those of the whole picture.
    for (int y = t.y0; y < t.yFirst; ++y) {
        row0 = _mm_add_ps(row0, t.downE[0]);
        row1 = _mm_add_ps(row1, t.downE[1]);
        row2 = _mm_add_ps(row2, t.downE[2]);
        rowZ = _mm_add_ps(rowZ, t.downZ);
        rowC = _mm_add_ps(rowC, t.downC);
    }
    for (int y = t.yFirst; y <= t.y1; ++y) {
        int lo, hi;
        t.Span(y - t.y0, lo, hi);
        if (lo <= hi) {
            __m128 fl = _mm_set1_ps(static_cast<float>(lo));
            __m128 e0 = _mm_add_ps(row0, _mm_mul_ps(step0, fl));
            __m128 e1 = _mm_add_ps(row1, _mm_mul_ps(step1, fl));
            __m128 e2 = _mm_add_ps(row2, _mm_mul_ps(step2, fl));
            __m128 z = _mm_add_ps(rowZ, _mm_mul_ps(t.stepZ, fl));
            __m128 c = _mm_add_ps(rowC, _mm_mul_ps(t.stepC, fl));
            // Pixel a of each step, and pixel b after it.
            __m128 e0a = _mm_add_ps(e0, zero), e0b = _mm_add_ps(e0, step0);
            __m128 e1a = _mm_add_ps(e1, zero), e1b = _mm_add_ps(e1, step1);
            __m128 e2a = _mm_add_ps(e2, zero), e2b = _mm_add_ps(e2, step2);
            __m128 za = _mm_add_ps(z, zero), zb = _mm_add_ps(z, t.stepZ);
            __m128 ca = _mm_add_ps(c, zero), cb = _mm_add_ps(c, t.stepC);
            size_t first = (static_cast<size_t>(y - b.row0) * b.stride + t.x0 + lo) * 4;
            uint32_t* colour = b.colour + first;
            float* depth = b.depth + first;
            int16_t* depth16 = b.depth16 + first;
            for (int x = lo; x <= hi; x += 2, colour += 8, depth += 8, depth16 += 8) {
                // A sample is outside when any edge value has its sign bit set.
                __m128i outA =
                    _mm_srai_epi32(_mm_castps_si128(_mm_or_ps(_mm_or_ps(e0a, e1a), e2a)), 31);
                __m128i outB =
                    _mm_srai_epi32(_mm_castps_si128(_mm_or_ps(_mm_or_ps(e0b, e1b), e2b)), 31);
                __m128i passA, passB;
                if constexpr (Mode == DepthMode::Short) {
                    __m128i qa = _mm_cvttps_epi32(_mm_min_ps(za, shortMax));
                    __m128i qb = _mm_cvttps_epi32(_mm_min_ps(zb, shortMax));
                    __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth16));
                    __m128i oldA = _mm_srai_epi32(_mm_unpacklo_epi16(old, old), 16);
                    __m128i oldB = _mm_srai_epi32(_mm_unpackhi_epi16(old, old), 16);
                    passA = _mm_andnot_si128(outA, _mm_cmpgt_epi32(oldA, qa));
                    passB = _mm_andnot_si128(outB, _mm_cmpgt_epi32(oldB, qb));
                    __m128i keptA =
                        _mm_or_si128(_mm_and_si128(passA, qa), _mm_andnot_si128(passA, oldA));
                    __m128i keptB =
                        _mm_or_si128(_mm_and_si128(passB, qb), _mm_andnot_si128(passB, oldB));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(depth16),
                                     _mm_packs_epi32(keptA, keptB));
                } else {
                    __m128 qa = za, qb = zb;
                    if constexpr (Mode == DepthMode::Quantised) {
                        qa = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(za, depthScale)));
                        qb = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_mul_ps(zb, depthScale)));
                    }
                    __m128 oldA = _mm_loadu_ps(depth), oldB = _mm_loadu_ps(depth + 4);
                    __m128 pa = _mm_andnot_ps(_mm_castsi128_ps(outA), _mm_cmplt_ps(qa, oldA));
                    __m128 pb = _mm_andnot_ps(_mm_castsi128_ps(outB), _mm_cmplt_ps(qb, oldB));
                    _mm_storeu_ps(depth, _mm_or_ps(_mm_and_ps(pa, qa), _mm_andnot_ps(pa, oldA)));
                    _mm_storeu_ps(depth + 4,
                                  _mm_or_ps(_mm_and_ps(pb, qb), _mm_andnot_ps(pb, oldB)));
                    passA = _mm_castps_si128(pa);
                    passB = _mm_castps_si128(pb);
                }
                // Both pixels' colours in one pack, then each spread over its four samples.
                __m128i rgb = _mm_packs_epi32(_mm_cvtps_epi32(ca), _mm_cvtps_epi32(cb));
                rgb = _mm_packus_epi16(rgb, rgb);
                __m128i rgbA = _mm_shuffle_epi32(rgb, 0x00);
                __m128i rgbB = _mm_shuffle_epi32(rgb, 0x55);
                __m128i* dst = reinterpret_cast<__m128i*>(colour);
                __m128i prevA = _mm_loadu_si128(dst), prevB = _mm_loadu_si128(dst + 1);
                _mm_storeu_si128(
                    dst, _mm_or_si128(_mm_and_si128(passA, rgbA), _mm_andnot_si128(passA, prevA)));
                _mm_storeu_si128(dst + 1, _mm_or_si128(_mm_and_si128(passB, rgbB),
                                                       _mm_andnot_si128(passB, prevB)));
                e0a = _mm_add_ps(e0a, two0), e0b = _mm_add_ps(e0b, two0);
                e1a = _mm_add_ps(e1a, two1), e1b = _mm_add_ps(e1b, two1);
                e2a = _mm_add_ps(e2a, two2), e2b = _mm_add_ps(e2b, two2);
                za = _mm_add_ps(za, twoZ), zb = _mm_add_ps(zb, twoZ);
                ca = _mm_add_ps(ca, twoC), cb = _mm_add_ps(cb, twoC);
            }
        }
        row0 = _mm_add_ps(row0, t.downE[0]);
        row1 = _mm_add_ps(row1, t.downE[1]);
        row2 = _mm_add_ps(row2, t.downE[2]);
        rowZ = _mm_add_ps(rowZ, t.downZ);
        rowC = _mm_add_ps(rowC, t.downC);
    }
}

__attribute__((target("avx2"))) inline __m256 Pair(__m128 v) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(v), v, 1);
}

// The 16-bit depth kernel with both pixels of a step in one AVX2 register.
__attribute__((target("avx2"))) void FillShortAvx2(const TriangleRows& t, const SampleBuffers& b) {
    const __m256 shortMax = _mm256_set1_ps(kShortMax);
    __m128 row0 = t.rowE[0], row1 = t.rowE[1], row2 = t.rowE[2], rowZ = t.rowZ, rowC = t.rowC;
    // Offsets of pixels a and b: zero, then one step.
    const __m256 off0 = _mm256_insertf128_ps(_mm256_setzero_ps(), t.stepE[0], 1);
    const __m256 off1 = _mm256_insertf128_ps(_mm256_setzero_ps(), t.stepE[1], 1);
    const __m256 off2 = _mm256_insertf128_ps(_mm256_setzero_ps(), t.stepE[2], 1);
    const __m256 offZ = _mm256_insertf128_ps(_mm256_setzero_ps(), t.stepZ, 1);
    const __m256 offC = _mm256_insertf128_ps(_mm256_setzero_ps(), t.stepC, 1);
    const __m256 two0 = Pair(_mm_add_ps(t.stepE[0], t.stepE[0]));
    const __m256 two1 = Pair(_mm_add_ps(t.stepE[1], t.stepE[1]));
    const __m256 two2 = Pair(_mm_add_ps(t.stepE[2], t.stepE[2]));
    const __m256 twoZ = Pair(_mm_add_ps(t.stepZ, t.stepZ));
    const __m256 twoC = Pair(_mm_add_ps(t.stepC, t.stepC));
    // Rows above the band are stepped over as the loop below would, so a band's values are
    // exactly those of the whole picture.
    for (int y = t.y0; y < t.yFirst; ++y) {
        row0 = _mm_add_ps(row0, t.downE[0]);
        row1 = _mm_add_ps(row1, t.downE[1]);
        row2 = _mm_add_ps(row2, t.downE[2]);
        rowZ = _mm_add_ps(rowZ, t.downZ);
        rowC = _mm_add_ps(rowC, t.downC);
    }
    for (int y = t.yFirst; y <= t.y1; ++y) {
        int lo, hi;
        t.Span(y - t.y0, lo, hi);
        if (lo <= hi) {
            __m128 fl = _mm_set1_ps(static_cast<float>(lo));
            __m256 e0 = _mm256_add_ps(Pair(_mm_add_ps(row0, _mm_mul_ps(t.stepE[0], fl))), off0);
            __m256 e1 = _mm256_add_ps(Pair(_mm_add_ps(row1, _mm_mul_ps(t.stepE[1], fl))), off1);
            __m256 e2 = _mm256_add_ps(Pair(_mm_add_ps(row2, _mm_mul_ps(t.stepE[2], fl))), off2);
            __m256 z = _mm256_add_ps(Pair(_mm_add_ps(rowZ, _mm_mul_ps(t.stepZ, fl))), offZ);
            __m256 c = _mm256_add_ps(Pair(_mm_add_ps(rowC, _mm_mul_ps(t.stepC, fl))), offC);
            size_t first = (static_cast<size_t>(y - b.row0) * b.stride + t.x0 + lo) * 4;
            uint32_t* colour = b.colour + first;
            int16_t* depth16 = b.depth16 + first;
            for (int x = lo; x <= hi; x += 2, colour += 8, depth16 += 8) {
                __m256i out = _mm256_srai_epi32(
                    _mm256_castps_si256(_mm256_or_ps(_mm256_or_ps(e0, e1), e2)), 31);
                __m256i q = _mm256_cvttps_epi32(_mm256_min_ps(z, shortMax));
                __m256i old = _mm256_cvtepi16_epi32(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth16)));
                __m256i pass = _mm256_andnot_si256(out, _mm256_cmpgt_epi32(old, q));
                __m256i kept = _mm256_blendv_epi8(old, q, pass);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(depth16),
                                 _mm_packs_epi32(_mm256_castsi256_si128(kept),
                                                 _mm256_extracti128_si256(kept, 1)));
                // Within each half, the pixel's colour lands in all four samples.
                __m256i rgb = _mm256_cvtps_epi32(c);
                rgb = _mm256_packs_epi32(rgb, rgb);
                rgb = _mm256_packus_epi16(rgb, rgb);
                __m256i* dst = reinterpret_cast<__m256i*>(colour);
                _mm256_storeu_si256(dst, _mm256_blendv_epi8(_mm256_loadu_si256(dst), rgb, pass));
                e0 = _mm256_add_ps(e0, two0);
                e1 = _mm256_add_ps(e1, two1);
                e2 = _mm256_add_ps(e2, two2);
                z = _mm256_add_ps(z, twoZ);
                c = _mm256_add_ps(c, twoC);
            }
        }
        row0 = _mm_add_ps(row0, t.downE[0]);
        row1 = _mm_add_ps(row1, t.downE[1]);
        row2 = _mm_add_ps(row2, t.downE[2]);
        rowZ = _mm_add_ps(rowZ, t.downZ);
        rowC = _mm_add_ps(rowC, t.downC);
    }
}

// Averages the four samples of each pixel of a span into the texture, and leaves the samples
// clear for the next picture.
template <typename Depth>
void ResolveSpan(uint32_t* samples, Depth* depth, int count, uint8_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi16(2);
    const __m128i farShort = _mm_set1_epi16(kFarShort);
    const __m128 far = _mm_set1_ps(FLT_MAX);
    for (int x = 0; x < count; ++x, samples += 4, depth += 4, out += 4) {
        __m128i* src = reinterpret_cast<__m128i*>(samples);
        __m128i v = _mm_loadu_si128(src);
        __m128i lo = _mm_unpacklo_epi8(v, zero);
        __m128i hi = _mm_unpackhi_epi8(v, zero);
        __m128i sum = _mm_add_epi16(lo, hi);
        sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
        sum = _mm_srli_epi16(_mm_add_epi16(sum, round), 2);
        int packed = _mm_cvtsi128_si32(_mm_packus_epi16(sum, sum));
        std::memcpy(out, &packed, 4);
        _mm_storeu_si128(src, zero);
        if constexpr (std::is_same_v<Depth, int16_t>) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(depth), farShort);
        } else {
            _mm_storeu_ps(depth, far);
        }
    }
}

// The same for 16-bit depth, two pixels a step.
__attribute__((target("avx2"))) void ResolveShortAvx2(uint32_t* samples, int16_t* depth, int count,
                                                      uint8_t* out) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i round = _mm256_set1_epi16(2);
    const __m256i far = _mm256_set1_epi16(kFarShort);
    int x = 0;
    for (; x + 1 < count; x += 2, samples += 8, depth += 8, out += 8) {
        __m256i* src = reinterpret_cast<__m256i*>(samples);
        __m256i v = _mm256_loadu_si256(src);
        // Per 128-bit half, as the SSE2 path does for one pixel.
        __m256i sum =
            _mm256_add_epi16(_mm256_unpacklo_epi8(v, zero), _mm256_unpackhi_epi8(v, zero));
        sum = _mm256_add_epi16(sum, _mm256_srli_si256(sum, 8));
        sum = _mm256_srli_epi16(_mm256_add_epi16(sum, round), 2);
        __m256i packed = _mm256_packus_epi16(sum, sum);
        int a = _mm256_cvtsi256_si32(packed);
        int b = _mm_cvtsi128_si32(_mm256_extracti128_si256(packed, 1));
        std::memcpy(out, &a, 4);
        std::memcpy(out + 4, &b, 4);
        _mm256_storeu_si256(src, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(depth), _mm256_castsi256_si128(far));
    }
    ResolveSpan(samples, depth, count - x, out);
}

// Icons taller than this many pixels are drawn in bands.
constexpr int kTallestWhole = 160;

// Full detail from this radius on screen (pixels), the middle level from the second.
constexpr float kFullDetailPixels = 26.0f;
constexpr float kMiddleDetailPixels = 9.0f;

int PickLevel(const ModelPart& part, const Matrix4x4& world, const Camera3D& cam,
              float pixelsPerUnit) {
    Vector3 centre{world.m[3][0], world.m[3][1], world.m[3][2]};
    float scale = std::max({Vector3{world.m[0][0], world.m[0][1], world.m[0][2]}.Length(),
                            Vector3{world.m[1][0], world.m[1][1], world.m[1][2]}.Length(),
                            Vector3{world.m[2][0], world.m[2][1], world.m[2][2]}.Length()});
    float distance = std::max((centre - cam.position).Length(), cam.zNear);
    float pixels = part.radius * scale * pixelsPerUnit / distance;
    return pixels >= kFullDetailPixels ? 0 : (pixels >= kMiddleDetailPixels ? 1 : 2);
}

}  // namespace

IconRasterizer::IconRasterizer(bool wideKernels) : _avx2(wideKernels && CpuHasAvx2()) {}

bool IconRasterizer::CpuHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

void IconRasterizer::Prepare(int width, int height, int depthBits, int rowBegin, int rowEnd) {
    // Every sample is back to clear after each picture, whatever its size, so a new size only
    // needs more room, never a clear: icons of different sizes can share one rasteriser.
    _width = width;
    _height = height;
    _rowBegin = rowBegin;
    _rowEnd = rowEnd;
    _depthBits = depthBits;
    const int rows = rowEnd - rowBegin;
    // Each buffer row holds one pixel more than the picture's: the fill kernels may visit the
    // pixel after a span, and at the right edge that one is still inside a triangle that runs
    // off the picture. Its samples are never resolved, so they cannot spill into the next row.
    size_t samples = static_cast<size_t>(width + 1) * rows * 4;
    if (_samples.size() < samples) {
        _samples.resize(samples, 0);
    }
    if (depthBits == 16) {
        if (_depth16.size() < samples) {
            _depth16.resize(samples, kFarShort);
        }
    } else if (_depth.size() < samples) {
        _depth.resize(samples, FLT_MAX);
    }
    if (_rowMin.size() < static_cast<size_t>(rows)) {
        _rowMin.resize(rows, INT_MAX);
        _rowMax.resize(rows, -1);
    }
    _depthScale = depthBits >= 32 ? 0.0f : static_cast<float>((1u << depthBits) - 1u);
    _dirtyMinY = rowEnd;
    _dirtyMaxY = rowBegin - 1;
    _drawn = 0;
}

struct IconRasterizer::Lighting {
    Vector3 toLight1, toLight2, half;
    Color c1, c2, amb;
    float i1, i2;

    Lighting(const Camera3D& cam, const DirectionalLight& top, const DirectionalLight& bottom,
             Color ambient)
        : toLight1((-top.direction).Normalized()),
          toLight2((-bottom.direction).Normalized()),
          c1(top.color),
          c2(bottom.color),
          amb(ambient),
          i1(top.intensity),
          i2(bottom.intensity) {
        Vector3 viewDir = (cam.position - cam.target).Normalized();
        // One highlight direction for the whole picture: the camera is far compared with the
        // model, and a constant half vector is cheaper than one per vertex.
        half = (toLight1 + viewDir).Normalized();
    }
};

namespace {
// ShadeVertices' answers.
constexpr int kShadedPlain = 0;
constexpr int kShadedMirrored = 1;
constexpr int kShadedFlat = -1;  // a zero scale: nothing to draw, nothing written
}  // namespace

int IconRasterizer::ShadeVertices(const Mesh& mesh, size_t first, size_t count,
                                  const Matrix4x4& viewProj, const Matrix4x4& world,
                                  const SceneMaterial& material, const Lighting& lighting,
                                  ClipVertex* out) const {
    Matrix4x4 mvp = viewProj * world;
    Vector3 ax{world.m[0][0], world.m[0][1], world.m[0][2]};
    Vector3 ay{world.m[1][0], world.m[1][1], world.m[1][2]};
    Vector3 az{world.m[2][0], world.m[2][1], world.m[2][2]};
    // Cofactors of the 3x3 part transform normals correctly under squash and stretch.
    Vector3 nx = Vector3::Cross(ay, az);
    Vector3 ny = Vector3::Cross(az, ax);
    Vector3 nz = Vector3::Cross(ax, ay);
    float det = Vector3::Dot(ax, nx);
    if (std::fabs(det) < 1e-12f) {
        return kShadedFlat;
    }
    bool mirrored = det < 0;
    const Color albedo = material.color;
    const Color glow = material.emission;
    const Vector3 toLight1 = lighting.toLight1, toLight2 = lighting.toLight2, half = lighting.half;
    const Color c1 = lighting.c1, c2 = lighting.c2, amb = lighting.amb;
    const float i1 = lighting.i1, i2 = lighting.i2;

    // Vertices are transformed, given outcodes, projected and lit four at a time; every
    // vertex is lit, which is cheaper than lighting only the visible half one by one.
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 full = _mm_set1_ps(255.0f), tiny = _mm_set1_ps(1e-12f);
    const __m128 flip = _mm_set1_ps(mirrored ? -1.0f : 1.0f);
    auto splat = [](float v) { return _mm_set1_ps(v); };
    for (size_t done = 0; done < count; done += 4) {
        const size_t vi = first + done;
        const size_t n = std::min<size_t>(4, count - done);
        alignas(16) float px[4] = {}, py[4] = {}, pz[4] = {};
        alignas(16) float qx[4] = {}, qy[4] = {}, qz[4] = {};
        for (size_t k = 0; k < n; ++k) {
            px[k] = mesh.normals[vi + k].x;
            py[k] = mesh.normals[vi + k].y;
            pz[k] = mesh.normals[vi + k].z;
            qx[k] = mesh.positions[vi + k].x;
            qy[k] = mesh.positions[vi + k].y;
            qz[k] = mesh.positions[vi + k].z;
        }
        __m128 n0x = _mm_load_ps(px), n0y = _mm_load_ps(py), n0z = _mm_load_ps(pz);
        __m128 p0x = _mm_load_ps(qx), p0y = _mm_load_ps(qy), p0z = _mm_load_ps(qz);
        auto transform = [&](int c) {
            return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(splat(mvp.m[0][c]), p0x),
                                                    _mm_mul_ps(splat(mvp.m[1][c]), p0y)),
                                         _mm_mul_ps(splat(mvp.m[2][c]), p0z)),
                              splat(mvp.m[3][c]));
        };
        __m128 cx = transform(0), cy = transform(1), cz = transform(2), cw = transform(3);
        __m128 negW = _mm_sub_ps(zero, cw);
        auto bit = [](__m128 mask, int value) {
            return _mm_and_si128(_mm_castps_si128(mask), _mm_set1_epi32(value));
        };
        __m128i code = _mm_or_si128(
            _mm_or_si128(
                _mm_or_si128(bit(_mm_cmplt_ps(cx, negW), 1), bit(_mm_cmpgt_ps(cx, cw), 2)),
                _mm_or_si128(bit(_mm_cmplt_ps(cy, negW), 4), bit(_mm_cmpgt_ps(cy, cw), 8))),
            _mm_or_si128(bit(_mm_cmplt_ps(cz, negW), 16), bit(_mm_cmpgt_ps(cz, cw), 32)));
        __m128 guard = _mm_mul_ps(splat(kGuardBand), cw), negGuard = _mm_sub_ps(zero, guard);
        __m128 clip =
            _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(cz, negW), _mm_cmplt_ps(cx, negGuard)),
                      _mm_or_ps(_mm_or_ps(_mm_cmpgt_ps(cx, guard), _mm_cmplt_ps(cy, negGuard)),
                                _mm_cmpgt_ps(cy, guard)));
        code = _mm_or_si128(code, bit(clip, kNeedsClip));
        // As Project does; the values of vertices that need clipping are not used.
        __m128 inv = _mm_div_ps(one, cw);
        __m128 snapW = splat(static_cast<float>(_width)),
               snapH = splat(static_cast<float>(_height));
        __m128 snap = splat(kSnap), halfV = splat(0.5f);
        __m128 sx = _mm_div_ps(
            _mm_cvtepi32_ps(_mm_cvtps_epi32(_mm_mul_ps(
                _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(cx, inv), halfV), halfV), snapW),
                snap))),
            snap);
        __m128 sy = _mm_div_ps(
            _mm_cvtepi32_ps(_mm_cvtps_epi32(_mm_mul_ps(
                _mm_mul_ps(_mm_sub_ps(halfV, _mm_mul_ps(_mm_mul_ps(cy, inv), halfV)), snapH),
                snap))),
            snap);
        __m128 sz = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(cz, inv), halfV), halfV);
        auto row = [&](float cx, float cy, float cz) {
            return _mm_add_ps(_mm_add_ps(_mm_mul_ps(splat(cx), n0x), _mm_mul_ps(splat(cy), n0y)),
                              _mm_mul_ps(splat(cz), n0z));
        };
        __m128 wx = row(nx.x, ny.x, nz.x), wy = row(nx.y, ny.y, nz.y), wz = row(nx.z, ny.z, nz.z);
        __m128 len = _mm_sqrt_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(wx, wx), _mm_mul_ps(wy, wy)), _mm_mul_ps(wz, wz)));
        __m128 valid = _mm_cmpgt_ps(len, tiny);
        wx = _mm_mul_ps(_mm_and_ps(valid, _mm_div_ps(wx, len)), flip);
        wy = _mm_mul_ps(_mm_and_ps(valid, _mm_div_ps(wy, len)), flip);
        wz = _mm_mul_ps(_mm_and_ps(valid, _mm_div_ps(wz, len)), flip);
        auto dot = [&](Vector3 d) {
            return _mm_add_ps(_mm_add_ps(_mm_mul_ps(wx, splat(d.x)), _mm_mul_ps(wy, splat(d.y))),
                              _mm_mul_ps(wz, splat(d.z)));
        };
        __m128 d1 = _mm_mul_ps(_mm_max_ps(dot(toLight1), zero), splat(i1));
        __m128 d2 = _mm_mul_ps(_mm_max_ps(dot(toLight2), zero), splat(i2));
        __m128 sp = _mm_max_ps(dot(half), zero);
        sp = _mm_mul_ps(sp, sp);
        sp = _mm_mul_ps(sp, sp);
        sp = _mm_mul_ps(sp, sp);
        sp = _mm_mul_ps(sp, sp);
        sp = _mm_mul_ps(sp, splat(0.35f * i1));  // (n.h)^16
        // Emission is added after lighting; adding zero leaves every value as it was.
        auto channel = [&](float a, float am, float l1, float l2, float e) {
            __m128 v = _mm_add_ps(
                _mm_mul_ps(splat(a), _mm_add_ps(_mm_add_ps(splat(am), _mm_mul_ps(splat(l1), d1)),
                                                _mm_mul_ps(splat(l2), d2))),
                _mm_mul_ps(splat(l1), sp));
            v = _mm_add_ps(v, splat(e));
            return _mm_mul_ps(_mm_min_ps(_mm_max_ps(v, zero), one), full);
        };
        alignas(16) float r[4], g[4], bl[4];
        _mm_store_ps(r, channel(albedo.r, amb.r, c1.r, c2.r, glow.r));
        _mm_store_ps(g, channel(albedo.g, amb.g, c1.g, c2.g, glow.g));
        _mm_store_ps(bl, channel(albedo.b, amb.b, c1.b, c2.b, glow.b));
        alignas(16) float x[4], y[4], z[4], w[4], screenX[4], screenY[4], screenZ[4];
        alignas(16) int codes[4];
        _mm_store_ps(x, cx);
        _mm_store_ps(y, cy);
        _mm_store_ps(z, cz);
        _mm_store_ps(w, cw);
        _mm_store_ps(screenX, sx);
        _mm_store_ps(screenY, sy);
        _mm_store_ps(screenZ, sz);
        _mm_store_si128(reinterpret_cast<__m128i*>(codes), code);
        for (size_t k = 0; k < n; ++k) {
            out[done + k] = {x[k],       y[k], z[k], w[k],  screenX[k], screenY[k],
                             screenZ[k], r[k], g[k], bl[k], codes[k]};
        }
    }
    return mirrored ? kShadedMirrored : kShadedPlain;
}

size_t IconRasterizer::Render(const IconInstance& instance, RgbaTexture& target, int width,
                              int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (target.width != width || target.height != height ||
        target.pixels.size() != static_cast<size_t>(width) * height * 4) {
        target.Resize(width, height);
    }
    int bits = target.depthBits <= 16 ? 16 : (target.depthBits <= 24 ? 24 : 32);
    // Taller pictures are drawn in bands, so that no thread's buffers grow past a band's worth
    // (each keeps them at the largest size it ever drew). Bands are the same bytes as the whole.
    const int bands = (height + kTallestWhole - 1) / kTallestWhole;
    if (bands > 1) {
        // Projection reads the picture size; each band sizes the buffers.
        _width = width;
        _height = height;
        _banded.width = width;
        _banded.height = height;
        _banded.depthBits = bits;
        _banded.vertices.clear();
        _banded.triangles.clear();
    } else {
        Prepare(width, height, bits, 0, height);
    }

    const Camera3D& cam = instance.camera;
    Matrix4x4 view = Matrix4x4::LookAt(cam.position, cam.target, cam.up);
    Matrix4x4 proj =
        Matrix4x4::Perspective(cam.fovY, static_cast<float>(width) / height, cam.zNear, cam.zFar);
    Matrix4x4 viewProj = proj * view;
    const Lighting lighting(cam, instance.topLight, instance.bottomLight, instance.ambient);

    // Screen pixels per world unit at distance 1, for the level-of-detail choice.
    float pixelsPerUnit = 0.5f * height / std::tan(cam.fovY * kDeg2Rad * 0.5f);
    const Model& model = instance.GetModel();
    instance.WorldMatrices(_world);
    for (size_t pi = 0; pi < model.parts.size(); ++pi) {
        const ModelPart& part = model.parts[pi];
        if (part.mesh < 0) {
            continue;
        }
        const Matrix4x4& world = _world[pi];
        const Mesh& mesh = model.meshes[part.lods[PickLevel(part, world, cam, pixelsPerUnit)]];
        const size_t base = bands > 1 ? _banded.vertices.size() : 0;
        std::vector<ClipVertex>& store = bands > 1 ? _banded.vertices : _vertices;
        store.resize(base + mesh.positions.size());
        const ClipVertex* shadedVertices = store.data() + base;
        SceneMaterial material;
        material.color = part.color;
        int shaded = ShadeVertices(mesh, 0, mesh.positions.size(), viewProj, world, material,
                                   lighting, store.data() + base);
        if (shaded == kShadedFlat) {
            store.resize(base);
            continue;
        }
        const bool mirrored = shaded == kShadedMirrored;
        const auto& idx = mesh.indices;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            uint32_t ia = idx[t];
            uint32_t ib = idx[mirrored ? t + 2 : t + 1];
            uint32_t ic = idx[mirrored ? t + 1 : t + 2];
            const ClipVertex& a = shadedVertices[ia];
            const ClipVertex& b = shadedVertices[ib];
            const ClipVertex& c = shadedVertices[ic];
            if (a.code & b.code & c.code & 63) {
                continue;
            }
            const auto at = [base](uint32_t i) { return static_cast<uint32_t>(base) + i; };
            if (!((a.code | b.code | c.code) & kNeedsClip)) {
                float area = (b.sx - a.sx) * (c.sy - a.sy) - (c.sx - a.sx) * (b.sy - a.sy);
                if (area >= 0) {
                    continue;  // faces away (see DrawTriangle)
                }
                if (bands > 1) {
                    int rowMin = std::max(FloorToInt(std::min({a.sy, b.sy, c.sy})), 0);
                    int rowMax = std::min(FloorToInt(std::max({a.sy, b.sy, c.sy})), height - 1);
                    if (rowMin <= rowMax) {
                        _banded.triangles.push_back(
                            {at(ia), at(ib), at(ic), rowMin, rowMax, false});
                    }
                    continue;
                }
                const ClipVertex* v[3] = {&a, &b, &c};
                DrawTriangle(v);
            } else if (bands > 1) {
                _banded.triangles.push_back({at(ia), at(ib), at(ic), 0, height - 1, true});
            } else {
                DrawClipped(a, b, c);
            }
        }
    }
    if (bands > 1) {
        // Triangles across a band's edge count in each band they reach.
        const int rows = (height + bands - 1) / bands;
        size_t drawn = 0;
        for (int r = 0; r < height; r += rows) {
            drawn += RenderRows(_banded, target, r, std::min(height, r + rows));
        }
        return drawn;
    }
    Resolve(target);
    return _drawn;
}

void IconRasterizer::PrepareScene(const Scene3D& scene, int width, int height, int depthBits,
                                  PreparedScene& out) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    out.width = width;
    out.height = height;
    out.depthBits = depthBits <= 16 ? 16 : (depthBits <= 24 ? 24 : 32);
    out.vertices.clear();
    out.triangles.clear();
    // Projection reads the picture size.
    _width = width;
    _height = height;

    const Camera3D& cam = scene.camera;
    Matrix4x4 view = Matrix4x4::LookAt(cam.position, cam.target, cam.up);
    Matrix4x4 proj =
        Matrix4x4::Perspective(cam.fovY, static_cast<float>(width) / height, cam.zNear, cam.zFar);
    Matrix4x4 viewProj = proj * view;
    const Lighting lighting(cam, scene.topLight, scene.bottomLight, scene.ambient);

    for (const SceneMesh& item : scene.meshes) {
        if (!item.mesh || item.mesh->positions.empty()) {
            continue;
        }
        const Mesh& mesh = *item.mesh;
        const size_t base = out.vertices.size();
        const size_t count = mesh.positions.size();
        out.vertices.resize(base + count);
        _mirrored.assign(count, 0);
        // Vertices no segment (or only a flat one) covers are outside every plane, so their
        // triangles are dropped like any off-screen triangle.
        ClipVertex hidden{};
        hidden.code = 63;
        std::fill(out.vertices.begin() + static_cast<std::ptrdiff_t>(base), out.vertices.end(),
                  hidden);
        auto shade = [&](size_t first, size_t n, const Matrix4x4& world,
                         const SceneMaterial& material) {
            int shaded = ShadeVertices(mesh, first, n, viewProj, world, material, lighting,
                                       &out.vertices[base + first]);
            if (shaded == kShadedMirrored) {
                std::fill(_mirrored.begin() + static_cast<std::ptrdiff_t>(first),
                          _mirrored.begin() + static_cast<std::ptrdiff_t>(first + n), 1);
            }
        };
        if (item.segments.empty()) {
            shade(0, count, item.world, item.material);
        } else {
            for (const SceneSegment& seg : item.segments) {
                if (seg.firstVertex >= count || seg.bone >= item.bones.size() ||
                    seg.material >= item.materials.size()) {
                    continue;
                }
                const size_t n = std::min<size_t>(seg.vertexCount, count - seg.firstVertex);
                shade(seg.firstVertex, n, item.bones[seg.bone], item.materials[seg.material]);
            }
        }
        const auto& idx = mesh.indices;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            if (idx[t] >= count || idx[t + 1] >= count || idx[t + 2] >= count) {
                continue;
            }
            const bool mirrored = _mirrored[idx[t]] != 0;
            uint32_t ia = static_cast<uint32_t>(base) + idx[t];
            uint32_t ib = static_cast<uint32_t>(base) + idx[mirrored ? t + 2 : t + 1];
            uint32_t ic = static_cast<uint32_t>(base) + idx[mirrored ? t + 1 : t + 2];
            const ClipVertex& a = out.vertices[ia];
            const ClipVertex& b = out.vertices[ib];
            const ClipVertex& c = out.vertices[ic];
            if (a.code & b.code & c.code & 63) {
                continue;
            }
            if ((a.code | b.code | c.code) & kNeedsClip) {
                out.triangles.push_back({ia, ib, ic, 0, height - 1, true});
                continue;
            }
            float area = (b.sx - a.sx) * (c.sy - a.sy) - (c.sx - a.sx) * (b.sy - a.sy);
            if (area >= 0) {
                continue;  // faces away (see DrawTriangle)
            }
            int rowMin = std::max(FloorToInt(std::min({a.sy, b.sy, c.sy})), 0);
            int rowMax = std::min(FloorToInt(std::max({a.sy, b.sy, c.sy})), height - 1);
            if (rowMin <= rowMax) {
                out.triangles.push_back({ia, ib, ic, rowMin, rowMax, false});
            }
        }
    }
}

size_t IconRasterizer::RenderRows(const PreparedScene& scene, RgbaTexture& target, int rowBegin,
                                  int rowEnd) {
    rowBegin = std::max(rowBegin, 0);
    rowEnd = std::min(rowEnd, scene.height);
    if (rowBegin >= rowEnd || target.width != scene.width || target.height != scene.height ||
        target.pixels.size() != static_cast<size_t>(scene.width) * scene.height * 4) {
        return 0;
    }
    Prepare(scene.width, scene.height, scene.depthBits, rowBegin, rowEnd);
    for (const PreparedScene::Triangle& tri : scene.triangles) {
        if (tri.rowMax < rowBegin || tri.rowMin >= rowEnd) {
            continue;
        }
        const ClipVertex& a = scene.vertices[tri.a];
        const ClipVertex& b = scene.vertices[tri.b];
        const ClipVertex& c = scene.vertices[tri.c];
        if (tri.clip) {
            DrawClipped(a, b, c);
        } else {
            const ClipVertex* v[3] = {&a, &b, &c};
            DrawTriangle(v);
        }
    }
    Resolve(target);
    return _drawn;
}

void IconRasterizer::DrawClipped(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
    // Rare: cut the polygon by the near plane and the guard band, then fan it out.
    ClipVertex buffer[2][12];
    int count = 3;
    buffer[0][0] = a, buffer[0][1] = b, buffer[0][2] = c;
    int cur = 0;
    for (int plane = 0; plane < 5 && count >= 3; ++plane) {
        auto dist = [plane](const ClipVertex& v) {
            switch (plane) {
                case 0:
                    return v.z + v.w;
                case 1:
                    return kGuardBand * v.w - v.x;
                case 2:
                    return kGuardBand * v.w + v.x;
                case 3:
                    return kGuardBand * v.w - v.y;
                default:
                    return kGuardBand * v.w + v.y;
            }
        };
        int out = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertex& p = buffer[cur][i];
            const ClipVertex& q = buffer[cur][(i + 1) % count];
            float dp = dist(p);
            float dq = dist(q);
            if (dp >= 0) {
                buffer[1 - cur][out++] = p;
            }
            if ((dp >= 0) != (dq >= 0)) {
                float t = dp / (dp - dq);
                ClipVertex& r = buffer[1 - cur][out++];
                r.x = p.x + (q.x - p.x) * t;
                r.y = p.y + (q.y - p.y) * t;
                r.z = p.z + (q.z - p.z) * t;
                r.w = p.w + (q.w - p.w) * t;
                r.r = p.r + (q.r - p.r) * t;
                r.g = p.g + (q.g - p.g) * t;
                r.b = p.b + (q.b - p.b) * t;
            }
        }
        count = out;
        cur = 1 - cur;
    }
    for (int i = 0; i < count; ++i) {
        Project(buffer[cur][i]);
    }
    for (int i = 1; i + 1 < count; ++i) {
        const ClipVertex* v[3] = {&buffer[cur][0], &buffer[cur][i], &buffer[cur][i + 1]};
        DrawTriangle(v);
    }
}

void IconRasterizer::Project(ClipVertex& v) const {
    float inv = 1.0f / v.w;
    v.sx = RoundNearest((v.x * inv * 0.5f + 0.5f) * _width * kSnap) / kSnap;
    v.sy = RoundNearest((0.5f - v.y * inv * 0.5f) * _height * kSnap) / kSnap;
    v.sz = v.z * inv * 0.5f + 0.5f;
}

void IconRasterizer::DrawTriangle(const ClipVertex* v[3]) {
    struct Screen {
        float x, y, z, r, g, b;
    };
    Screen s[3];
    for (int i = 0; i < 3; ++i) {
        s[i] = {v[i]->sx, v[i]->sy, v[i]->sz, v[i]->r, v[i]->g, v[i]->b};
    }
    // Counter-clockwise in view is clockwise on the y-down screen: a negative area faces us.
    float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    if (area >= 0) {
        return;
    }
    std::swap(s[1], s[2]);
    area = -area;

    float minX = std::min({s[0].x, s[1].x, s[2].x});
    float maxX = std::max({s[0].x, s[1].x, s[2].x});
    float minY = std::min({s[0].y, s[1].y, s[2].y});
    float maxY = std::max({s[0].y, s[1].y, s[2].y});
    int x0 = std::max(FloorToInt(minX), 0);
    int x1 = std::min(FloorToInt(maxX), _width - 1);
    int y0 = std::max(FloorToInt(minY), 0);
    int y1 = std::min(FloorToInt(maxY), _height - 1);
    // The box stays the picture's (all values below start from its corner); only the rows
    // filled are cut to the band.
    int yFirst = std::max(y0, _rowBegin);
    int yLast = std::min(y1, _rowEnd - 1);
    if (x0 > x1 || yFirst > yLast) {
        return;
    }
    ++_drawn;
    _dirtyMinY = std::min(_dirtyMinY, yFirst);
    _dirtyMaxY = std::max(_dirtyMaxY, yLast);
    for (int y = yFirst; y <= yLast; ++y) {
        const int r = y - _rowBegin;
        _rowMin[r] = std::min(_rowMin[r], x0);
        _rowMax[r] = std::max(_rowMax[r], x1);
    }

    // Work relative to the box's corner so edge values stay small (and exact). The three edges
    // sit in three lanes, and so do the depth and colour planes below (z, r, g, b).
    const __m128 boxX = _mm_set1_ps(static_cast<float>(x0));
    const __m128 boxY = _mm_set1_ps(static_cast<float>(y0));
    const __m128 px = _mm_sub_ps(_mm_setr_ps(s[0].x, s[1].x, s[2].x, 0), boxX);
    const __m128 py = _mm_sub_ps(_mm_setr_ps(s[0].y, s[1].y, s[2].y, 0), boxY);
    // Edge k runs from vertex k to k+1 and is positive inside; it is zero at the vertex opposite
    // vertex (k + 2) % 3, which is the weight that edge gives that vertex.
    const __m128 dx = _mm_sub_ps(_mm_shuffle_ps(px, px, _MM_SHUFFLE(3, 0, 2, 1)), px);
    const __m128 dy = _mm_sub_ps(_mm_shuffle_ps(py, py, _MM_SHUFFLE(3, 0, 2, 1)), py);
    const __m128 zero = _mm_setzero_ps();
    const __m128 topLeft = _mm_or_ps(_mm_cmplt_ps(dy, zero),
                                     _mm_and_ps(_mm_cmpeq_ps(dy, zero), _mm_cmpgt_ps(dx, zero)));
    const __m128 eaV = _mm_xor_ps(dy, _mm_set1_ps(-0.0f));
    const __m128 ecV = _mm_sub_ps(_mm_sub_ps(_mm_mul_ps(dy, px), _mm_mul_ps(dx, py)),
                                  _mm_andnot_ps(topLeft, _mm_set1_ps(kStrictBias)));
    alignas(16) float ea[4], eb[4], ec[4], vx[4], vy[4];
    _mm_store_ps(ea, eaV);
    _mm_store_ps(eb, dx);
    _mm_store_ps(ec, ecV);
    _mm_store_ps(vx, px);
    _mm_store_ps(vy, py);
    // Barycentric weight of vertex i comes from the edge opposite it: edge (i + 1) % 3.
    const __m128 invArea = _mm_set1_ps(1.0f / area);
    const __m128 a0 = _mm_setr_ps(s[0].z, s[0].r, s[0].g, s[0].b);
    const __m128 a1 = _mm_setr_ps(s[1].z, s[1].r, s[1].g, s[1].b);
    const __m128 a2 = _mm_setr_ps(s[2].z, s[2].r, s[2].g, s[2].b);
    auto gradient = [&](const float* e) {
        return _mm_mul_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(e[1]), a0),
                                                _mm_mul_ps(_mm_set1_ps(e[2]), a1)),
                                     _mm_mul_ps(_mm_set1_ps(e[0]), a2)),
                          invArea);
    };
    __m128 planeDx = gradient(ea);
    __m128 planeDy = gradient(eb);
    __m128 planeC = _mm_sub_ps(_mm_sub_ps(a0, _mm_mul_ps(planeDx, _mm_set1_ps(vx[0]))),
                               _mm_mul_ps(planeDy, _mm_set1_ps(vy[0])));
    if (_depthBits == 16) {
        // The depth plane is kept in stored units, which saves the scaling per pixel.
        const __m128 scale = _mm_setr_ps(_depthScale, 1, 1, 1);
        planeDx = _mm_mul_ps(planeDx, scale);
        planeDy = _mm_mul_ps(planeDy, scale);
        planeC = _mm_sub_ps(_mm_mul_ps(planeC, scale), _mm_setr_ps(kShortBias, 0, 0, 0));
    }

    const __m128 sx = _mm_setr_ps(kSampleX[0], kSampleX[1], kSampleX[2], kSampleX[3]);
    const __m128 sy = _mm_setr_ps(kSampleY[0], kSampleY[1], kSampleY[2], kSampleY[3]);
    TriangleRows t;
    t.x0 = x0;
    t.y0 = y0;
    t.yFirst = yFirst;
    t.y1 = yLast;
    t.last = x1 - x0;
    for (int k = 0; k < 3; ++k) {
        t.stepE[k] = _mm_set1_ps(ea[k]);
        t.downE[k] = _mm_set1_ps(eb[k]);
        t.rowE[k] = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(_mm_set1_ps(ea[k]), sx), _mm_mul_ps(_mm_set1_ps(eb[k]), sy)),
            _mm_set1_ps(ec[k]));
    }
    const __m128 zdx = _mm_shuffle_ps(planeDx, planeDx, 0);
    const __m128 zdy = _mm_shuffle_ps(planeDy, planeDy, 0);
    t.stepZ = zdx;
    t.downZ = zdy;
    t.rowZ = _mm_add_ps(_mm_add_ps(_mm_mul_ps(zdx, sx), _mm_mul_ps(zdy, sy)),
                        _mm_shuffle_ps(planeC, planeC, 0));
    // Colour lanes r, g, b and a constant 255 for alpha; sampled at the pixel's centre.
    const __m128 keepRgb = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    const __m128 cdx =
        _mm_and_ps(_mm_shuffle_ps(planeDx, planeDx, _MM_SHUFFLE(0, 3, 2, 1)), keepRgb);
    const __m128 cdy =
        _mm_and_ps(_mm_shuffle_ps(planeDy, planeDy, _MM_SHUFFLE(0, 3, 2, 1)), keepRgb);
    const __m128 cc = _mm_shuffle_ps(planeC, planeC, _MM_SHUFFLE(0, 3, 2, 1));
    t.stepC = cdx;
    t.downC = cdy;
    t.rowC = _mm_or_ps(
        _mm_and_ps(_mm_add_ps(cc, _mm_mul_ps(_mm_add_ps(cdx, cdy), _mm_set1_ps(0.5f))), keepRgb),
        _mm_andnot_ps(keepRgb, _mm_set1_ps(255.0f)));
    if (t.last >= kWholeRowsBelow) {
        t.SetBounds(ea, eb, ec);
    }
    SampleBuffers buffers{_samples.data(), _depth.data(), _depth16.data(),
                          _width + 1,      _rowBegin,     _depthScale};
    if (_depthBits == 16) {
        if (_avx2) {
            FillShortAvx2(t, buffers);
        } else {
            FillRows<DepthMode::Short>(t, buffers);
        }
    } else if (_depthScale > 0) {
        FillRows<DepthMode::Quantised>(t, buffers);
    } else {
        FillRows<DepthMode::Float>(t, buffers);
    }
}

void IconRasterizer::Resolve(RgbaTexture& target) {
    // Pixels of the drawn rows outside the drawn span of each row are cleared; those inside are
    // all written.
    const size_t rowBytes = static_cast<size_t>(_width) * 4;
    uint8_t* pixels = target.pixels.data();
    if (_dirtyMaxY < _dirtyMinY) {
        std::memset(pixels + rowBytes * _rowBegin, 0, rowBytes * (_rowEnd - _rowBegin));
        return;
    }
    std::memset(pixels + rowBytes * _rowBegin, 0, rowBytes * (_dirtyMinY - _rowBegin));
    std::memset(pixels + rowBytes * (_dirtyMaxY + 1), 0, rowBytes * (_rowEnd - _dirtyMaxY - 1));
    const bool shortDepth = _depthBits == 16;
    for (int y = _dirtyMinY; y <= _dirtyMaxY; ++y) {
        uint8_t* row = pixels + rowBytes * y;
        const int r = y - _rowBegin;
        // The row's extra pixel is never shown; it is cleared so that the next picture, of any
        // width, starts from clear samples.
        const size_t extra = (static_cast<size_t>(r) * (_width + 1) + _width) * 4;
        std::fill_n(&_samples[extra], 4, 0u);
        if (shortDepth) {
            std::fill_n(&_depth16[extra], 4, kFarShort);
        } else {
            std::fill_n(&_depth[extra], 4, FLT_MAX);
        }
        int x0 = _rowMin[r];
        int x1 = _rowMax[r];
        _rowMin[r] = INT_MAX;
        _rowMax[r] = -1;
        if (x0 > x1) {
            std::memset(row, 0, rowBytes);
            continue;
        }
        std::memset(row, 0, static_cast<size_t>(x0) * 4);
        std::memset(row + static_cast<size_t>(x1 + 1) * 4, 0,
                    static_cast<size_t>(_width - x1 - 1) * 4);
        size_t first = static_cast<size_t>(r) * (_width + 1) + x0;
        uint32_t* samples = &_samples[first * 4];
        uint8_t* out = row + static_cast<size_t>(x0) * 4;
        if (shortDepth && _avx2) {
            ResolveShortAvx2(samples, &_depth16[first * 4], x1 - x0 + 1, out);
        } else if (shortDepth) {
            ResolveSpan(samples, &_depth16[first * 4], x1 - x0 + 1, out);
        } else {
            ResolveSpan(samples, &_depth[first * 4], x1 - x0 + 1, out);
        }
    }
}

}  // namespace Engine
