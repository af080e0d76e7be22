#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render3d/Camera3D.h"
#include "engine/render3d/DirectionalLight.h"
#include "engine/render3d/Mesh.h"

namespace Engine {

/// How a surface is shaded: `color` is lit (ambient, two lights, highlight); `emission` is added
/// after lighting, so an emissive surface glows in its own colour whatever the light.
struct SceneMaterial {
    Color color = Color::White();
    Color emission = Color::Clear();
};

/// A run of a mesh's vertices moved by one transform (`bone`) and shaded with one material.
struct SceneSegment {
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t bone = 0;
    uint32_t material = 0;
};

/// One mesh of a scene. A plain mesh has no segments and uses `world` and `material`. A
/// combined mesh lists its segments: each part follows its own transform in `bones` and takes
/// its own material, and the whole mesh is still drawn in one pass over its triangles.
/// Spans point at storage the caller keeps alive while the scene is drawn.
struct SceneMesh {
    const Mesh* mesh = nullptr;
    Matrix4x4 world;
    SceneMaterial material;
    std::span<const SceneSegment> segments;
    std::span<const Matrix4x4> bones;
    std::span<const SceneMaterial> materials;

    static SceneMesh Plain(const Mesh& mesh, const Matrix4x4& world, SceneMaterial material = {}) {
        SceneMesh m;
        m.mesh = &mesh;
        m.world = world;
        m.material = material;
        return m;
    }
};

/// A full picture's worth of meshes under one camera and lights, drawn in list order. Uncovered
/// pixels stay transparent; a scene that should be opaque draws a background around itself.
struct Scene3D {
    Camera3D camera;
    DirectionalLight topLight{{-0.35f, -0.8f, -0.5f}, Color::White(), 0.6f};
    DirectionalLight bottomLight{{0.4f, 0.6f, -0.3f}, Color::White(), 0.3f};
    Color ambient{0.55f, 0.55f, 0.6f, 1};
    std::vector<SceneMesh> meshes;
};

}  // namespace Engine
