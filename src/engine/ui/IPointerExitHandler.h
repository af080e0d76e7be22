#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

/// Receives the pointer leaving this object.
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace Engine
