/*
 * Derives a rectangle and a local position from anchors, pivot, size delta and anchored position,
 * measured against the parent's rectangle with y up. A setter that changes an input refreshes at
 * once, and the readers of derived values refresh again to pick up changes above them. Shape
 * versions tell a child whether its parent's rectangle changed, and a key built from the ancestors
 * guards the cached world matrix.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiCast.h"

namespace Engine {

GW_REGISTER_COMPONENT(RectTransform)

namespace {
// Null at a root and under a parent with a plain transform. Both count as an empty parent
// rectangle, so the size delta alone sets the size.
const RectTransform* ParentRectTransform(const RectTransform& rt) {
    GameObject* parent = rt.GetGameObject().Parent();
    return parent ? UiAs<RectTransform>(&parent->GetTransform()) : nullptr;
}
}  // namespace

void RectTransform::Changed() {
    // Set before the refresh, which otherwise returns early when the parent is unchanged.
    _dirty = true;
    Touch();
    Refresh();
}

void RectTransform::Awake() {
    Refresh();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Setting an equal value does nothing, which lets layout run repeatedly without causing
    // changes.
    if (!(v == _anchorMin)) {
        _anchorMin = v;
        Changed();
    }
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (!(v == _anchorMax)) {
        _anchorMax = v;
        Changed();
    }
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Each call refreshes by itself, so in between the rectangle briefly mixes the new minimum
    // with the old maximum.
    SetAnchorMin(min);
    SetAnchorMax(max);
}

void RectTransform::SetPivot(Vector2 v) {
    if (!(v == _pivot)) {
        _pivot = v;
        Changed();
    }
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (!(v == _anchoredPosition)) {
        _anchoredPosition = v;
        Changed();
    }
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (!(v == _sizeDelta)) {
        _sizeDelta = v;
        Changed();
    }
}

Vector2 RectTransform::OffsetMin() const {
    // Position (10, 0), size delta (100, 40) and pivot (0.5, 0.5) give (-40, -20).
    return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2{1, 1} - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and keeps OffsetMax in place: raising x by 10 at pivot 0.25
    // narrows the rectangle by 10 and shifts the position by 7.5.
    Vector2 offset = v - OffsetMin();
    SetSizeDelta(_sizeDelta - offset);
    SetAnchoredPosition(_anchoredPosition + Vector2::Scale(offset, Vector2{1, 1} - _pivot));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    // The mirror case: the position shifts by the pivot's share of the growth, so OffsetMin stays
    // put.
    Vector2 offset = v - OffsetMax();
    SetSizeDelta(_sizeDelta + offset);
    SetAnchoredPosition(_anchoredPosition + Vector2::Scale(offset, _pivot));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect parent = ParentRect();
    Vector2 delta = _sizeDelta;
    if (axis == Axis::Horizontal) {
        // The anchors already contribute their span of the parent: for a width of 250 in a parent
        // of 400 with anchors 0 and 0.5, the delta is 50.
        delta.x = size - parent.w * (_anchorMax.x - _anchorMin.x);
    } else {
        delta.y = size - parent.h * (_anchorMax.y - _anchorMin.y);
    }
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 amin = _anchorMin, amax = _anchorMax, delta = _sizeDelta, pos = _anchoredPosition;
    if (horizontal) {
        amin.x = amax.x = anchor;
        delta.x = size;
        // The position is that of the pivot, so inset 10, size 100 and pivot 0.5 give 60 from the
        // left edge and -60 from the right.
        pos.x = fromEnd ? -inset - size * (1 - _pivot.x) : inset + size * _pivot.x;
    } else {
        amin.y = amax.y = anchor;
        delta.y = size;
        pos.y = fromEnd ? -inset - size * (1 - _pivot.y) : inset + size * _pivot.y;
    }
    SetAnchors(amin, amax);
    SetSizeDelta(delta);
    SetAnchoredPosition(pos);
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentRectTransform(*this);
    return parent ? parent->GetRect() : Rect{};
}

// Brings the rectangle up to date, ancestors first. It recomputes only if an input here, the
// parent or the parent's shape changed; a parent that merely moved does not count, as positions
// are relative to it.
void RectTransform::Refresh() const {
    const RectTransform* parent = ParentRectTransform(*this);
    if (parent) {
        parent->Refresh();
    }
    const unsigned parentVersion = parent ? parent->_shapeVersion : 0;
    if (!_dirty && parent == _parentSeen && parentVersion == _parentVersionSeen) {
        return;
    }
    // The stamps are stored before the work, so that the children refreshed below, which call back
    // into this method, find it up to date.
    _dirty = false;
    _parentSeen = parent;
    _parentVersionSeen = parentVersion;
    const Rect p = parent ? parent->_rect : Rect{};
    const float w = p.w * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    const float h = p.h * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    // Local coordinates have the pivot at the origin: width 100 with pivot 0.25 spans -25 to 75.
    const Rect rect{-_pivot.x * w, -_pivot.y * h, w, h};
    // The anchored position counts from the point that lies the pivot's fraction between the
    // anchors: parent x -200 and width 400, anchors 0 and 0.5, pivot 0.5 give -100.
    const float refX = p.x + p.w * (_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x);
    const float refY = p.y + p.h * (_anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y);
    auto* self = const_cast<RectTransform*>(this);
    const Vector3 local{refX + _anchoredPosition.x, refY + _anchoredPosition.y, _localPosition.z};
    const bool shapeChanged = !(rect == _rect);
    if (shapeChanged || !(local == _localPosition)) {
        _rect = rect;
        self->_localPosition = local;
        ++_rectVersion;
        self->Touch();
    }
    if (shapeChanged) {
        // Counts changes of the rectangle but not pure moves, which leave the children's local
        // places as they are.
        ++_shapeVersion;
        // Children's places depend on this rectangle; bring them along now so that plain
        // transform reads (Position, LocalToWorld) are never stale.
        const GameObject& object = GetGameObject();
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            if (auto* child = UiAs<RectTransform>(&object.Child(i)->GetTransform())) {
                child->Refresh();
            }
        }
    }
}

Rect RectTransform::GetRect() const {
    Refresh();
    return _rect;
}

Vector2 RectTransform::Size() const {
    Refresh();
    return {_rect.w, _rect.h};
}

unsigned RectTransform::RectVersion() const {
    Refresh();
    return _rectVersion;
}

// Folds the version and address of each object up to the root into one number. A new version or
// another parent chain thus changes the key, barring a collision, and descendants need no notice.
uint64_t RectTransform::WorldKey() const {
    uint64_t key = 0x9E3779B97F4A7C15ull;
    for (const GameObject* node = &GetGameObject(); node; node = node->Parent()) {
        key = (key ^ node->GetTransform().Version()) * 0x100000001B3ull;
        key ^= reinterpret_cast<uintptr_t>(node) >> 4;
    }
    return key;
}

Matrix4x4 RectTransform::WorldMatrix() const {
    // Has to come before the key is taken, since a refresh can change the local position and touch
    // the transform.
    Refresh();
    const uint64_t key = WorldKey();
    if (key == _worldKey) {
        return _world;
    }
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    GameObject* parent = GetGameObject().Parent();
    if (!parent) {
        _world = local;
    } else if (auto* rt = UiAs<RectTransform>(&parent->GetTransform())) {
        _world = rt->WorldMatrix() * local;
    } else {
        _world = parent->GetTransform().LocalToWorld() * local;
    }
    _worldKey = key;
    return _world;
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    // Corners run lower-left, upper-left, upper-right, lower-right. The matrix call has already
    // refreshed the rectangle read next.
    const Matrix4x4 m = WorldMatrix();
    const Rect r = _rect;
    corners[0] = m.MultiplyPoint({r.x, r.y, 0});
    corners[1] = m.MultiplyPoint({r.x, r.y + r.h, 0});
    corners[2] = m.MultiplyPoint({r.x + r.w, r.y + r.h, 0});
    corners[3] = m.MultiplyPoint({r.x + r.w, r.y, 0});
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    // World y runs up from the bottom of the screen: at height 1080, screen y 80 becomes 1000.
    const Vector3 world{screenPoint.x, static_cast<float>(Screen::Height()) - screenPoint.y, 0};
    const Vector3 local = WorldMatrix().InverseAffine().MultiplyPoint(world);
    return {local.x, local.y};
}

Vector2 RectTransform::LocalToScreen(Vector2 localPoint) const {
    const Vector3 world = WorldMatrix().MultiplyPoint({localPoint.x, localPoint.y, 0});
    return {world.x, static_cast<float>(Screen::Height()) - world.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const Vector2 p = ScreenToLocal(screenPoint);
    const Rect r = GetRect();
    // Tested in local space, so rotation and scale are accounted for. Points on an edge count as
    // inside.
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.w && p.y <= r.y + r.h;
}

void RectTransform::SetLocalPosition(Vector3 p) {
    // The local position is derived; moving it moves the anchored position by the same amount.
    Refresh();
    Vector2 delta{p.x - _localPosition.x, p.y - _localPosition.y};
    _localPosition.z = p.z;
    SetAnchoredPosition(_anchoredPosition + delta);
    // A change in z alone leaves the anchored position equal and its setter idle, so the transform
    // is touched here as well.
    Touch();
}

void RectTransform::OnParentChanged() {
    _dirty = true;
    Refresh();
}

void RectTransform::Reflect(FieldVisitor& v) {
    Transform::Reflect(v);
    v.Field("anchorMin", _anchorMin);
    v.Field("anchorMax", _anchorMax);
    v.Field("pivot", _pivot);
    v.Field("anchoredPosition", _anchoredPosition);
    v.Field("sizeDelta", _sizeDelta);
    // The visitor fills the members past the setters, so the derived rectangle is rebuilt once
    // after all fields are read.
    if (v.GetMode() == FieldVisitor::Mode::Read) {
        Changed();
    }
}

}  // namespace Engine
