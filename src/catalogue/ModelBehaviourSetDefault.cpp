/*
 * Switches "Default" back off around the rest state, after ModelIcon::SetActiveAnim has set it to
 * start or end an animation.
 */
#include "catalogue/ModelBehaviourSetDefault.h"

#include <memory>

#include "engine/render3d/Animator.h"
#include "engine/render3d/StateBehaviourRegistry.h"

namespace Gigglewick {

void ModelBehaviourSetDefault::Register() {
    Engine::StateBehaviourRegistry::Register(
        "ModelBehaviourSetDefault", [] { return std::make_unique<ModelBehaviourSetDefault>(); });
}

void ModelBehaviourSetDefault::OnStateEnter(Engine::Animator& animator,
                                            const Engine::AnimatorStateInfo&) {
    animator.SetBool("Default", false);
}

void ModelBehaviourSetDefault::OnStateExit(Engine::Animator& animator,
                                           const Engine::AnimatorStateInfo&) {
    // Covers a request made while the model was already at rest, where no new entry clears it;
    // left set, it could call the model back from the animation just begun.
    animator.SetBool("Default", false);
}

}  // namespace Gigglewick
