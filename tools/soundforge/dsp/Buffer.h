#pragma once

#include <vector>

namespace SoundForge {

/// Every sound is rendered mono at one rate.
inline constexpr int SampleRate = 44100;
inline constexpr double SampleDuration = 1.0 / SampleRate;

using Buffer = std::vector<float>;

inline int Samples(double seconds) {
    return static_cast<int>(seconds * SampleRate + 0.5);
}

}  // namespace SoundForge
