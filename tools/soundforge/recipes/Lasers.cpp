// Lasers: fast downward pitch sweeps with FM sidebands ("pew"), warbling modulators (ray guns),
// and comb-filtered beams.

#include <cmath>

#include "dsp/Biquad.h"
#include "dsp/DelayLine.h"
#include "dsp/Instruments.h"
#include "dsp/Reverb.h"
#include "dsp/Signal.h"
#include "forge/RecipeBook.h"
#include "recipes/Recipes.h"

namespace SoundForge {

namespace {

using namespace Instruments;

// Renders laser effects either from Pew, the shared falling shot, or from loops that compute each
// sample directly, then passes every result through a reverb. Those loops keep phase, oscillator
// or delay state outside the lambda, so they rely on samples being produced once each and in
// order. AddLaserRecipes publishes the finished recipes; Pew itself is only an ingredient.
Reverb::Settings Hangar() {
    return {.roomSize = 0.82, .damping = 0.3, .wet = 0.25, .tail = 0.6};
}

/// One shot: pitch falls from `fromHz` to `toHz`, with FM brightness falling with it.
Buffer Pew(double fromHz, double toHz, double length, double index) {
    // The modulation falls to a fifth of its start, such as 2.5 to 0.5, so the shot dulls as it
    // drops. All three curves end at length, which must exceed the 4 ms attack.
    return Fm(Envelope({{0, fromHz}, {length, toHz, 0.4}}), 1.5,
              Envelope({{0, index}, {length, index * 0.2}}),
              Envelope({{0, 0}, {0.004, 1}, {length, 0, 0.8}}), length);
}

Buffer PewPew(Random&) {
    Buffer output = Pew(2200.0, 350.0, 0.17, 2.5);
    // Starts 70 ms after the first shot has ended, slightly lower and longer so it sounds like an
    // answer.
    Signal::MixInto(output, Pew(2000.0, 300.0, 0.19, 2.5), 0.24);
    return Reverb::Apply(output, Hangar());
}

Buffer RayGun(Random&) {
    // The warble: pitch swung by a fast oscillator, sinking as the charge runs out.
    double phase = 0.0;
    Buffer zap = Signal::Render(1.0, [&](double t) {
        const double swing = 6.0 * std::sin(Signal::TwoPi * 28.0 * t);
        // The centre sinks from 1200 to 700 Hz over the second, and six semitones either way
        // swings the start between about 849 and 1697 Hz.
        const double f = (1200.0 - 500.0 * t) * Signal::Semitones(swing);
        phase += f * SampleDuration;
        const double x =
            std::sin(Signal::TwoPi * phase) + 0.4 * std::sin(2 * Signal::TwoPi * phase);
        return x * Percussive(t, 0.01, 1.2);
    });
    return Reverb::Apply(zap, Hangar());
}

Buffer LaserBlast(Random& random) {
    Buffer blast = Pew(3500.0, 90.0, 0.5, 6.0);
    // The low-pass closes from 6000 to 800 Hz while the level falls, so the burst darkens as it
    // dies.
    Signal::MixInto(blast,
                    ShapedNoise(random, 0.25, Envelope({{0, 1}, {0.25, 0, 0.4}}),
                                Envelope({{0, 6000}, {0.25, 800}}), 0.8, Shape::LowPass),
                    0.0, 0.5);
    Signal::MixInto(blast, Thump(200.0, 50.0, 0.3, 0.35), 0.0, 0.6);
    return Reverb::Apply(blast, {.roomSize = 0.88, .damping = 0.3, .wet = 0.35, .tail = 0.9});
}

Buffer ChargingLaser(Random& random) {
    // Whine rising and pulsing faster until it lets go.
    const double charge = 1.3;
    double phase = 0.0;
    Buffer output = Signal::Render(charge, [&](double t) {
        // Rises by equal ratios, which the ear hears as steady: 180 Hz at the start, about 764
        // halfway and 3240 at the end.
        const double f = 180.0 * std::pow(18.0, t / charge);
        phase += f * SampleDuration;
        // Because t also multiplies the rate, the real pulse speed is 6 + 60t, going from 6 to 84
        // a second. The level swings between 0.2 and 1.
        const double pulse = 0.6 + 0.4 * std::sin(Signal::TwoPi * (6.0 + 30.0 * t) * t);
        return std::sin(Signal::TwoPi * phase) * pulse * (0.3 + 0.7 * t / charge);
    });
    // Fires at the moment the whine ends, and from 3200 Hz, close to the whine's final 3240.
    Signal::MixInto(output, Pew(3200.0, 120.0, 0.45, 5.0), charge, 1.2);
    Signal::MixInto(output, Click(random, 4000.0, 0.01), charge, 0.5);
    return Reverb::Apply(output, Hangar());
}

Buffer PhaserBeam(Random&) {
    // A held beam: buzzing saws through a sweeping comb (a flanger).
    const double seconds = 2.0;
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.3);
    DelayLine comb(0.02);
    Buffer beam = Signal::Render(seconds, [&](double t) {
        const float x = a.Next(440.0) * 0.5f + b.Next(443.5) * 0.5f;
        // Sweeps the delay between 1 and 5 ms, converted to samples, which stays well within the
        // 20 ms line.
        const double delay =
            (0.001 + 0.004 * (0.5 + 0.5 * std::sin(Signal::TwoPi * 0.9 * t))) * SampleRate;
        const float y = x + 0.85f * comb.Read(delay);
        // Stores the input and not y, so the comb has no feedback and its echoes cannot build up.
        comb.Write(x);
        const double level = std::fmin(1.0, std::fmin(t / 0.05, (seconds - t) / 0.2));
        return y * level;
    });
    Signal::Filter(beam, Biquad(FilterType::LowPass, 5000.0, 0.8));
    return Reverb::Apply(beam, Hangar());
}

Buffer BlasterBurst(Random&) {
    Buffer output;
    for (int shot = 0; shot < 6; ++shot) {
        // Each shot starts 60 Hz lower, from 1600 down to 1300, and lasts 0.08 of its 0.1 second
        // slot.
        Signal::MixInto(output, Pew(1600.0 - shot * 60.0, 420.0, 0.08, 4.0), shot * 0.1);
    }
    return Reverb::Apply(output, Hangar());
}

}  // namespace

void AddLaserRecipes(RecipeBook& book) {
    book.Add("Lasers/Pew Pew", PewPew);
    book.Add("Lasers/Ray Gun", RayGun);
    book.Add("Lasers/Laser Blast", LaserBlast);
    book.Add("Lasers/Charging Laser", ChargingLaser);
    book.Add("Lasers/Phaser Beam", PhaserBeam);
    book.Add("Lasers/Blaster Burst", BlasterBurst);
}

}  // namespace SoundForge
