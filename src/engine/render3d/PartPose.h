#pragma once

#include "engine/core/Math.h"

namespace Engine {

/// The animated offset of one part from its authored transform (see `AnimationTrack`).
struct PartPose {
    Vector3 position;
    Vector3 rotation;
    Vector3 scale = Vector3::One();
    bool operator==(const PartPose&) const = default;
};

}  // namespace Engine
