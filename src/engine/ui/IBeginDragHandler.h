#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

/// Receives the start of a drag once the pointer moved past the threshold.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine
