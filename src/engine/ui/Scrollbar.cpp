/*
 * Shows a value and a handle size, both within 0..1, by placing the handle's anchors along one
 * axis of its parent, the track. Pointer input runs the same mapping backwards: UpdateDrag turns a
 * position on the track into a value. Every change of value, size, direction or handle ends in
 * UpdateVisuals, which does nothing until a handle is set.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCast.h"

namespace Engine {

GW_REGISTER_COMPONENT(Scrollbar)

void Scrollbar::Awake() {
    Selectable::Awake();
    // Places the handle for the initial value and size, which Set and SetSize would skip as
    // unchanged.
    UpdateVisuals();
}

void Scrollbar::Set(float value, bool notify) {
    const float v = Mathf::Clamp01(value);
    // Stopping on an equal value also ends loops between listeners that set each other.
    if (v == _value) {
        return;
    }
    _value = v;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Raise(v);
    }
}

void Scrollbar::SetSize(float size) {
    const float s = Mathf::Clamp01(size);
    if (s != _size) {
        _size = s;
        UpdateVisuals();
    }
}

void Scrollbar::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

RectTransform* Scrollbar::HandleRect() const {
    return _handleRect.Get();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    _handleRect = Handle<RectTransform>(rect);
    UpdateVisuals();
}

int Scrollbar::AxisIndex() const {
    return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
}

bool Scrollbar::Reversed() const {
    return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = _handleRect.Get();
    if (!handle) {
        return;
    }
    const int axis = AxisIndex();
    // The handle moves only in the room it leaves free: value 0.5 and size 0.2 give anchors 0.4 to
    // 0.6.
    float lo = _value * (1 - _size);
    if (Reversed()) {
        // Mirrors the handle: value 0.25 and size 0.2 give 0.6 instead of 0.2.
        lo = 1 - _size - lo;
    }
    Vector2 amin = handle->AnchorMin(), amax = handle->AnchorMax();
    (axis == 0 ? amin.x : amin.y) = lo;
    (axis == 0 ? amax.x : amax.y) = lo + _size;
    handle->SetAnchors(amin, amax);
}

void Scrollbar::UpdateDrag(const PointerEventData& e) {
    RectTransform* handle = _handleRect.Get();
    RectTransform* track = handle ? UiAs<RectTransform>(handle->Parent()) : nullptr;
    if (!track) {
        return;
    }
    const int axis = AxisIndex();
    const Rect r = track->GetRect();
    const Vector2 local = track->ScreenToLocal(e.position);
    const float span = (axis == 0 ? r.w : r.h) * (1 - _size);
    // A handle as long as the track cannot move, and `span` is the divisor below.
    if (span <= 0) {
        return;
    }
    // Where the handle's lower edge would be, as a share of the room it can move in.
    const float handleSize = (axis == 0 ? r.w : r.h) * _size;
    // On a track of 200 with size 0.2, a pointer at 120 gives 120 - 20 = 100, and 100 / 160 =
    // 0.625.
    const float pos = (axis == 0 ? local.x - r.x : local.y - r.y) - _grabOffset - handleSize / 2;
    const float t = Mathf::Clamp01(pos / span);
    SetValue(Reversed() ? 1 - t : t);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) {
        return;
    }
    _grabOffset = 0;
    RectTransform* handle = _handleRect.Get();
    if (handle && handle->ContainsScreenPoint(e.position)) {
        const Vector2 inHandle = handle->ScreenToLocal(e.position);
        const Rect hr = handle->GetRect();
        // Remembers how far from the handle's centre it was gripped, so it does not jump when
        // dragged. A press elsewhere keeps zero and centres the handle on the pointer, as far as
        // the track allows.
        _grabOffset =
            AxisIndex() == 0 ? inHandle.x - (hr.x + hr.w / 2) : inHandle.y - (hr.y + hr.h / 2);
    } else {
        UpdateDrag(e);
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (IsInteractable()) {
        UpdateDrag(e);
    }
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) {
    // Lets the handle follow the pointer from the first movement.
    e.useDragThreshold = false;
}

void Scrollbar::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("handleRect", _handleRect);
    v.Field("direction", _direction);
    v.Field("value", _value);
    v.Field("size", _size);
}

}  // namespace Engine
