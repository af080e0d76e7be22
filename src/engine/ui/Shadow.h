#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

/// A drop shadow: the graphic on the same object is drawn once more beneath itself, moved by
/// `EffectDistance` (canvas units, y up) and in `EffectColor` (its alpha times the graphic's).
class Shadow : public Component {
    GW_COMPONENT(Shadow, Component)
public:
    Color EffectColor() const { return _effectColor; }
    void SetEffectColor(Color color) { _effectColor = color; }
    Vector2 EffectDistance() const { return _effectDistance; }
    void SetEffectDistance(Vector2 distance) { _effectDistance = distance; }
    bool UseGraphicAlpha() const { return _useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value) { _useGraphicAlpha = value; }

    void Reflect(FieldVisitor& visitor) override;

private:
    Color _effectColor{0, 0, 0, 0.5f};
    Vector2 _effectDistance{1, -1};
    bool _useGraphicAlpha = true;
};

}  // namespace Engine
