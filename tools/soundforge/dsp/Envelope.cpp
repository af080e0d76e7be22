/*
 * Evaluates breakpoint curves by finding the segment around a time and bending between its ends.
 * Points must be added in time order, as nothing sorts them.
 */
#include "dsp/Envelope.h"

#include <cmath>

namespace SoundForge {

Envelope Envelope::Adsr(double attack, double decay, double sustain, double releaseAt,
                        double release) {
    Envelope envelope({{0.0, 0.0}, {attack, 1.0}, {attack + decay, sustain, 0.6}});
    // A release that falls before the decay ends is postponed: with attack 0.1, decay 0.2 and
    // releaseAt 0.2, it starts at 0.3.
    if (releaseAt > attack + decay) {
        envelope.Add(releaseAt, sustain);
    }
    envelope.Add(std::fmax(releaseAt, attack + decay) + release, 0.0, 0.5);
    return envelope;
}

Envelope& Envelope::Add(double time, double value, double curve) {
    _points.push_back({time, value, curve});
    return *this;
}

double Envelope::At(double time) const {
    if (_points.empty()) {
        return 0.0;
    }
    if (time <= _points.front().time) {
        return _points.front().value;
    }
    if (time >= _points.back().time) {
        return _points.back().value;
    }
    // Going back in time restarts the search from the first segment.
    if (_cursor + 1 >= _points.size() || _points[_cursor].time > time) {
        _cursor = 0;
    }
    while (_points[_cursor + 1].time < time) {
        ++_cursor;
    }
    const Point& a = _points[_cursor];
    const Point& b = _points[_cursor + 1];
    const double span = b.time - a.time;
    double fraction = span > 0.0 ? (time - a.time) / span : 1.0;
    if (b.curve != 1.0) {
        fraction = std::pow(fraction, b.curve);
    }
    return a.value + (b.value - a.value) * fraction;
}

double Percussive(double time, double attack, double decay) {
    if (time < 0.0) {
        return 0.0;
    }
    if (time < attack) {
        // With a zero attack this branch is not reached, so nothing divides by zero.
        return time / attack;
    }
    // 6.9077 is ln(1000), so the level is 0.001, or -60 dB, at attack + decay.
    return std::exp(-6.9077 * (time - attack) / decay);
}

}  // namespace SoundForge
