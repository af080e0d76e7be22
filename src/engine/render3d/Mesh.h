#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

/// An indexed triangle mesh with one normal per vertex. Triangles wind counter-clockwise when
/// seen from the side their normals point to (the outside).
struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<uint32_t> indices;

    uint32_t AddVertex(Vector3 p, Vector3 n) {
        positions.push_back(p);
        normals.push_back(n);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace Engine
