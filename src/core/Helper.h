#pragma once

#include "engine/core/Component.h"

namespace Velvik::Core::Tools {

/// Keeps the screen awake while the app runs.
class Helper : public Engine::Component {
    GW_COMPONENT(Helper, Engine::Component)
protected:
    void Start() override;
};

}  // namespace Velvik::Core::Tools
