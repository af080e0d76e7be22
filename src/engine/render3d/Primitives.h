#pragma once

#include "engine/core/Math.h"
#include "engine/render3d/Mesh.h"

namespace Engine {

/// Builders of the shapes models are made of. Every shape is centred on the origin with Y up;
/// round shapes take their tessellation as parameters so icons can stay low-poly.
class Primitives {
public:
    static Mesh Box(Vector3 size);
    /// A box whose edges and corners are rounded with `radius` (clamped to half the smallest side).
    static Mesh RoundedBox(Vector3 size, float radius, int segments);
    static Mesh Sphere(float radius, int segments, int rings);
    /// Frustum along Y; radiusTop 0 gives a cone. Caps are flat.
    static Mesh Cylinder(float radiusBottom, float radiusTop, float height, int segments);
    static Mesh Cone(float radius, float height, int segments) {
        return Cylinder(radius, 0.0f, height, segments);
    }
    /// Along Y; `height` is the total height including both hemispheres.
    static Mesh Capsule(float radius, float height, int segments, int rings);
    /// A ring around Y in the XZ plane; `arcDegrees` below 360 gives an open, capped arc that
    /// starts at +X and turns towards +Z.
    static Mesh Torus(float radius, float tube, int segments, int sides, float arcDegrees);
};

}  // namespace Engine
