#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render3d/AnimatorController.h"
#include "engine/render3d/Camera3D.h"
#include "engine/render3d/DirectionalLight.h"
#include "engine/render3d/Mesh.h"
#include "engine/render3d/ModelPart.h"

namespace Engine {

/// A loaded model: the part tree with its meshes, the framing camera and lights it was authored
/// with, and its animation controller. Immutable once loaded and shared by all its icons.
struct Model {
    std::string name;
    std::vector<ModelPart> parts;
    std::vector<Mesh> meshes;
    Camera3D camera;
    Color ambient{0.55f, 0.55f, 0.6f, 1};
    DirectionalLight topLight{{-0.35f, -0.8f, -0.5f}, Color::White(), 0.6f};
    DirectionalLight bottomLight{{0.4f, 0.6f, -0.3f}, Color::White(), 0.3f};
    AnimatorController animation;

    int FindPart(std::string_view partName) const {
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].name == partName) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    /// Triangles at full detail.
    size_t TriangleCount() const {
        size_t n = 0;
        for (const ModelPart& p : parts) {
            n += p.mesh >= 0 ? meshes[p.mesh].TriangleCount() : 0;
        }
        return n;
    }
};

}  // namespace Engine
