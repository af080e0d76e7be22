#pragma once

#include <cstdint>

namespace ProjectConstants {

/// The mini-games' effect sounds, one bit each; authored as their integer values.
enum class SoundType : int32_t {
    MatchGamePositive = 1,
    MatchGameNegative = 2,
    Hit = 4,
    RowGameFail = 8,
    HitRowGameWin = 16,
    /// The press click of the app's buttons, played through the same packs.
    ButtonClick = 32,
};

}  // namespace ProjectConstants
