#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

/// Receives the release of a press this object's down handler took.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace Engine
