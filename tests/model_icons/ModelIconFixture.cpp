/*
 * Builds the small scene the icon tests share and gives them helpers to create icons and to read
 * their animator and their place in the row.
 */
#include "tests/model_icons/ModelIconFixture.h"

#include "core/ServiceLocator.h"
#include "engine/core/Transform.h"

namespace Gigglewick::Testing {

void ModelIconFixture::SetUp() {
    services = Engine::GameObject::Create("Services");
    placer = Engine::GameObject::Create("ModelIconPlacerService", services)
                 ->AddComponent<ModelIconPlacerService>();
    // Added last, so the placer is already beneath it when the locator comes up.
    services->AddComponent<Velvik::Core::Services::ServiceLocator>();
}

ModelIcon* ModelIconFixture::MakeIcon(const std::string& model) {
    ModelIcon* icon = ModelIcon::Create(model);
    world.Frames(1);
    return icon;
}

Engine::ModelAnimator& ModelIconFixture::AnimatorOf(ModelIcon& icon) {
    // Dereferenced unchecked, so the icon's model must have an animator.
    return *icon.GetGameObject().GetComponentInChildren<Engine::ModelAnimator>(true);
}

float ModelIconFixture::X(ModelIcon& icon) {
    return icon.GetGameObject().GetTransform().LocalPosition().x;
}

}  // namespace Gigglewick::Testing
