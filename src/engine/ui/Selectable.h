#pragma once

#include "engine/core/Component.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace Engine {

class Graphic;

/// Base of the controls the pointer works (buttons, sliders, dropdowns). It tracks whether the
/// pointer is over it and pressing it, and shows that with a colour tint on its target graphic
/// (the graphic on its own object unless another is set). It is interactable when its own
/// switch and every canvas group above it allow.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    GW_COMPONENT(Selectable, Component)
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    /// Its own switch and the canvas groups above it.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition t) { _transition = t; }
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors) { _colors = colors; }

    State CurrentState() const;
    bool IsPressed() const { return _pointerDown && _pointerInside; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Applies the state's tint now, or fading when `instant` is false.
    void ApplyState(bool instant);

private:
    Color TintFor(State state) const;

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    Handle<Graphic> _targetGraphic;
    bool _pointerDown = false;
    bool _pointerInside = false;
    State _shown = State::Normal;
    Color _fadeFrom, _fadeTo;
    float _fadeElapsed = 0, _fadeLength = 0;
};

}  // namespace Engine
