#pragma once

#include <cmath>

#include "dsp/Buffer.h"

namespace SoundForge {

/// A circular delay with fractional reads: echoes, flangers, chorus, plucked strings.
class DelayLine {
public:
    explicit DelayLine(double maxSeconds) : _line(Samples(maxSeconds) + 4, 0.0f) {}

    void Write(float x) {
        _line[_write] = x;
        _write = (_write + 1) % _line.size();
    }
    /// The value written `delaySamples` writes ago (at least 1), linearly interpolated.
    float Read(double delaySamples) const {
        const double size = static_cast<double>(_line.size());
        delaySamples = std::fmin(std::fmax(delaySamples, 1.0), size - 2.0);
        double position = static_cast<double>(_write) - delaySamples;
        if (position < 0.0) {
            position += size;
        }
        const std::size_t i0 = static_cast<std::size_t>(position);
        const std::size_t i1 = (i0 + 1) % _line.size();
        const float fraction = static_cast<float>(position - static_cast<double>(i0));
        return _line[i0] + (_line[i1] - _line[i0]) * fraction;
    }

private:
    Buffer _line;
    std::size_t _write = 0;
};

}  // namespace SoundForge
