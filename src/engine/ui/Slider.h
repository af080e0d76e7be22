#pragma once

#include "engine/core/Event.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class RectTransform;

/// A value between `MinValue` and `MaxValue` shown by a fill and a handle, set by pressing or
/// dragging along the track (the handle's parent rectangle, else the fill's). With whole
/// numbers the value snaps to integers. `onValueChanged` is raised for every change except
/// those made with SetValueWithoutNotify.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    GW_COMPONENT(Slider, Selectable)
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Event<float> onValueChanged;

    float Value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);

    RectTransform* FillRect() const;
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const;
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int AxisIndex() const;
    bool Reversed() const;

    Handle<RectTransform> _fillRect;
    Handle<RectTransform> _handleRect;
    Direction _direction = Direction::LeftToRight;
    float _minValue = 0;
    float _maxValue = 1;
    bool _wholeNumbers = false;
    float _value = 0;
    Vector2 _grabOffset;
};

}  // namespace Engine
