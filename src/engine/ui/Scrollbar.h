#pragma once

#include "engine/core/Event.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class RectTransform;

/// A bar whose handle shows which part of a scroll view's content is in view: `Size` is the
/// visible share (0..1) and `Value` the position (0..1, 0 at the left or bottom unless the
/// direction is reversed). Dragging the handle, or pressing the track, moves the value; a
/// scroll view keeps its scroll bars in step with the content and follows them.
class Scrollbar : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    GW_COMPONENT(Scrollbar, Selectable)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Event<float> onValueChanged;

    float Value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float Size() const { return _size; }
    void SetSize(float size);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);
    RectTransform* HandleRect() const;
    void SetHandleRect(RectTransform* rect);
    /// 0 for a horizontal bar, 1 for a vertical one.
    int AxisIndex() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    bool Reversed() const;

    Handle<RectTransform> _handleRect;
    Direction _direction = Direction::LeftToRight;
    float _value = 0;
    float _size = 0.2f;
    float _grabOffset = 0;
};

}  // namespace Engine
