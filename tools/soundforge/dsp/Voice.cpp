/*
 * Renders a sung or spoken voice from a source and a filter. A saw and a narrow pulse at the same
 * pitch form the buzz, which is varied cycle by cycle, low-passed and joined by breath noise. The
 * formant filter then shapes it along a path through the vowels, before optional nasal filters and
 * the amplitude curve. Random draws are interleaved in the sample loop, so their order decides the
 * exact output.
 */
#include "dsp/Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/Biquad.h"
#include "dsp/FormantFilter.h"
#include "dsp/Oscillator.h"

namespace SoundForge {

Buffer Voice::Render(const Settings& settings, double seconds, Random& random) {
    const int count = Samples(seconds);
    Buffer output(count, 0.0f);
    Oscillator buzz(Wave::Saw);
    Oscillator pulse(Wave::Pulse);
    pulse.SetPulseWidth(0.15);
    FormantFilter formants;
    Svf tilt;
    Biquad nasalPeak(FilterType::Peak, 1000.0 * settings.formantScale, 4.0, 12.0 * settings.nasal);
    Biquad nasalNotch(FilterType::Notch, 600.0 * settings.formantScale, 3.0);
    double drift = 0.0;
    double driftTarget = 0.0;
    double cycleGain = 1.0;
    bool oddCycle = false;
    double previousPhase = 0.0;
    // Squaring gives finer control at the dark end: brightness 0, 0.5 and 1 give 400, 1800 and
    // 6000 Hz.
    const double tiltFrequency = 400.0 + 5600.0 * settings.brightness * settings.brightness;
    const std::vector<Formants> vowels =
        settings.vowels.empty() ? std::vector<Formants>{Formants::A()} : settings.vowels;
    const int lastVowel = static_cast<int>(vowels.size()) - 1;
    Formants shape = vowels[0];
    for (int i = 0; i < count; ++i) {
        const double t = i * SampleDuration;
        if (i % 441 == 0) {
            driftTarget = random.Bipolar();
        }
        // Gliding towards each new target turns the random steps into a smooth pitch wander.
        drift += (driftTarget - drift) * 0.002;
        double semitones = settings.jitter * drift;
        if (settings.vibratoDepth > 0.0) {
            semitones +=
                settings.vibratoDepth * std::sin(2.0 * std::numbers::pi * settings.vibratoRate * t);
        }
        const double f0 = settings.pitch.At(t) * std::exp2(semitones / 12.0);
        const float saw = buzz.Next(f0);
        const float click = pulse.Next(f0);
        // A falling phase means the saw has wrapped, so gain changes land on cycle boundaries. The
        // draw happens even at zero roughness, so that setting does not shift later draws.
        if (buzz.Phase() < previousPhase) {
            oddCycle = !oddCycle;
            cycleGain = 1.0 - settings.roughness * random.Uniform();
            // Weakening every second cycle makes the pattern repeat at half the pitch, heard as an
            // octave below.
            if (oddCycle) {
                cycleGain *= 1.0 - settings.subharmonic;
            }
        }
        previousPhase = buzz.Phase();
        float source = static_cast<float>(cycleGain) * (0.6f * saw + 0.4f * click);
        source = tilt.Low(source, tiltFrequency, 0.7);
        // Breath joins after the tilt filter, so `brightness` does not dull it.
        source += static_cast<float>(settings.breath.At(t) * random.Bipolar());

        // The tract moves slowly next to the buzz: a new shape every 32 samples is plenty.
        if (i % 32 == 0) {
            const double path = std::fmin(std::fmax(settings.vowelPath.At(t), 0.0), lastVowel);
            // Stops one short of the last vowel so that index + 1 exists. With three vowels, path
            // 1.25 blends a quarter of the way from 1 to 2, and path 2 gives index 1 with weight
            // 1.
            const int index = std::min(static_cast<int>(path), std::max(lastVowel - 1, 0));
            shape = lastVowel == 0 ? vowels[0]
                                   : Formants::Lerp(vowels[index], vowels[index + 1], path - index);
            shape = shape.Scaled(settings.formantScale);
        }
        float y = formants.Process(source, shape);
        if (settings.nasal > 0.0) {
            y = nasalNotch.Process(nasalPeak.Process(y));
        }
        output[i] = y * static_cast<float>(settings.amplitude.At(t));
    }
    return output;
}

}  // namespace SoundForge
