#pragma once

#include "engine/core/Component.h"

namespace Velvik::Core::Tools {

/// Its root object survives scene loads.
class DontDestroyObject : public Engine::Component {
    GW_COMPONENT(DontDestroyObject, Engine::Component)
protected:
    void Awake() override;
};

}  // namespace Velvik::Core::Tools
