#pragma once

#include <string>
#include <vector>

namespace Engine {

enum class ConditionMode { If, IfNot, Greater, Less };

struct AnimatorCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

/// A move from one state (or from any state, `from` = -1) to another, taken when every condition
/// holds and, with an exit time, once the source state has played that fraction of its clip.
/// `duration` seconds of cross-fade soften the jump between poses.
struct AnimatorTransition {
    int from = -1;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
};

}  // namespace Engine
