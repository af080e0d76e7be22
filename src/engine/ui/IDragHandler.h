#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

/// Receives every move of a drag.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine
