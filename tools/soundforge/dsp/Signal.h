#pragma once

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "dsp/Biquad.h"
#include "dsp/Buffer.h"

/// Whole-buffer helpers shared by the recipes: rendering from a per-sample function, mixing
/// layers at a time offset, gains, fades, drive and resampling.
namespace SoundForge::Signal {

/// Calls `sample(t)` for each sample time t in seconds.
template <typename Function>
Buffer Render(double seconds, Function&& sample) {
    Buffer output(Samples(seconds), 0.0f);
    for (std::size_t i = 0; i < output.size(); ++i) {
        output[i] = static_cast<float>(sample(static_cast<double>(i) * SampleDuration));
    }
    return output;
}

/// Applies `process(x)` to each sample in place (filters, drive).
template <typename Function>
void Map(Buffer& buffer, Function&& process) {
    for (float& x : buffer) {
        x = static_cast<float>(process(x));
    }
}

/// Adds `layer` times `gain` into `target` from `atSeconds` on, growing `target` as needed.
void MixInto(Buffer& target, const Buffer& layer, double atSeconds = 0.0, double gain = 1.0);
Buffer Concat(std::initializer_list<Buffer> parts);
void Gain(Buffer& buffer, double gain);
void FadeIn(Buffer& buffer, double seconds);
void FadeOut(Buffer& buffer, double seconds);
void Filter(Buffer& buffer, Biquad filter);
/// Soft saturation; `drive` 1 is gentle, 10 is a fuzz.
void Drive(Buffer& buffer, double drive);
/// Plays the buffer back `speed` times faster (pitch and tempo together), linear interpolation.
Buffer Resample(const Buffer& buffer, double speed);
Buffer Reversed(const Buffer& buffer);
double Peak(const Buffer& buffer);

inline constexpr double TwoPi = 2.0 * std::numbers::pi;

/// Frequency ratio of a pitch interval.
inline double Semitones(double semitones) {
    return std::exp2(semitones / 12.0);
}
/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double Note(double midi) {
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

}  // namespace SoundForge::Signal
