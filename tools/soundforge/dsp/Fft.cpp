/*
 * Reorders the samples by bit-reversed index, then merges ever longer blocks in place. The result
 * is not scaled by 1/n.
 */
#include "dsp/Fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace SoundForge {

void Fft::Transform(std::vector<std::complex<double>>& data) {
    const std::size_t n = data.size();
    // `j` counts in step with `i` but with its bits reversed: for n = 8, i = 1, 2, 3 gives j = 4,
    // 2, 6. Swapping only when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(data[i], data[j]);
        }
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = data[i + k];
                const std::complex<double> v = data[i + k + length / 2] * w;
                data[i + k] = u + v;
                data[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace SoundForge
