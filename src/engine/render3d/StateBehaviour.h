#pragma once

#include "engine/render3d/AnimatorStateInfo.h"

namespace Engine {

class Animator;

/// Code attached to an animation state by name. Each animator makes its own behaviour objects,
/// so a behaviour may keep per-instance state. Callbacks may change the animator's parameters
/// and speed; they run inside `Animator::Update`.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
};

}  // namespace Engine
