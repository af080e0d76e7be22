#pragma once

#include "engine/render3d/StateBehaviour.h"

namespace Gigglewick {

/// On the rest state: clears "Default" on entering and on leaving, so that "Default" is a
/// one-shot request to come back to rest.
class ModelBehaviourSetDefault : public Engine::StateBehaviour {
public:
    /// Makes the behaviour known to models under its own name; harmless to repeat.
    static void Register();

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override;
};

}  // namespace Gigglewick
