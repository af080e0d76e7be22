/*
 * Marks the owning game object on Awake to persist across scene loads.
 */
#include "core/DontDestroyObject.h"

#include "engine/core/GameObject.h"

namespace Velvik::Core::Tools {

GW_REGISTER_COMPONENT(DontDestroyObject)

void DontDestroyObject::Awake() {
    Engine::DontDestroyOnLoad(&GetGameObject());
}

}  // namespace Velvik::Core::Tools
