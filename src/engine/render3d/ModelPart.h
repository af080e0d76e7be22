#pragma once

#include <array>
#include <string>

#include "engine/core/Math.h"

namespace Engine {

/// One node of a model's part tree. Parts are stored parents first, so a single pass in order
/// composes world transforms. `mesh` is -1 for a group that only carries a transform.
/// Round primitives come in levels of detail (`lods`, full detail first); the renderer picks one
/// by the part's size on screen, so small features such as eyes stay cheap in small icons.
struct ModelPart {
    static constexpr int kLevels = 3;
    std::string name;
    std::string primitive;
    int mesh = -1;
    std::array<int, kLevels> lods{-1, -1, -1};
    float radius = 0;  ///< Of the mesh around the part's origin, before scaling.
    int parent = -1;
    Vector3 position;
    Vector3 rotation;  ///< Euler degrees, Z then X then Y.
    Vector3 scale = Vector3::One();
    Color color = Color::White();
};

}  // namespace Engine
