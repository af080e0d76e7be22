/*
 * Turns the ball's sideways distance to its target panel into a limited drag in pixels.
 */
#include "games/RhythmSteering.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "games/RhythmTrackPanel.h"

namespace Gigglewick {

float SteeringDrag(const RhythmGame& game, float screenWidth, float maxPixels, float offset) {
    const RhythmTrackPanel* next = game.Target();
    if (!next || !game.ball) {
        return 0.0f;
    }
    const float dx =
        next->GetGameObject().GetTransform().Position().x + offset - game.ball->Position().x;
    // At sensitivity 10 on a 1000-pixel screen, 0.2 units gives 20 pixels; 0.5 would give 50 and
    // is cut to the default 30.
    return std::clamp(dx / game.ballSensitivity * screenWidth, -maxPixels, maxPixels);
}

}  // namespace Gigglewick
