/*
 * Turns pointer events, the control's own switch and its canvas groups into one of four states and
 * tints the target graphic to match. The pointer handlers record a flag and call ApplyState, which
 * picks the state's colour and either sets it at once or starts a fade. Update then carries the
 * fade on, and restarts it when the state no longer matches the one last shown.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

GW_REGISTER_COMPONENT(Selectable)

void Selectable::Awake() {
    if (!_targetGraphic) {
        _targetGraphic = Handle<Graphic>(GetGameObject().GetComponent<Graphic>());
    }
    ApplyState(true);
}

void Selectable::OnEnable() {
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Both flags are dropped so that the control does not come back pressed or highlighted when it
    // is enabled again.
    _pointerDown = _pointerInside = false;
    ApplyState(true);
}

void Selectable::SetInteractable(bool value) {
    if (value != _interactable) {
        _interactable = value;
        ApplyState(false);
    }
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::Resolve(GetGameObject()).interactable;
}

Graphic* Selectable::TargetGraphic() const {
    return _targetGraphic.Get();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = Handle<Graphic>(graphic);
    ApplyState(true);
}

// Disabled wins over the pointer flags. Pressing and sliding off gives Normal, and sliding back in
// gives Pressed again, because leaving does not clear _pointerDown.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) {
        return State::Disabled;
    }
    if (_pointerDown && _pointerInside) {
        return State::Pressed;
    }
    return _pointerInside ? State::Highlighted : State::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    _pointerDown = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    ApplyState(false);
}

Color Selectable::TintFor(State state) const {
    Color c = _colors.normalColor;
    switch (state) {
        case State::Highlighted:
            c = _colors.highlightedColor;
            break;
        case State::Pressed:
            c = _colors.pressedColor;
            break;
        case State::Disabled:
            c = _colors.disabledColor;
            break;
        case State::Normal:
            break;
    }
    const float m = _colors.colorMultiplier;
    // Each channel is capped at 1: with a multiplier of 2, 0.4 becomes 0.8 but 0.7 becomes 1.
    return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
            std::min(1.0f, c.a * m)};
}

void Selectable::ApplyState(bool instant) {
    // Recorded before the early return, so that a control without a target or tint does not look
    // changed on every Update.
    _shown = CurrentState();
    Graphic* target = _targetGraphic.Get();
    if (!target || _transition != Transition::ColorTint) {
        return;
    }
    const Color to = TintFor(_shown);
    if (instant || _colors.fadeDuration <= 0) {
        target->SetTintColor(to);
        // Ends a fade in progress, which would otherwise overwrite this colour on the next Update.
        _fadeLength = 0;
        return;
    }
    // Starting from the tint now in place lets a state change in mid-fade go on without a jump.
    _fadeFrom = target->TintColor();
    _fadeTo = to;
    _fadeElapsed = 0;
    _fadeLength = _colors.fadeDuration;
}

void Selectable::Update() {
    // Canvas groups can change interactability without telling anyone.
    if (CurrentState() != _shown) {
        ApplyState(false);
    }
    if (_fadeLength <= 0) {
        return;
    }
    Graphic* target = _targetGraphic.Get();
    _fadeElapsed += static_cast<float>(Time::UnscaledDeltaTime());
    const float t = std::min(1.0f, _fadeElapsed / _fadeLength);
    if (target) {
        target->SetTintColor(Color::Lerp(_fadeFrom, _fadeTo, t));
    }
    if (t >= 1) {
        _fadeLength = 0;
    }
}

void Selectable::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("interactable", _interactable);
    v.Field("transition", _transition);
    v.Field("targetGraphic", _targetGraphic);
    v.Field("colors", _colors);
}

}  // namespace Engine
