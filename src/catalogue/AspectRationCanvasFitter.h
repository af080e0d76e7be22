#pragma once

#include "engine/core/Component.h"

namespace Gigglewick {

/// Sits next to the UI root's scaler: screens up to twice as tall as wide keep the reference
/// height (weight 1); taller ones keep the width (weight 0), so nothing is cut at the sides.
class AspectRationCanvasFitter : public Engine::Component {
    GW_COMPONENT(AspectRationCanvasFitter, Engine::Component)
public:
    /// The scaler weight for a screen of these pixels.
    static float MatchFor(int width, int height);

protected:
    void Awake() override;
};

}  // namespace Gigglewick
