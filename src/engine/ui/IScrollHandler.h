#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

/// Receives the mouse wheel while the pointer is over the object or one of its children.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace Engine
