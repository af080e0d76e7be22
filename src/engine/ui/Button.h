#pragma once

#include "engine/core/Event.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace Engine {

/// A selectable that raises `onClick` when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
    GW_COMPONENT(Button, Selectable)
public:
    /// Listeners; `onClick.Clear()` removes them all.
    Event<> onClick;

    /// Clicks the button from code (does nothing when not interactable).
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Engine
