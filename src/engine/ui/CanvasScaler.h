#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

/// Scales a root canvas so that a layout authored for `ReferenceResolution` fits any screen.
/// With ScaleWithScreenSize the factor blends, in log space, the width ratio (match 0) and the
/// height ratio (match 1); ConstantPixelSize uses `ScaleFactor` as given.
class CanvasScaler : public Component {
    GW_COMPONENT(CanvasScaler, Component)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode Mode() const { return _mode; }
    void SetMode(ScaleMode mode) { _mode = mode; }
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 r) { _referenceResolution = r; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = Mathf::Clamp01(match); }
    void SetConstantScaleFactor(float s) { _constantScale = s > 0 ? s : 1.0f; }

    /// The factor for the current screen.
    float ScaleFactor() const;

    void Reflect(FieldVisitor& visitor) override;

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1080, 1920};
    float _match = 0;
    float _constantScale = 1;
};

}  // namespace Engine
