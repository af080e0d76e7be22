#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

/// Told on a press that a drag may follow (a scroll view stops its inertia).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine
