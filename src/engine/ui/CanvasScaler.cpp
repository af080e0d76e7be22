/*
 * Derives a canvas scale from the current screen size at each call, or returns the constant one.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Screen.h"

namespace Engine {

GW_REGISTER_COMPONENT(CanvasScaler)

float CanvasScaler::ScaleFactor() const {
    if (_mode == ScaleMode::ConstantPixelSize) {
        return _constantScale;
    }
    // The ratios below divide by both sides, and a logarithm needs a positive argument.
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0) {
        return 1.0f;
    }
    const float logWidth = std::log2(static_cast<float>(Screen::Width()) / _referenceResolution.x);
    const float logHeight =
        std::log2(static_cast<float>(Screen::Height()) / _referenceResolution.y);
    // With ratios 2 and 0.5 and a match of 0.5, the logarithms 1 and -1 blend to 0, a scale of 1;
    // a plain average would give 1.25.
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(_match)));
}

void CanvasScaler::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("uiScaleMode", _mode);
    v.Field("referenceResolution", _referenceResolution);
    v.Field("matchWidthOrHeight", _match);
    v.Field("scaleFactor", _constantScale);
}

}  // namespace Engine
