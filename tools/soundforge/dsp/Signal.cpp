/*
 * Edits and combines whole sample buffers. Some helpers change the buffer they are given, while
 * Concat, Resample and Reversed build a new one. Times in seconds become sample counts through
 * Samples, and fades are limited to the buffer's length.
 */
#include "dsp/Signal.h"

#include <algorithm>

namespace SoundForge::Signal {

void MixInto(Buffer& target, const Buffer& layer, double atSeconds, double gain) {
    // Negative start times count as 0.
    const std::size_t offset = static_cast<std::size_t>(Samples(std::max(atSeconds, 0.0)));
    if (target.size() < offset + layer.size()) {
        target.resize(offset + layer.size(), 0.0f);
    }
    const float g = static_cast<float>(gain);
    for (std::size_t i = 0; i < layer.size(); ++i) {
        target[offset + i] += layer[i] * g;
    }
}

Buffer Concat(std::initializer_list<Buffer> parts) {
    Buffer output;
    for (const Buffer& part : parts) {
        output.insert(output.end(), part.begin(), part.end());
    }
    return output;
}

void Gain(Buffer& buffer, double gain) {
    const float g = static_cast<float>(gain);
    for (float& x : buffer) {
        x *= g;
    }
}

void FadeIn(Buffer& buffer, double seconds) {
    const std::size_t n = std::min(buffer.size(), static_cast<std::size_t>(Samples(seconds)));
    for (std::size_t i = 0; i < n; ++i) {
        // The ramp begins at exactly 0; over four samples it is 0, 0.25, 0.5, 0.75. An empty range
        // skips the loop, so n = 0 never divides.
        buffer[i] *= static_cast<float>(i) / static_cast<float>(n);
    }
}

void FadeOut(Buffer& buffer, double seconds) {
    const std::size_t n = std::min(buffer.size(), static_cast<std::size_t>(Samples(seconds)));
    const std::size_t start = buffer.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        // Over four samples the factors are 1, 0.75, 0.5, 0.25: the last sample is quiet but not
        // zero.
        buffer[start + i] *= static_cast<float>(n - i) / static_cast<float>(n);
    }
}

// The filter is a copy, so the caller's own state does not advance.
void Filter(Buffer& buffer, Biquad filter) {
    for (float& x : buffer) {
        x = filter.Process(x);
    }
}

void Drive(Buffer& buffer, double drive) {
    // Scales the curve so that an input of 1 still comes out as 1 at any positive drive.
    const double norm = 1.0 / std::tanh(drive);
    for (float& x : buffer) {
        x = static_cast<float>(std::tanh(x * drive) * norm);
    }
}

Buffer Resample(const Buffer& buffer, double speed) {
    if (buffer.empty() || speed <= 0.0) {
        return {};
    }
    const std::size_t count = static_cast<std::size_t>(static_cast<double>(buffer.size()) / speed);
    Buffer output(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const double position = static_cast<double>(i) * speed;
        const std::size_t i0 = static_cast<std::size_t>(position);
        // Past the last sample there is no neighbour, so it is held: four samples at speed 0.5
        // give eight, and the last, at position 3.5, repeats sample 3.
        const std::size_t i1 = std::min(i0 + 1, buffer.size() - 1);
        const float fraction = static_cast<float>(position - static_cast<double>(i0));
        output[i] = buffer[i0] + (buffer[i1] - buffer[i0]) * fraction;
    }
    return output;
}

Buffer Reversed(const Buffer& buffer) {
    return Buffer(buffer.rbegin(), buffer.rend());
}

double Peak(const Buffer& buffer) {
    float peak = 0.0f;
    for (float x : buffer) {
        peak = std::max(peak, std::fabs(x));
    }
    return peak;
}

}  // namespace SoundForge::Signal
