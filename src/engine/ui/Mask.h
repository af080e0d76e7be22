#pragma once

#include "engine/core/Component.h"

namespace Engine {

/// Clips the children of its object to its rectangle, for drawing and for the pointer. The
/// clip is the rectangle's screen bounds (masks are rectangles here, not the picture's shape).
/// The object's own graphic is drawn only with `ShowMaskGraphic`; it still catches the pointer.
class Mask : public Component {
    GW_COMPONENT(Mask, Component)
public:
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { _showMaskGraphic = show; }

    void Reflect(FieldVisitor& visitor) override;

private:
    bool _showMaskGraphic = true;
};

}  // namespace Engine
