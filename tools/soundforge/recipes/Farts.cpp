// Farts: a flapping valve is a pulse train with ragged periods; the body it sounds through is a
// low resonance; wetness is bubbling and spluttering on top.

#include <cmath>

#include "dsp/Biquad.h"
#include "dsp/Instruments.h"
#include "dsp/Noise.h"
#include "dsp/Reverb.h"
#include "dsp/Signal.h"
#include "dsp/Svf.h"
#include "forge/RecipeBook.h"
#include "recipes/Recipes.h"

namespace SoundForge {

namespace {

using namespace Instruments;

// Synthesises farts from a pulse oscillator whose pitch drifts and whose level changes from flap
// to flap, sounded through a resonant filter. A Valve holds the settings: recipes give the two
// envelopes and the duration by position, then override other fields by name. Flap renders the
// Valve and, if it is wet, adds bubbles and splutter that follow the same amplitude curve. The
// recipes then add what lies outside the valve, such as hiss, drive, rumble or a room.
struct Valve {
    Envelope pitch;  // Hz of the flapping
    Envelope amplitude;
    double seconds = 1.0;
    // Scales a filtered noise signal, so it sets the typical strength of the wander and is not a
    // hard limit on it.
    double wobble = 0.15;     // random pitch wander, fraction
    double raggedness = 0.5;  // random level of each flap
    double bodyHz = 300.0;    // resonance of the body
    double bodyQ = 2.5;
    double wetness = 0.0;  // 0 dry .. 1 very wet
    double pulseWidth = 0.25;
};

Buffer Flap(Random& random, const Valve& valve) {
    Oscillator pulse(Wave::Pulse);
    pulse.SetPulseWidth(valve.pulseWidth);
    Noise noise(random.NextU64());
    Svf body, wander;
    double flapGain = 1.0, previous = 0.0;
    Buffer output = Signal::Render(valve.seconds, [&](double t) {
        // A 12 Hz low-pass removes nearly all the energy of white noise, so the factor of 25
        // brings the slow drift back to a useful size.
        const double drift = wander.Low(noise.White(), 12.0, 0.7) * 25.0;
        const double f = valve.pitch.At(t) * (1.0 + valve.wobble * drift);
        const float x = pulse.Next(f);
        // The phase falls only when the oscillator wraps, which marks a new flap. Drawing the
        // level once per wrap keeps it constant within a cycle; a draw on each sample would turn
        // it into noise. A raggedness of 0.7 gives levels between 0.3 and 1.0.
        if (pulse.Phase() < previous) {
            flapGain = 1.0 - valve.raggedness * random.Uniform();
        }
        previous = pulse.Phase();
        const float airy = noise.White() * 0.15f;
        const Svf::Outputs o =
            body.Process(x * static_cast<float>(flapGain) + airy, valve.bodyHz, valve.bodyQ);
        // Amplitude is applied after the resonance, so the filter's ringing also dies when the
        // envelope reaches zero.
        return (o.low + 0.5f * o.band) * valve.amplitude.At(t);
    });
    if (valve.wetness > 0.0) {
        // Bubbles: short rising blips; splutter: dense low crackle.
        Random bubbles = random.Fork();
        // The fraction is dropped: 3.4 s at wetness 0.25 gives 25.5 and so 25 bubbles. Wetness
        // also scales each bubble's level, so a drier setting has both fewer and fainter ones.
        const int count = static_cast<int>(valve.seconds * 30.0 * valve.wetness);
        for (int b = 0; b < count; ++b) {
            // Stopping at 95 percent leaves room for the 30 ms blip in sounds of 0.6 s or longer,
            // so the bubbles do not lengthen them.
            const double at = bubbles.Range(0.0, valve.seconds * 0.95);
            const double f = bubbles.Range(180.0, 520.0);
            // Reading the envelope at the bubble's own time makes bubbles fade wherever the valve
            // nearly closes.
            const double level = valve.amplitude.At(at) * bubbles.Range(0.1, 0.35) * valve.wetness;
            Buffer blip = Tone(Wave::Sine, Envelope({{0, f}, {0.03, f * 1.8}}),
                               Envelope({{0, 0}, {0.004, 1}, {0.03, 0, 0.5}}), 0.03);
            Signal::MixInto(output, blip, at, level);
        }
        Buffer splutter =
            Crackle(random, valve.seconds, 120.0 * valve.wetness, 600.0, valve.amplitude);
        Signal::MixInto(output, splutter, 0.0, 0.6 * valve.wetness);
    }
    return output;
}

Buffer WetFart(Random& random) {
    Valve valve{Envelope({{0, 95}, {0.3, 80}, {0.8, 70}, {1.1, 60}}),
                Envelope({{0, 0}, {0.03, 1}, {0.6, 0.8}, {0.9, 0.9}, {1.1, 0}}), 1.1};
    valve.wetness = 1.0;
    valve.bodyHz = 260.0;
    valve.raggedness = 0.7;
    return Reverb::Apply(Flap(random, valve), {.roomSize = 0.5, .wet = 0.08, .tail = 0.2});
}

Buffer SqueakyFart(Random& random) {
    Valve valve{Envelope({{0, 300}, {0.3, 430}, {0.7, 380}, {1.0, 470}, {1.3, 340}}),
                Envelope({{0, 0}, {0.05, 0.8}, {0.5, 1}, {1.2, 0.7}, {1.3, 0}}), 1.3};
    // Little wobble and raggedness keep the pitch clear enough to be heard as a squeak, and the
    // narrow pulse set below thins the tone.
    valve.wobble = 0.08;
    valve.raggedness = 0.2;
    valve.bodyHz = 900.0;
    valve.bodyQ = 4.0;
    valve.pulseWidth = 0.15;
    return Flap(random, valve);
}

Buffer LongFart(Random& random) {
    // A meandering one that nearly stops twice and finds new strength.
    Valve valve{Envelope({{0, 110}, {0.8, 95}, {1.4, 120}, {2.2, 85}, {3.0, 65}, {3.4, 55}}),
                Envelope({{0, 0},
                          {0.05, 1},
                          {0.9, 0.8},
                          {1.05, 0.15},
                          {1.2, 0.9},
                          {2.0, 0.8},
                          {2.2, 0.2},
                          {2.35, 0.85},
                          {3.2, 0.5},
                          {3.4, 0}}),
                3.4};
    valve.bodyHz = 330.0;
    valve.wetness = 0.25;
    return Flap(random, valve);
}

Buffer TinyToot(Random& random) {
    Valve valve{Envelope({{0, 230}, {0.3, 190}}),
                Envelope({{0, 0}, {0.02, 1}, {0.22, 0.8}, {0.32, 0}}), 0.35};
    valve.bodyHz = 600.0;
    valve.raggedness = 0.25;
    valve.bodyQ = 3.0;
    return Flap(random, valve);
}

Buffer MachineGunFart(Random& random) {
    Buffer output;
    // Rhythm, pitch and resonance come from a fork, so the draws Flap makes for its texture cannot
    // change the pattern of shots.
    Random pattern = random.Fork();
    double t = 0.0;
    for (int shot = 0; shot < 11; ++shot) {
        const double length = pattern.Range(0.07, 0.12);
        const double f = pattern.Range(85.0, 150.0);
        Valve valve{Envelope({{0, f}, {length, f * 0.8}}),
                    Envelope({{0, 0}, {0.008, 1}, {length * 0.7, 0.7}, {length, 0}}), length};
        valve.bodyHz = pattern.Range(250.0, 420.0);
        valve.raggedness = 0.6;
        Signal::MixInto(output, Flap(random, valve), t);
        // Adding the full length before the gap keeps shots from overlapping. The 11 shots take
        // between about 0.9 and 1.8 s in all.
        t += length + pattern.Range(0.015, 0.05);
    }
    return output;
}

Buffer WhoopeeCushion(Random& random) {
    // Air rushing in, then the rubber lips: a fast, ragged flutter that sinks as it empties.
    Buffer hiss = ShapedNoise(random, 0.25, Envelope({{0, 0}, {0.2, 0.3}, {0.25, 0}}),
                              Envelope::Constant(2500.0), 0.8, Shape::BandPass);
    Valve valve{Envelope({{0, 180}, {0.2, 170}, {1.0, 140}, {1.5, 95}, {1.7, 70}}),
                Envelope({{0, 0}, {0.02, 1}, {1.2, 0.9}, {1.7, 0}}), 1.7};
    valve.bodyHz = 480.0;
    valve.bodyQ = 1.5;
    valve.raggedness = 0.85;
    valve.wobble = 0.25;
    Buffer cushion = Flap(random, valve);
    // This flutter is slower than the flapping, which stays at 70 Hz or more in the pitch curve,
    // so it is heard as a separate shudder. The hiss is not affected.
    Tremolo(cushion, 28.0, 0.6);
    Buffer output = hiss;
    // The lips start at 0.2 s, when the hiss is at its peak, and overlap its last 50 ms so that no
    // gap opens between them.
    Signal::MixInto(output, cushion, 0.2);
    return output;
}

Buffer ThunderFart(Random& random) {
    Valve valve{Envelope({{0, 62}, {0.5, 55}, {1.4, 48}, {2.0, 40}}),
                Envelope({{0, 0}, {0.04, 1}, {1.5, 0.8}, {2.0, 0}}), 2.0};
    valve.bodyHz = 160.0;
    valve.bodyQ = 2.0;
    valve.raggedness = 0.8;
    valve.wetness = 0.4;
    Buffer fart = Flap(random, valve);
    Signal::Drive(fart, 2.5);
    // The rumble joins after the drive and so is not distorted with the valve. It lasts 0.3 s
    // longer, leaving a roll behind.
    Signal::MixInto(fart, Rumble(random, 2.3, 120.0, 2.3), 0.0, 0.5);
    return Reverb::Apply(fart, {.roomSize = 0.85, .damping = 0.6, .wet = 0.35, .tail = 0.8});
}

}  // namespace

void AddFartRecipes(RecipeBook& book) {
    book.Add("Farts/Wet Fart", WetFart);
    book.Add("Farts/Squeaky Fart", SqueakyFart);
    book.Add("Farts/Long Fart", LongFart);
    book.Add("Farts/Tiny Toot", TinyToot);
    book.Add("Farts/Machine Gun Fart", MachineGunFart);
    book.Add("Farts/Whoopee Cushion", WhoopeeCushion);
    book.Add("Farts/Thunder Fart", ThunderFart);
}

}  // namespace SoundForge
