#pragma once

#include <cstdint>

namespace SoundForge {

/// Small seeded generator (splitmix64). We keep our own instead of <random> because the
/// standard distributions may differ between library versions, and every sound must come out
/// byte for byte the same on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : _state(seed) {}

    std::uint64_t NextU64() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double Uniform() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [-1, 1).
    double Bipolar() { return Uniform() * 2.0 - 1.0; }
    double Range(double low, double high) { return low + (high - low) * Uniform(); }
    /// Uniform integer in [0, count).
    int Index(int count) { return static_cast<int>(Uniform() * count); }
    /// A cheap bell-shaped value with mean 0 and deviation about 1.
    double Gauss() { return (Uniform() + Uniform() + Uniform() + Uniform() - 2.0) * 1.7320508; }
    /// A fresh generator for a sub-part, so that adding draws in one part leaves others alone.
    Random Fork() { return Random(NextU64()); }

private:
    std::uint64_t _state;
};

}  // namespace SoundForge
