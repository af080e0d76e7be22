#pragma once

#include <string>

namespace Engine {

/// What a state behaviour learns about the state it is called for.
struct AnimatorStateInfo {
    std::string name;
    float length = 0;          ///< Seconds of the state's clip at speed 1.
    float normalizedTime = 0;  ///< Clip time / length; above 1 once a one-shot clip has ended.
    bool loop = false;
};

}  // namespace Engine
