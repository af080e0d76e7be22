#pragma once

#include "engine/render3d/StateBehaviour.h"

namespace Gigglewick {

/// On the sound-animation state: stretches the state so that it ends after 90 % of the
/// requested "Duration", and on leaving clears "Play" and the stretch.
class ModelBehaviour : public Engine::StateBehaviour {
public:
    /// Makes the behaviour known to models under its own name; harmless to repeat.
    static void Register();

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override;
};

}  // namespace Gigglewick
