/*
 * Holds a state machine as plain lists whose entries refer to one another by index, with linear
 * searches from name to index.
 */
#pragma once

#include <string_view>
#include <vector>

#include "engine/render3d/AnimatorParameter.h"
#include "engine/render3d/AnimatorState.h"
#include "engine/render3d/AnimatorTransition.h"

namespace Engine {

/// The authored, shared description of a state machine; `Animator` runs one instance of it.
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    // Index into states; Animator ignores it when there are none.
    int defaultState = 0;

    // The first match wins if names repeat, and -1 means none. The comparison is exact, including
    // case.
    int FindState(std::string_view name) const {
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int FindParameter(std::string_view name) const {
        for (size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

}  // namespace Engine
