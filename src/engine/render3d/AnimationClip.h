#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class Interpolation {
    Linear,
    Smooth,  ///< Catmull-Rom through the keys: no stops at keys, eased at the ends.
};

struct Keyframe {
    float time = 0;  ///< Seconds.
    Vector3 value;
};

/// Keys of one part. Values are offsets from the part's authored transform: positions and Euler
/// rotations add to it, scales multiply it, so clips stay small and survive edits of the model.
struct AnimationTrack {
    std::string part;
    int partIndex = -1;
    std::vector<Keyframe> position;
    std::vector<Keyframe> rotation;
    std::vector<Keyframe> scale;
};

/// Keyframed part transforms over `length` seconds.
struct AnimationClip {
    float length = 1;
    bool loop = true;
    Interpolation interpolation = Interpolation::Smooth;
    std::vector<AnimationTrack> tracks;

    /// Value of `keys` at `time` (already wrapped or clamped into the clip); `fallback` when
    /// there are no keys.
    Vector3 Sample(const std::vector<Keyframe>& keys, float time, Vector3 fallback) const;
    /// Maps a running time onto the clip: wraps when looping, holds the last frame otherwise.
    float LocalTime(float time) const;
};

}  // namespace Engine
