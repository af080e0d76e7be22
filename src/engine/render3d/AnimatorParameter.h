#pragma once

#include <string>

namespace Engine {

enum class AnimatorParameterType { Bool, Float, Trigger };

/// A named input of an animation controller. Bools and triggers hold 0 or 1; a trigger is reset
/// by the transition that consumes it.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;
};

}  // namespace Engine
