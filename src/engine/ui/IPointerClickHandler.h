#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

/// Receives a press and release on the same object that did not turn into a drag.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace Engine
