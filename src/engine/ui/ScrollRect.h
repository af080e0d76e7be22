#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Rect.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IScrollHandler.h"

namespace Engine {

class RectTransform;
class Scrollbar;

/// Scrolls a content rectangle inside a viewport by dragging. Elastic movement lets the content
/// be pulled past its edges with growing resistance and springs it back (`Elasticity` is the
/// spring's smoothing time, seconds); clamped movement stops it at the edges. With inertia the
/// content keeps moving after release, its speed multiplied by `DecelerationRate` per second.
/// Normalised positions run 0..1: horizontally 0 is the left edge, vertically 0 the bottom.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    GW_COMPONENT(ScrollRect, Component)
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    /// Raised with the normalised position whenever the content moved.
    Event<Vector2> onValueChanged;

    RectTransform* Content() const;
    void SetContent(RectTransform* content);
    /// The viewport; its own rectangle when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);
    /// Scroll bars kept in step with the content; dragging them scrolls it.
    Scrollbar* HorizontalScrollbar() const;
    void SetHorizontalScrollbar(Scrollbar* bar);
    Scrollbar* VerticalScrollbar() const;
    void SetVerticalScrollbar(Scrollbar* bar);
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds) { _elasticity = seconds; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }

    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool Dragging() const { return _dragging; }

    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    /// The mouse wheel moves the content `ScrollSensitivity` canvas units per notch, held at the
    /// edges as a drag is: clamped, or pulled past with the rubber's resistance and sprung back.
    void OnScroll(PointerEventData& eventData) override;
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float units) { _scrollSensitivity = units; }

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedAxis(float value, int axis);
    static float RubberDelta(float overStretching, float viewSize);
    void UpdateScrollbars();
    void Listen(Scrollbar* bar, int axis);

    Handle<Scrollbar> _bars[2];
    unsigned long long _barTokens[2] = {0, 0};
    Handle<RectTransform> _content;
    Handle<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _scrollSensitivity = 160;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;

    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStart;
    Vector2 _contentStart;
    Bounds _viewBounds, _contentBounds;
    Bounds _prevViewBounds, _prevContentBounds;
    Vector2 _prevPosition;
    bool _hasPrev = false;
};

}  // namespace Engine
