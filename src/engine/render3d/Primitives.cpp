/*
 * Turns shape dimensions into triangle meshes with outward normals. Round shapes and the faces of
 * the rounded box lay out their vertices as a grid for JoinGrid, while flat ends become fans in
 * AddDisc. Both paths, like the quads of Box, end in AddOriented, so a builder must get its
 * normals right but may list corners in either direction. Positions are repeated, not shared,
 * where a ring closes or the shading has a hard edge.
 */
#include "engine/render3d/Primitives.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Builders produce vertices with correct outward normals and leave the winding to this helper,
// which orients each triangle to agree with its vertex normals and drops degenerate ones (poles,
// cone apexes). Backface culling relies on the result.
void AddOriented(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const Vector3& pa = mesh.positions[a];
    const Vector3& pb = mesh.positions[b];
    const Vector3& pc = mesh.positions[c];
    auto same = [](Vector3 u, Vector3 v) { return (u - v).Length() < 1e-5f; };
    // The length of the cross product is twice the triangle's area, so the last test also drops
    // slivers whose corners are distinct but lie on one line.
    Vector3 face = Vector3::Cross(pb - pa, pc - pa);
    if (same(pa, pb) || same(pb, pc) || same(pc, pa) || face.Length() < 1e-9f) {
        return;
    }
    // The sum of the normals marks the outer side, and only the sign of the dot product counts.
    // Box lists the corners of its -X face as on +X, so there the sign is negative and b and c are
    // swapped.
    Vector3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (Vector3::Dot(face, n) >= 0) {
        mesh.AddTriangle(a, b, c);
    } else {
        mesh.AddTriangle(a, c, b);
    }
}

// Corners must go round the edge in order. When one side shrinks to a point, as at a sphere's
// pole, one triangle is dropped and the other still fills the cell.
void AddQuad(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddOriented(mesh, a, b, c);
    AddOriented(mesh, a, c, d);
}

// A grid of (columns + 1) x (rows + 1) vertices laid out row by row, joined into quads.
void JoinGrid(Mesh& mesh, uint32_t first, int columns, int rows) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // With first 0, 2 columns and 1 row, the rows are 0 1 2 and 3 4 5; the first cell is
            // passed as 0, 1, 4, 3, which goes round its edge.
            uint32_t i0 = first + r * (columns + 1) + c;
            uint32_t i1 = i0 + 1;
            uint32_t i2 = i0 + columns + 1;
            uint32_t i3 = i2 + 1;
            AddQuad(mesh, i0, i1, i3, i2);
        }
    }
}

// The rim must repeat its first point at the end, since the fan does not wrap round. Its points
// get new vertices with the disc's normal, so the cap is shaded flat.
void AddDisc(Mesh& mesh, Vector3 centre, Vector3 normal, const std::vector<Vector3>& rim) {
    uint32_t c = mesh.AddVertex(centre, normal);
    uint32_t first = static_cast<uint32_t>(mesh.positions.size());
    for (const Vector3& p : rim) {
        mesh.AddVertex(p, normal);
    }
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        AddOriented(mesh, c, first + static_cast<uint32_t>(i),
                    first + static_cast<uint32_t>(i + 1));
    }
}

}  // namespace

Mesh Primitives::Box(Vector3 size) {
    Mesh mesh;
    Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 n = axes[axis];
        Vector3 u = axes[(axis + 1) % 3];
        Vector3 v = axes[(axis + 2) % 3];
        for (float sign : {1.0f, -1.0f}) {
            // Each face owns its four corners, 24 vertices in all, because a shared corner could
            // hold just one normal.
            Vector3 normal = n * sign;
            Vector3 centre = Vector3::Scale(normal, h);
            Vector3 du = Vector3::Scale(u, h);
            Vector3 dv = Vector3::Scale(v, h);
            uint32_t a = mesh.AddVertex(centre - du - dv, normal);
            uint32_t b = mesh.AddVertex(centre + du - dv, normal);
            uint32_t c = mesh.AddVertex(centre + du + dv, normal);
            uint32_t d = mesh.AddVertex(centre - du + dv, normal);
            AddQuad(mesh, a, b, c, d);
        }
    }
    return mesh;
}

Mesh Primitives::RoundedBox(Vector3 size, float radius, int segments) {
    Vector3 h = size * 0.5f;
    // This cap keeps the inner half-sizes from going negative, which would give std::clamp below a
    // low bound above its high one.
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = std::max(segments, 1);
    // With no radius the grid points would equal their clamped copies, leaving no direction for a
    // normal.
    if (r <= 1e-5f) {
        return Box(size);
    }
    Vector3 inner = h - Vector3{r, r, r};
    // Grid coordinates along one face axis: the rounded band at each end and the flat middle.
    auto samples = [&](float half, float innerHalf) {
        std::vector<float> s;
        // For half 1, innerHalf 0.5 and 2 segments the samples are -1, -0.75, -0.5, 0.5, 0.75, 1.
        for (int k = 0; k <= segments; ++k) {
            s.push_back(-half + (half - innerHalf) * k / segments);
        }
        if (innerHalf > 1e-5f) {
            for (int k = 0; k <= segments; ++k) {
                s.push_back(innerHalf + (half - innerHalf) * k / segments);
            }
        } else {
            // Without a flat middle the two bands meet at 0, so k starts at 1 to avoid a doubled
            // sample.
            for (int k = 1; k <= segments; ++k) {
                s.push_back(-innerHalf + (half - innerHalf) * k / segments);
            }
        }
        return s;
    };
    const float hv[3] = {h.x, h.y, h.z};
    const float iv[3] = {inner.x, inner.y, inner.z};
    Mesh mesh;
    for (int axis = 0; axis < 3; ++axis) {
        int ua = (axis + 1) % 3;
        int va = (axis + 2) % 3;
        std::vector<float> us = samples(hv[ua], iv[ua]);
        std::vector<float> vs = samples(hv[va], iv[va]);
        for (float sign : {1.0f, -1.0f}) {
            uint32_t first = static_cast<uint32_t>(mesh.positions.size());
            for (float vv : vs) {
                for (float uu : us) {
                    float p[3];
                    p[axis] = sign * hv[axis];
                    p[ua] = uu;
                    p[va] = vv;
                    Vector3 cube{p[0], p[1], p[2]};
                    // The surface lies r away from the nearest point of the inner box. With sides
                    // of 2 and radius 0.5, the corner (1, 1, 1) clamps to (0.5, 0.5, 0.5) and
                    // lands near 0.79 on each axis. Neighbouring faces sample their common edge at
                    // the same points, so no gap opens.
                    Vector3 clamped{std::clamp(cube.x, -inner.x, inner.x),
                                    std::clamp(cube.y, -inner.y, inner.y),
                                    std::clamp(cube.z, -inner.z, inner.z)};
                    Vector3 n = (cube - clamped).Normalized();
                    mesh.AddVertex(clamped + n * r, n);
                }
            }
            JoinGrid(mesh, first, static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1);
        }
    }
    return mesh;
}

Mesh Primitives::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Mesh mesh;
    for (int ring = 0; ring <= rings; ++ring) {
        float theta = kPi * ring / rings;
        // The last column repeats the positions of the first, since JoinGrid does not wrap.
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * kPi * s / segments;
            Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                      std::sin(theta) * std::sin(phi)};
            mesh.AddVertex(n * radius, n);
        }
    }
    JoinGrid(mesh, 0, segments, rings);
    return mesh;
}

Mesh Primitives::Cylinder(float radiusBottom, float radiusTop, float height, int segments) {
    segments = std::max(segments, 3);
    Mesh mesh;
    float hh = height * 0.5f;
    // Y part of the side normal for a horizontal part of 1. A cone of radius 1 and height 2 gets
    // 0.5, at right angles to a side that goes 1 inwards for 2 upwards.
    float slope = height > 1e-6f ? (radiusBottom - radiusTop) / height : 0.0f;
    for (int row = 0; row < 2; ++row) {
        float y = row == 0 ? -hh : hh;
        float rad = row == 0 ? radiusBottom : radiusTop;
        for (int s = 0; s <= segments; ++s) {
            // At a cone's apex every segment gets its own vertex with the normal of its middle.
            float t = (rad <= 1e-6f) ? s + 0.5f : static_cast<float>(s);
            float phi = 2 * kPi * t / segments;
            Vector3 n = Vector3{std::cos(phi), slope, std::sin(phi)}.Normalized();
            mesh.AddVertex({std::cos(phi) * rad, y, std::sin(phi) * rad}, n);
        }
    }
    JoinGrid(mesh, 0, segments, 1);
    for (int row = 0; row < 2; ++row) {
        float rad = row == 0 ? radiusBottom : radiusTop;
        if (rad <= 1e-6f) {
            continue;
        }
        float y = row == 0 ? -hh : hh;
        std::vector<Vector3> rim;
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * kPi * s / segments;
            rim.push_back({std::cos(phi) * rad, y, std::sin(phi) * rad});
        }
        AddDisc(mesh, {0, y, 0}, {0, row == 0 ? -1.0f : 1.0f, 0}, rim);
    }
    return mesh;
}

Mesh Primitives::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    int half = std::max(rings / 2, 1);
    // Half the length of the straight wall. Radius 0.5 and height 2 give 0.5, which puts the poles
    // at y = 1 and -1. A height below two radii gives 0, hence a sphere of the full radius.
    float cyl = std::max(height - 2 * radius, 0.0f) * 0.5f;
    Mesh mesh;
    int rows = 0;
    for (int hemi = 0; hemi < 2; ++hemi) {
        for (int ring = 0; ring <= half; ++ring) {
            float theta = kPi * 0.5f * (hemi + static_cast<float>(ring) / half);
            float offset = hemi == 0 ? cyl : -cyl;
            for (int s = 0; s <= segments; ++s) {
                float phi = 2 * kPi * s / segments;
                Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                          std::sin(theta) * std::sin(phi)};
                mesh.AddVertex(n * radius + Vector3{0, offset, 0}, n);
            }
            ++rows;
        }
    }
    // Both hemispheres have a row at the equator, and the quads between those two rows form the
    // wall; when cyl is 0 they have no area and are dropped.
    JoinGrid(mesh, 0, segments, rows - 1);
    return mesh;
}

Mesh Primitives::Torus(float radius, float tube, int segments, int sides, float arcDegrees) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    float arc = std::clamp(arcDegrees, 1.0f, 360.0f) * kDeg2Rad;
    Mesh mesh;
    for (int s = 0; s <= segments; ++s) {
        float u = arc * s / segments;
        for (int k = 0; k <= sides; ++k) {
            float v = 2 * kPi * k / sides;
            Vector3 n{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
            Vector3 centre{radius * std::cos(u), 0, radius * std::sin(u)};
            mesh.AddVertex(centre + n * tube, n);
        }
    }
    JoinGrid(mesh, 0, sides, segments);
    if (arcDegrees < 359.9f) {
        for (float u : {0.0f, arc}) {
            Vector3 centre{radius * std::cos(u), 0, radius * std::sin(u)};
            Vector3 tangent{-std::sin(u), 0, std::cos(u)};
            // The tangent points towards growing u, which is outwards at the far end but into the
            // tube at the start. The exact comparison works because 0 comes from the loop's own
            // list and arc is at least one degree.
            Vector3 normal = u == 0.0f ? -tangent : tangent;
            std::vector<Vector3> rim;
            for (int k = 0; k <= sides; ++k) {
                float v = 2 * kPi * k / sides;
                Vector3 n{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
                rim.push_back(centre + n * tube);
            }
            AddDisc(mesh, centre, normal, rim);
        }
    }
    return mesh;
}

}  // namespace Engine
