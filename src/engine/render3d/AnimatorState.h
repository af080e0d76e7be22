#pragma once

#include <string>
#include <vector>

#include "engine/render3d/AnimationClip.h"

namespace Engine {

/// A state of an animation controller: a clip, its own speed factor and the names of the state
/// behaviours called when the state is entered and left.
struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
    std::vector<std::string> behaviours;
};

}  // namespace Engine
