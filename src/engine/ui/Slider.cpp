/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. A press
 * or drag becomes a fraction of the track in UpdateDrag, goes through SetNormalizedValue into the
 * range, and ends in Set, which stores it, moves the visuals and raises the event. Direction
 * matters only at the two ends of that path: UpdateDrag and UpdateVisuals both flip the fraction
 * for the reversed directions.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCast.h"

namespace Engine {

GW_REGISTER_COMPONENT(Slider)

void Slider::Awake() {
    Selectable::Awake();
    // Assigned directly rather than through Set, so fitting the starting value to the range raises
    // no event.
    _value = Clamp(_value);
    UpdateVisuals();
}

float Slider::Clamp(float value) const {
    // The limits are sorted first because std::clamp needs them in order; a range given as 10 to 0
    // therefore still works.
    float v = std::clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    if (_wholeNumbers) {
        v = std::round(v);
    }
    return v;
}

void Slider::Set(float value, bool notify) {
    const float v = Clamp(value);
    // An unchanged value stops here, so dragging within one whole-number step raises no repeated
    // events.
    if (v == _value) {
        return;
    }
    _value = v;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Raise(v);
    }
}

float Slider::NormalizedValue() const {
    // A range of no width has no meaningful fraction, so it counts as the start.
    if (Mathf::Approximately(_minValue, _maxValue)) {
        return 0;
    }
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Mathf::Lerp(_minValue, _maxValue, value));
}

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
    Set(_value, true);
    // Set returns early when the value survives the new range, yet its place on the track may have
    // moved: 5 sits at 0.5 in 0 to 10 but at 0.25 in 0 to 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

RectTransform* Slider::FillRect() const {
    return _fillRect.Get();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = Handle<RectTransform>(rect);
    UpdateVisuals();
}

RectTransform* Slider::HandleRect() const {
    return _handleRect.Get();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = Handle<RectTransform>(rect);
    UpdateVisuals();
}

int Slider::AxisIndex() const {
    return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
}

// Only the anchors along the slider's axis are changed. At a fraction of 0.3 the fill spans 0 to
// 0.3 with the handle at 0.3; reversed, the fill spans 0.7 to 1 with the handle at 0.7.
void Slider::UpdateVisuals() {
    const int axis = AxisIndex();
    const float n = NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        Vector2 amin = fill->AnchorMin(), amax = fill->AnchorMax();
        float& lo = axis == 0 ? amin.x : amin.y;
        float& hi = axis == 0 ? amax.x : amax.y;
        if (Reversed()) {
            lo = 1 - n;
            hi = 1;
        } else {
            lo = 0;
            hi = n;
        }
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vector2 amin = handle->AnchorMin(), amax = handle->AnchorMax();
        const float at = Reversed() ? 1 - n : n;
        (axis == 0 ? amin.x : amin.y) = at;
        (axis == 0 ? amax.x : amax.y) = at;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* track = nullptr;
    if (RectTransform* handle = _handleRect.Get()) {
        track = UiAs<RectTransform>(handle->Parent());
    }
    if (!track) {
        if (RectTransform* fill = _fillRect.Get()) {
            track = UiAs<RectTransform>(fill->Parent());
        }
    }
    if (!track) {
        return;
    }
    const Rect r = track->GetRect();
    // Taking off the grab offset gives where the handle's centre should go, not where the pointer
    // is.
    const Vector2 local = track->ScreenToLocal(e.position) - _grabOffset;
    const int axis = AxisIndex();
    const float span = axis == 0 ? r.w : r.h;
    // A track without length would mean dividing by zero below.
    if (span <= 0) {
        return;
    }
    // With a track starting at x = -100 and 200 wide, a local x of 50 gives 150 / 200 = 0.75, or
    // 0.25 when reversed. Positions beyond the ends stick to 0 or 1.
    float t = Mathf::Clamp01(((axis == 0 ? local.x - r.x : local.y - r.y)) / span);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) {
        return;
    }
    // Cleared on each press, so a press on the track does not inherit the offset of an earlier
    // grab.
    _grabOffset = {};
    RectTransform* handle = _handleRect.Get();
    if (handle && handle->ContainsScreenPoint(e.position)) {
        // Grabbing the handle keeps it under the finger rather than jumping its centre there.
        const Vector2 inHandle = handle->ScreenToLocal(e.position);
        const Rect hr = handle->GetRect();
        const Vector2 centre{hr.x + hr.w / 2, hr.y + hr.h / 2};
        _grabOffset = inHandle - centre;
    } else {
        UpdateDrag(e);
    }
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) {
        UpdateDrag(e);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("fillRect", _fillRect);
    v.Field("handleRect", _handleRect);
    v.Field("direction", _direction);
    v.Field("minValue", _minValue);
    v.Field("maxValue", _maxValue);
    v.Field("wholeNumbers", _wholeNumbers);
    v.Field("value", _value);
}

}  // namespace Engine
