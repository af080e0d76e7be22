#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

/// Receives the press of the primary pointer on this object or a child without its own handler.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace Engine
