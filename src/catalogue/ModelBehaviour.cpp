#include "catalogue/ModelBehaviour.h"

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render3d/Animator.h"
#include "engine/render3d/StateBehaviourRegistry.h"

namespace Gigglewick {

void ModelBehaviour::Register() {
    Engine::StateBehaviourRegistry::Register("ModelBehaviour",
                                             [] { return std::make_unique<ModelBehaviour>(); });
}

void ModelBehaviour::OnStateEnter(Engine::Animator& animator,
                                  const Engine::AnimatorStateInfo& state) {
    const float duration = animator.GetFloat("Duration");
    // A zero or broken duration would make the speed infinite and the pose undefined; the
    // animation then plays at its authored speed instead.
    if (!(duration > 0) || !std::isfinite(duration)) {
        Engine::Log::Warning("ModelBehaviour: Duration must be positive, got " +
                             std::to_string(duration) + "; playing at speed 1");
        animator.SetSpeed(1);
        return;
    }
    // Ending at 90 % of the sound leaves the model at rest before the sound fades out.
    animator.SetSpeed(state.length / (duration * 0.9f));
}

void ModelBehaviour::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo&) {
    animator.SetBool("Play", false);
    animator.SetSpeed(1);
}

}  // namespace Gigglewick
