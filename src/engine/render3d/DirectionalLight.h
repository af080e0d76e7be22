#pragma once

#include "engine/core/Math.h"

namespace Engine {

/// A light from infinitely far away. `direction` points from the light towards the scene.
struct DirectionalLight {
    Vector3 direction{0, -1, 0};
    Color color = Color::White();
    float intensity = 1;
};

}  // namespace Engine
