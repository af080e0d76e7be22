/*
 * Scrolls by shifting the content's anchored position, whether the input is a drag, the wheel, a
 * scroll bar or leftover speed. UpdateBounds measures viewport and content in the viewport's
 * space, and CalculateOffset uses those cached bounds to tell how far a move would expose a gap,
 * so bounds must be fresh before it is called. During a drag LateUpdate samples the speed;
 * afterwards it springs the content back or lets it coast. It then compares the frame with the
 * previous one to update the bars and raise the change event.
 */
#include "engine/ui/ScrollRect.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiCast.h"

namespace Engine {

GW_REGISTER_COMPONENT(ScrollRect)

namespace {
// The critically damped spring of the usual SmoothDamp.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates e^-x: x = 1 gives 1 / 2.715, about 0.37. For x of zero or more it stays within
    // 0..1, so a long frame cannot make the spring diverge.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step reached or passed the target from its starting side; the value then lands
    // on the target and the speed becomes zero.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
// Returns a reference, so the per-axis loops can write through it.
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

RectTransform* ScrollRect::Content() const {
    return _content.Get();
}

void ScrollRect::SetContent(RectTransform* content) {
    _content = Handle<RectTransform>(content);
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) {
        return v;
    }
    return UiAs<RectTransform>(&GetGameObject().GetTransform());
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    _viewport = Handle<RectTransform>(viewport);
}

Scrollbar* ScrollRect::HorizontalScrollbar() const {
    return _bars[0].Get();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    Listen(bar, 0);
}

Scrollbar* ScrollRect::VerticalScrollbar() const {
    return _bars[1].Get();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    Listen(bar, 1);
}

// Replaces the bar of one axis (0 horizontal, 1 vertical). The old listener is removed before the
// new one is added, so passing the same bar again, as OnEnable does, does not subscribe twice.
// While this component is inactive the bar is only stored, and OnEnable subscribes it later.
void ScrollRect::Listen(Scrollbar* bar, int axis) {
    if (Scrollbar* old = _bars[axis].Get()) {
        old->onValueChanged.Remove(_barTokens[axis]);
    }
    _bars[axis] = Handle<Scrollbar>(bar);
    _barTokens[axis] = 0;
    if (bar && IsActiveAndEnabled()) {
        _barTokens[axis] =
            bar->onValueChanged.Add(this, [this, axis](float v) { SetNormalizedAxis(v, axis); });
    }
    UpdateScrollbars();
}

void ScrollRect::OnEnable() {
    for (int axis = 0; axis < 2; ++axis) {
        Listen(_bars[axis].Get(), axis);
    }
}

void ScrollRect::UpdateScrollbars() {
    if (!_content) {
        return;
    }
    UpdateBounds();
    const Vector2 normalized = NormalizedPosition();
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = _bars[axis].Get();
        if (!bar) {
            continue;
        }
        const float content = Get(_contentBounds.Size(), axis);
        const float view = Get(_viewBounds.Size(), axis);
        // The handle shows the visible share: a view of 400 over content of 1600 gives 0.25. Empty
        // content fills the whole bar.
        bar->SetSize(content > 0 ? Mathf::Clamp01(view / content) : 1.0f);
        // Silent, because a notification would come back through the listener added in Listen and
        // move the content again.
        bar->SetValueWithoutNotify(Get(normalized, axis));
    }
}

// Refreshes the cached bounds that the other methods calculate with. Call it after anything may
// have moved or resized either rectangle.
void ScrollRect::UpdateBounds() {
    RectTransform* view = Viewport();
    RectTransform* content = _content.Get();
    if (!view) {
        return;
    }
    const Rect vr = view->GetRect();
    _viewBounds = {{vr.x, vr.y}, {vr.x + vr.w, vr.y + vr.h}};
    if (!content) {
        _contentBounds = {};
        return;
    }
    // The content's corners in the viewport's space.
    std::array<Vector3, 4> corners;
    content->GetWorldCorners(corners);
    const Matrix4x4 toView = view->WorldMatrix().InverseAffine();
    Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    // Starts inverted, so the first corner replaces both extremes.
    Vector2 mx{-mn.x, -mn.y};
    // Taking extremes over all four corners gives an upright box even when the content is rotated
    // or scaled relative to the view.
    for (const Vector3& c : corners) {
        const Vector3 p = toView.MultiplyPoint(c);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    // Content smaller than the view behaves as if it filled it, anchored by its pivot.
    Vector2 size = mx - mn;
    Vector2 centre = (mn + mx) * 0.5f;
    const Vector2 excess = _viewBounds.Size() - size;
    const Vector2 pivot = content->Pivot();
    if (excess.x > 0) {
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = _viewBounds.Size().x;
    }
    // With a view of 400, content of 100 and pivot y = 1, the excess is 300: the centre drops by
    // 150 and the height becomes 400, which leaves the top edge where it was.
    if (excess.y > 0) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = _viewBounds.Size().y;
    }
    _contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction to add to a move of `delta` so that the content still covers the view, or
// zero where no gap would open. UpdateBounds makes the content at least as large as the view, so
// on each axis only one edge can show a gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) {
        return offset;
    }
    Vector2 mn = _contentBounds.min, mx = _contentBounds.max;
    if (_horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        const float maxOffset = _viewBounds.max.x - mx.x;
        const float minOffset = _viewBounds.min.x - mn.x;
        // Negative means the content's left edge would lie inside the view: both edges at 0 and a
        // delta of 30 give -30. The small tolerance keeps rounding errors from counting as a gap.
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (_vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        const float maxOffset = _viewBounds.max.y - mx.y;
        const float minOffset = _viewBounds.min.y - mn.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// Turns the distance pulled past an edge into the distance shown, which grows ever more slowly and
// stays below `viewSize`. Pulling 400 past a view of 400 shows (1 - 1 / 1.55) * 400, about 142.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    const float sign = overStretching < 0 ? -1.0f : 1.0f;
    return (1 - 1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1)) * viewSize * sign;
}

// Moves the content along the enabled axes only, and remeasures after a real move so the cached
// bounds match the new position.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (!content) {
        return;
    }
    const Vector2 current = content->AnchoredPosition();
    if (!_horizontal) {
        position.x = current.x;
    }
    if (!_vertical) {
        position.y = current.y;
    }
    if (!(position == current)) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Ends coasting before the drag begins. Content past an edge still springs back until
    // `_dragging` is set.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !_content) {
        return;
    }
    UpdateBounds();
    // From the press, not from where the threshold was crossed: the content then stays
    // under the finger instead of lagging by the threshold.
    _pointerStart = Viewport()->ScreenToLocal(e.pressPosition);
    _contentStart = _content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    // OnDisable clears `_dragging`, so a drag interrupted that way needs a new OnBeginDrag before
    // it moves the content again.
    if (!_dragging || !IsActiveAndEnabled() || !_content) {
        return;
    }
    UpdateBounds();
    const Vector2 cursor = Viewport()->ScreenToLocal(e.position);
    // Measured from the start of the drag, not from the last event, so the edge correction and
    // resistance below do not build up from one event to the next.
    Vector2 position = _contentStart + (cursor - _pointerStart);
    // The bounds were measured at the current position, so the proposed move must be given
    // relative to it.
    const Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
    position += offset;
    if (_movementType == MovementType::Elastic) {
        // Past an edge the content follows the finger ever more reluctantly.
        if (offset.x != 0) {
            // Adding the offset put the content exactly at the edge; subtracting the damped
            // offset, which has the same sign, lets it out again in the direction of the pull.
            position.x -= RubberDelta(offset.x, _viewBounds.Size().x);
        }
        if (offset.y != 0) {
            position.y -= RubberDelta(offset.y, _viewBounds.Size().y);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !_content || _dragging) {
        return;
    }
    UpdateBounds();
    // Towards the end of the list: the content goes up a vertical view (y up), left in a
    // horizontal-only one.
    const float units = e.scrollDelta.y * _scrollSensitivity;
    const Vector2 delta = _vertical ? Vector2{0, units} : Vector2{-units, 0};
    // Drops leftover speed, so coasting does not add to the wheel step.
    _velocity = {};
    Vector2 position = _content->AnchoredPosition() + delta;
    const Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
    if (_movementType == MovementType::Clamped) {
        position += offset;
    } else if (_movementType == MovementType::Elastic) {
        // Past an edge by the rubber's measure, as a drag that far would be; LateUpdate springs
        // it back.
        position += offset;
        if (offset.x != 0) {
            position.x -= RubberDelta(offset.x, _viewBounds.Size().x);
        }
        if (offset.y != 0) {
            position.y -= RubberDelta(offset.y, _viewBounds.Size().y);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
    // The handles stay in `_bars`, so OnEnable can subscribe to the same bars again.
    for (int axis = 0; axis < 2; ++axis) {
        if (Scrollbar* bar = _bars[axis].Get()) {
            bar->onValueChanged.Remove(_barTokens[axis]);
        }
        _barTokens[axis] = 0;
    }
}

// Runs in a fixed order: move the released content, sample the drag speed, then look for changes,
// so the bars and listeners see this frame's final position.
void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) {
        return;
    }
    UpdateBounds();
    const float dt = static_cast<float>(Time::UnscaledDeltaTime());
    // With no proposed move, this is how far the content already lies past an edge.
    const Vector2 offset = CalculateOffset({});
    if (!_dragging && dt > 0 && (!(offset == Vector2{}) || !(_velocity == Vector2{}))) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (_movementType == MovementType::Elastic && Get(offset, axis) != 0) {
                float speed = Get(_velocity, axis);
                // The target is the edge itself: the current position plus the remaining offset,
                // worked out anew each frame.
                At(position, axis) =
                    SmoothDamp(Get(position, axis), Get(position, axis) + Get(offset, axis), speed,
                               _elasticity, dt);
                // Below one unit per second the speed counts as zero, so the motion can come to
                // rest.
                if (std::fabs(speed) < 1) {
                    speed = 0;
                }
                At(_velocity, axis) = speed;
            } else if (_inertia) {
                // The power makes the slowdown independent of frame rate: at a rate of 0.135, half
                // a second leaves about 0.37 of the speed, however many frames it took.
                At(_velocity, axis) *= std::pow(_decelerationRate, dt);
                if (std::fabs(Get(_velocity, axis)) < 1) {
                    At(_velocity, axis) = 0;
                }
                At(position, axis) += Get(_velocity, axis) * dt;
            } else {
                At(_velocity, axis) = 0;
            }
        }
        // Coasting may have carried the position over an edge, so it is brought back before it is
        // applied.
        if (_movementType == MovementType::Clamped) {
            position += CalculateOffset(position - content->AnchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia && dt > 0) {
        const Vector2 newVelocity = (content->AnchoredPosition() - _prevPosition) / dt;
        // Blends in a share of the new speed, about a sixth at 60 frames per second, so one uneven
        // frame does not decide the throw. From 0.1 s upwards the new speed replaces the old one.
        _velocity = Vector2::Lerp(_velocity, newVelocity, std::min(1.0f, dt * 10));
    }
    const Vector2 now = content->AnchoredPosition();
    if (!_hasPrev || !(_viewBounds == _prevViewBounds) || !(_contentBounds == _prevContentBounds) ||
        !(now == _prevPosition)) {
        UpdateScrollbars();
        // The first pass only records a baseline and sets the bars, without raising the event.
        if (_hasPrev) {
            onValueChanged.Raise(NormalizedPosition());
        }
        _prevViewBounds = _viewBounds;
        _prevContentBounds = _contentBounds;
        // `now` was read before the event, so if a listener moves the content, the next frame
        // notices the difference.
        _prevPosition = now;
        _hasPrev = true;
    }
}

Vector2 ScrollRect::NormalizedPosition() {
    UpdateBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float contentSize = Get(_contentBounds.Size(), axis);
        const float viewSize = Get(_viewBounds.Size(), axis);
        const float viewMin = Get(_viewBounds.min, axis);
        const float contentMin = Get(_contentBounds.min, axis);
        // Content that fits has nothing to scroll, and the division below would be by almost zero,
        // so the result is simply one end or the other.
        if (contentSize <= viewSize + 0.001f) {
            At(out, axis) = viewMin > contentMin ? 1.0f : 0.0f;
        } else {
            // View 0..400 and content -300..1300 give 300 / 1200 = 0.25. The result is not
            // clamped, so content pulled past an edge reads below 0 or above 1.
            At(out, axis) = (viewMin - contentMin) / (contentSize - viewSize);
        }
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedAxis(position.x, 0);
    SetNormalizedAxis(position.y, 1);
}

// The inverse of NormalizedPosition: for 0.25 with 1200 hidden, the content's lower edge goes 300
// below the view's. It sets the position directly, so it also moves an axis that is switched off
// for dragging.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* content = _content.Get();
    if (!content) {
        return;
    }
    UpdateBounds();
    const float hidden = Get(_contentBounds.Size(), axis) - Get(_viewBounds.Size(), axis);
    const float wantedMin = Get(_viewBounds.min, axis) - value * hidden;
    Vector2 position = content->AnchoredPosition();
    const float shift = wantedMin - Get(_contentBounds.min, axis);
    // Ignoring tiny shifts keeps rounding from stopping the content's motion.
    if (std::fabs(shift) > 0.01f) {
        At(position, axis) += shift;
        content->SetAnchoredPosition(position);
        At(_velocity, axis) = 0;
        UpdateBounds();
    }
}

void ScrollRect::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("content", _content);
    v.Field("viewport", _viewport);
    v.Field("horizontalScrollbar", _bars[0]);
    v.Field("verticalScrollbar", _bars[1]);
    v.Field("horizontal", _horizontal);
    v.Field("vertical", _vertical);
    v.Field("scrollSensitivity", _scrollSensitivity);
    v.Field("movementType", _movementType);
    v.Field("elasticity", _elasticity);
    v.Field("inertia", _inertia);
    v.Field("decelerationRate", _decelerationRate);
}

}  // namespace Engine
