#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Canvas;
class RectTransform;
struct UiDrawContext;

/// Base of everything a canvas draws. A graphic with `RaycastTarget` set catches the pointer
/// inside its rectangle (even when transparent), which is how the event system finds targets.
class Graphic : public Component {
    GW_COMPONENT(Graphic, Component)
public:
    Color GetColor() const { return _color; }
    virtual void SetColor(Color color);
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }
    /// Multiplies the colour: set by a selectable's colour transition, never authored.
    Color TintColor() const { return _tint; }
    void SetTintColor(Color tint) { _tint = tint; }

    RectTransform& GetRectTransform() const;
    /// The nearest enabled canvas at or above this object.
    Canvas* GetCanvas() const;

    /// Draws the graphic; the renderer has set the clip.
    virtual void Draw(UiDrawContext& context) = 0;
    /// Whether the screen point (pixels, y down) falls on this graphic.
    virtual bool HitTest(Vector2 screenPoint) const;

    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    /// Colour, tint and group alpha together.
    Color FinalColor(float groupAlpha) const;

    Color _color = Color::White();
    bool _raycastTarget = true;
    Color _tint = Color::White();
};

}  // namespace Engine
