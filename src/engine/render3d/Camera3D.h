#pragma once

#include "engine/core/Math.h"

namespace Engine {

/// A perspective camera looking from `position` at `target`, in model space.
struct Camera3D {
    Vector3 position{0, 1, 6};
    Vector3 target{0, 0.8f, 0};
    Vector3 up{0, 1, 0};
    float fovY = 30;  ///< Degrees.
    float zNear = 0.5f;
    float zFar = 50;
};

}  // namespace Engine
