#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace Engine {

/// The seedable random source of the app. `Random::Shared()` is the process-wide instance that
/// `--seed` sets; tests reseed it so that every run is the same.
class Random {
public:
    explicit Random(uint64_t seed = 0x5EED) : _engine(seed) {}
    void Seed(uint64_t seed) { _engine.seed(seed); }

    /// Uniform in [min, max].
    float Range(float min, float max) { return min + (max - min) * static_cast<float>(Unit()); }
    /// Uniform in [min, max); returns min when the range is empty.
    int Range(int min, int max) {
        if (max <= min) {
            return min;
        }
        return min + static_cast<int>(Below(static_cast<uint64_t>(max - min)));
    }
    /// Uniform in [0, 1).
    double Unit() { return static_cast<double>(_engine() >> 11) * (1.0 / 9007199254740992.0); }

    template <class T>
    void Shuffle(std::vector<T>& list) {
        for (size_t i = list.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(Below(i));
            std::swap(list[i - 1], list[j]);
        }
    }

    static Random& Shared();

private:
    // Lemire-free rejection sampling keeps results identical across standard libraries.
    uint64_t Below(uint64_t n) {
        uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        uint64_t v;
        do {
            v = _engine();
        } while (v >= limit);
        return v % n;
    }
    std::mt19937_64 _engine;
};

}  // namespace Engine
