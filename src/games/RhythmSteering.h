#pragma once

#include "games/RhythmGame.h"

namespace Gigglewick {

/// The drag, in screen pixels, that carries the ball towards the panel it is jumping to,
/// `offset` world units beside its centre, at most `maxPixels` either way: how a good player
/// steers. 0 when no panel is ahead.
float SteeringDrag(const RhythmGame& game, float screenWidth, float maxPixels = 30.0f,
                   float offset = 0.0f);

}  // namespace Gigglewick
