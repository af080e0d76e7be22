#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

/// Receives the pointer moving onto this object.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace Engine
