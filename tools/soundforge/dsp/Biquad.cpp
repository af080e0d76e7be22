/*
 * Turns a filter type, frequency, Q and gain into the five coefficients that Process applies to
 * each sample. Set changes only the coefficients and keeps the two delay values, so retuning a
 * running filter does not clear its history.
 */
#include "dsp/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/Buffer.h"

namespace SoundForge {

void Biquad::Set(FilterType type, double frequency, double q, double gainDb) {
    // At 44100 Hz the upper limit is 21609 Hz, which keeps w below pi and its sine positive.
    frequency = std::clamp(frequency, 10.0, SampleRate * 0.49);
    const double w = 2.0 * std::numbers::pi * frequency / SampleRate;
    const double cosw = std::cos(w);
    // Q must be above zero, since it divides here.
    const double alpha = std::sin(w) / (2.0 * q);
    // Dividing by 40 gives the square root of the amplitude gain. At 12 dB, a is about 2, and the
    // peak filter reaches a * a, about 4, at its centre.
    const double a = std::pow(10.0, gainDb / 40.0);
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
        case FilterType::LowPass:
            b0 = (1 - cosw) / 2, b1 = 1 - cosw, b2 = (1 - cosw) / 2;
            a0 = 1 + alpha, a1 = -2 * cosw, a2 = 1 - alpha;
            break;
        case FilterType::HighPass:
            b0 = (1 + cosw) / 2, b1 = -(1 + cosw), b2 = (1 + cosw) / 2;
            a0 = 1 + alpha, a1 = -2 * cosw, a2 = 1 - alpha;
            break;
        case FilterType::BandPass:
            // Numerator and denominator match at the centre frequency, so the gain there is 1 for
            // any Q.
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * cosw, a2 = 1 - alpha;
            break;
        case FilterType::Notch:
            b0 = 1, b1 = -2 * cosw, b2 = 1;
            a0 = 1 + alpha, a1 = -2 * cosw, a2 = 1 - alpha;
            break;
        case FilterType::Peak:
            b0 = 1 + alpha * a, b1 = -2 * cosw, b2 = 1 - alpha * a;
            a0 = 1 + alpha / a, a1 = -2 * cosw, a2 = 1 - alpha / a;
            break;
        case FilterType::LowShelf: {
            const double s = 2 * std::sqrt(a) * alpha;
            b0 = a * ((a + 1) - (a - 1) * cosw + s);
            b1 = 2 * a * ((a - 1) - (a + 1) * cosw);
            b2 = a * ((a + 1) - (a - 1) * cosw - s);
            a0 = (a + 1) + (a - 1) * cosw + s;
            a1 = -2 * ((a - 1) + (a + 1) * cosw);
            a2 = (a + 1) + (a - 1) * cosw - s;
            break;
        }
        case FilterType::HighShelf: {
            const double s = 2 * std::sqrt(a) * alpha;
            b0 = a * ((a + 1) + (a - 1) * cosw + s);
            b1 = -2 * a * ((a - 1) + (a + 1) * cosw);
            b2 = a * ((a + 1) + (a - 1) * cosw - s);
            a0 = (a + 1) - (a - 1) * cosw + s;
            a1 = 2 * ((a - 1) - (a + 1) * cosw);
            a2 = (a + 1) - (a - 1) * cosw - s;
            break;
        }
    }
    // Process assumes a leading denominator coefficient of 1, hence the division by a0.
    _b0 = b0 / a0, _b1 = b1 / a0, _b2 = b2 / a0, _a1 = a1 / a0, _a2 = a2 / a0;
}

}  // namespace SoundForge
