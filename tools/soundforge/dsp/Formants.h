#pragma once

namespace SoundForge {

/// The resonances of a vocal tract: four formant peaks with their widths and levels.
/// Presets are an adult voice; `Scaled` shrinks or grows the tract (a chick is about 1.8,
/// a cow about 0.7).
struct Formants {
    double frequency[4];
    double bandwidth[4];
    double gain[4];

    static Formants A();
    static Formants E();
    static Formants I();
    static Formants O();
    static Formants U();
    /// As in "cat".
    static Formants Ae();
    /// As in "bird".
    static Formants Er();
    /// A closed-mouth hum.
    static Formants M();

    Formants Scaled(double factor) const;
    static Formants Lerp(const Formants& a, const Formants& b, double t);
};

}  // namespace SoundForge
