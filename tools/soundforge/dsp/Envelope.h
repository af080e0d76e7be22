#pragma once

#include <initializer_list>
#include <vector>

namespace SoundForge {

/// A breakpoint curve: value over time in seconds, held flat before the first and after the last
/// point. Each segment bends by its end point's `curve` (1 straight, >1 slow start, <1 fast start).
/// Used for amplitudes, pitches, filter sweeps and vowel positions alike.
class Envelope {
public:
    struct Point {
        double time;
        double value;
        double curve = 1.0;
    };

    Envelope() = default;
    Envelope(std::initializer_list<Point> points) : _points(points) {}
    explicit Envelope(std::vector<Point> points) : _points(std::move(points)) {}
    /// A constant.
    static Envelope Constant(double value) { return Envelope({{0.0, value}}); }
    /// Attack, decay to sustain, hold until `releaseAt`, release to zero.
    static Envelope Adsr(double attack, double decay, double sustain, double releaseAt,
                         double release);

    Envelope& Add(double time, double value, double curve = 1.0);
    /// Fast forward reads are cheap: the last segment found is remembered.
    double At(double time) const;
    double End() const { return _points.empty() ? 0.0 : _points.back().time; }

private:
    std::vector<Point> _points;
    mutable std::size_t _cursor = 0;
};

/// An exponential percussive decay: a short linear attack, then a fall of 60 dB over `decay`.
double Percussive(double time, double attack, double decay);

}  // namespace SoundForge
