/*
 * Supplies formant shapes for a voice and blends or resizes them. Each vowel preset goes through
 * Make, and every operation returns a new value, so a preset is never altered.
 */
#include "dsp/Formants.h"

namespace SoundForge {

namespace {
// Bandwidths and the first and fourth gains are shared here; a preset chooses the four frequencies
// and the two middle gains.
Formants Make(double f1, double f2, double f3, double f4, double g2, double g3) {
    return {{f1, f2, f3, f4}, {80, 100, 140, 180}, {1.0, g2, g3, 0.1}};
}
}  // namespace

Formants Formants::A() {
    return Make(730, 1090, 2440, 3400, 0.5, 0.25);
}
Formants Formants::E() {
    return Make(530, 1840, 2480, 3500, 0.4, 0.3);
}
Formants Formants::I() {
    return Make(270, 2290, 3010, 3700, 0.25, 0.3);
}
Formants Formants::O() {
    return Make(570, 840, 2410, 3300, 0.6, 0.1);
}
Formants Formants::U() {
    return Make(300, 870, 2240, 3300, 0.4, 0.05);
}
Formants Formants::Ae() {
    return Make(660, 1720, 2410, 3400, 0.55, 0.3);
}
Formants Formants::Er() {
    return Make(490, 1350, 1690, 3300, 0.6, 0.4);
}
Formants Formants::M() {
    Formants f = Make(250, 1100, 2300, 3300, 0.05, 0.02);
    f.bandwidth[0] = 60;
    return f;
}

// Widths grow with the frequencies, so each peak keeps its relative sharpness: 500 Hz by 80 at
// factor 2 becomes 1000 by 160. Gains stay.
Formants Formants::Scaled(double factor) const {
    Formants f = *this;
    for (int i = 0; i < 4; ++i) {
        f.frequency[i] *= factor;
        f.bandwidth[i] *= factor;
    }
    return f;
}

// `t` is not clamped; callers keep it in 0..1.
Formants Formants::Lerp(const Formants& a, const Formants& b, double t) {
    Formants f{};
    for (int i = 0; i < 4; ++i) {
        f.frequency[i] = a.frequency[i] + (b.frequency[i] - a.frequency[i]) * t;
        f.bandwidth[i] = a.bandwidth[i] + (b.bandwidth[i] - a.bandwidth[i]) * t;
        f.gain[i] = a.gain[i] + (b.gain[i] - a.gain[i]) * t;
    }
    return f;
}

}  // namespace SoundForge
