/*
 * Sets the canvas scaler's width-or-height weight once, in Awake, from the screen's pixel size.
 */
#include "catalogue/AspectRationCanvasFitter.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(AspectRationCanvasFitter)

float AspectRationCanvasFitter::MatchFor(int width, int height) {
    if (width <= 0) {
        return 1.0f;
    }
    // Integer division: 2159 by 1080 gives 1 and so weight 1, while 2160 by 1080 gives 2 and
    // weight 0.
    return height / width < 2 ? 1.0f : 0.0f;
}

void AspectRationCanvasFitter::Awake() {
    auto* scaler = GetComponent<Engine::CanvasScaler>();
    if (!scaler) {
        Engine::Log::Error("Aspect ratio fitter: no canvas scaler on its object", this);
        return;
    }
    scaler->SetMatchWidthOrHeight(MatchFor(Engine::Screen::Width(), Engine::Screen::Height()));
}

}  // namespace Gigglewick
