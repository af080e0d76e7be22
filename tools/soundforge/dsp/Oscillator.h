#pragma once

#include <cmath>
#include <numbers>

#include "dsp/Buffer.h"

namespace SoundForge {

enum class Wave { Sine, Triangle, Saw, Square, Pulse };

/// A phase accumulator that reads one of the classic waves. Saw, square and pulse are
/// band-limited with polyBLEP corrections, so swept tones do not alias into hiss.
class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine, double phase = 0.0) : _wave(wave), _phase(phase) {}

    /// Width of the high part for `Wave::Pulse`, 0..1.
    void SetPulseWidth(double width) { _width = width; }
    void SetPhase(double phase) { _phase = phase - std::floor(phase); }
    double Phase() const { return _phase; }

    /// One sample at `frequency` Hz (negative or zero frequencies are allowed for FM).
    float Next(double frequency) {
        const double dt = frequency * SampleDuration;
        double value = 0.0;
        switch (_wave) {
            case Wave::Sine:
                value = std::sin(2.0 * std::numbers::pi * _phase);
                break;
            case Wave::Triangle:
                value = 1.0 - 4.0 * std::fabs(_phase - 0.5);
                break;
            case Wave::Saw:
                value = 2.0 * _phase - 1.0 - Blep(_phase, dt);
                break;
            case Wave::Square:
            case Wave::Pulse: {
                const double width = _wave == Wave::Square ? 0.5 : _width;
                value = _phase < width ? 1.0 : -1.0;
                value += Blep(_phase, dt);
                double shifted = _phase - width;
                shifted -= std::floor(shifted);
                value -= Blep(shifted, dt);
                value += (0.5 - width) * 2.0;  // keep the mean at zero for narrow pulses
                break;
            }
        }
        _phase += dt;
        _phase -= std::floor(_phase);
        return static_cast<float>(value);
    }

private:
    // Two-sample polynomial smoothing of a unit step at phase 0.
    static double Blep(double t, double dt) {
        dt = std::fabs(dt);
        if (dt <= 0.0) {
            return 0.0;
        }
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }

    Wave _wave;
    double _phase;
    double _width = 0.5;
};

}  // namespace SoundForge
