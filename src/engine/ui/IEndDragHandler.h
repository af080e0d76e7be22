#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

/// Receives the release that ends a drag.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine
