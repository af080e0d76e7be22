/*
 * Passes pointer clicks and presses from code through one check before raising onClick.
 */
#include "engine/ui/Button.h"

namespace Engine {

GW_REGISTER_COMPONENT(Button)

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        onClick.Raise();
    }
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace Engine
