#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/render/Rect.h"

namespace Engine {

/// A transform that places a rectangle inside its parent's rectangle. UI space has y pointing
/// up (anchor (0, 0) is the parent's bottom-left corner, (1, 1) its top-right); a root canvas
/// maps it onto the screen, whose pixels are the world units.
///
/// The rectangle is derived from the parent's: its size is the anchors' share of the parent
/// plus `SizeDelta`, and the pivot sits at `AnchoredPosition` from the anchor reference point.
/// The result is kept up to date eagerly: a change recomputes this rectangle and, only when its
/// size changed, its children's; each keeps version counters, so reading it costs a compare.
class RectTransform : public Transform {
    GW_COMPONENT(RectTransform, Transform)
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 v);
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 v);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v);
    /// Lower-left corner relative to the lower-left anchor; upper-right likewise.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);
    /// Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Pins the rectangle to one parent edge at `inset` with `size` (what layout groups do).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Fills the parent: anchors (0,0)-(1,1), no offsets.
    void Stretch();

    /// The rectangle in local space: x, y is its lower-left corner relative to the pivot.
    Rect GetRect() const;
    Vector2 Size() const;
    /// World corners in the order lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    /// Local-to-world with every rectangle above brought up to date.
    Matrix4x4 WorldMatrix() const;
    /// Changes whenever the rectangle (size or place in the parent) changes.
    unsigned RectVersion() const;
    /// Screen pixels (top-left origin, y down) to this rectangle's local space, and back.
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    Vector2 LocalToScreen(Vector2 localPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    void SetLocalPosition(Vector3 p) override;
    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnParentChanged() override;

private:
    void Changed();
    void Refresh() const;
    Rect ParentRect() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100, 100};

    // Derived state; refreshed on read.
    mutable Rect _rect;
    mutable unsigned _rectVersion = 1;
    mutable unsigned _shapeVersion = 1;
    mutable bool _dirty = true;
    mutable const RectTransform* _parentSeen = nullptr;
    // Local-to-world, valid while the versions of this transform and all above it hash to
    // `_worldKey`.
    uint64_t WorldKey() const;
    mutable Matrix4x4 _world;
    mutable uint64_t _worldKey = 0;
    mutable unsigned _parentVersionSeen = 0;
};

}  // namespace Engine
