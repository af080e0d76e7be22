#pragma once

#include <string>

#include "engine/core/Math.h"

namespace Engine {

/// One node of a model's part tree. Parts are stored parents first, so a single pass in order
/// composes world transforms. `mesh` is -1 for a group that only carries a transform.
struct ModelPart {
    std::string name;
    std::string primitive;
    int mesh = -1;
    int parent = -1;
    Vector3 position;
    Vector3 rotation;  ///< Euler degrees, Z then X then Y.
    Vector3 scale = Vector3::One();
    Color color = Color::White();
};

}  // namespace Engine
