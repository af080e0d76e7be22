// Hair Clippers: a magnetic motor buzzing at twice the mains frequency, the blade's hiss
// chopped at the same rate, and the load of hair pulling the pitch down.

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

struct Motor {
    Envelope speed;  // buzz frequency in Hz
    Envelope amplitude;
    Envelope hair = Envelope::Constant(0.0);  // 0..1, cutting load: more crunch, lower pitch
    double seconds = 2.0;
    double bodyHz = 900.0;  // resonance of the casing
    double bladeHz = 6000.0;
};

Buffer Run(Random& random, const Motor& motor) {
    Oscillator buzz(Wave::Square);
    Oscillator rattle(Wave::Saw);
    Noise noise(random.NextU64());
    Svf blade, casing;
    Random crunch = random.Fork();
    return Signal::Render(motor.seconds, [&](double t) {
        const double load = motor.hair.At(t);
        const double f = motor.speed.At(t) * (1.0 - 0.08 * load);
        const float hum = buzz.Next(f) * 0.5f + rattle.Next(f * 2.0) * 0.3f;
        // The blade only hisses while it moves, so the noise pulses at the buzz rate.
        const float chop = static_cast<float>(0.5 + 0.5 * std::sin(buzz.Phase() * 6.2831853));
        float hiss = blade.Band(noise.White(), motor.bladeHz, 1.2) * chop;
        if (load > 0.0 && crunch.Uniform() < 0.02 * load) {
            hiss *= 6.0f;
        }
        const float body = casing.Band(hum, motor.bodyHz, 2.0);
        return (hum * 0.5f + body + hiss * (0.08f + 0.3f * static_cast<float>(load))) *
               motor.amplitude.At(t);
    });
}

Buffer SwitchClick(Random& random) {
    Buffer click = Struck(1800.0, {{1.0, 1.0}, {2.7, 0.6, 0.5}}, 0.03, 0.04);
    Signal::MixInto(click, Click(random, 4000.0, 0.006), 0.0, 0.8);
    return click;
}

Buffer BuzzCut(Random& random) {
    Motor motor{Envelope({{0, 118}, {2.4, 120}}), Envelope({{0, 0}, {0.05, 1}, {2.3, 1}, {2.4, 0}}),
                Envelope({{0, 0}, {0.6, 0}, {0.8, 1}, {1.5, 0.7}, {1.7, 0}, {2.0, 0.8}, {2.2, 0}}),
                2.4};
    return Run(random, motor);
}

Buffer ClipperStart(Random& random) {
    Buffer output = SwitchClick(random);
    Motor motor{Envelope({{0, 30}, {0.35, 120, 0.5}, {1.4, 120}, {1.9, 25}}),
                Envelope({{0, 0}, {0.3, 1}, {1.4, 1}, {1.9, 0}}), Envelope::Constant(0.0), 1.9};
    Signal::MixInto(output, Run(random, motor), 0.03);
    Signal::MixInto(output, SwitchClick(random), 1.45);
    return output;
}

Buffer CloseShave(Random& random) {
    // Long strokes against the grain: load swells and the motor labours.
    Motor motor{Envelope::Constant(116.0), Envelope({{0, 0}, {0.05, 1}, {3.0, 1}, {3.1, 0}}),
                Envelope({{0, 0}, {0.3, 1}, {0.9, 1}, {1.1, 0}, {1.5, 1}, {2.2, 1}, {2.4, 0}}),
                3.1};
    motor.bodyHz = 700.0;
    Buffer shave = Run(random, motor);
    Signal::Filter(shave, Biquad(FilterType::Peak, 3500.0, 1.0, 4.0));
    return shave;
}

Buffer BeardTrim(Random& random) {
    // A small trimmer: higher, thinner, in short dabs.
    Motor motor{Envelope::Constant(180.0),
                Envelope({{0, 0},
                          {0.03, 0.7},
                          {0.3, 1},
                          {0.5, 0.6},
                          {0.8, 1},
                          {1.0, 0.6},
                          {1.3, 1},
                          {1.6, 0.7},
                          {1.8, 0}}),
                Envelope({{0, 0}, {0.3, 1}, {0.45, 0}, {0.8, 1}, {0.95, 0}, {1.3, 1}, {1.5, 0}}),
                1.8};
    motor.bodyHz = 1400.0;
    motor.bladeHz = 8000.0;
    return Run(random, motor);
}

Buffer ScissorsSnip(Random& random) {
    // Two blades sliding (a rising metallic scrape) and meeting (a click).
    Buffer output;
    for (int snip = 0; snip < 3; ++snip) {
        const double at = snip * 0.32;
        Buffer scrape = ShapedNoise(random, 0.2, Envelope({{0, 0}, {0.17, 1}, {0.2, 0}}),
                                    Envelope({{0, 2500}, {0.2, 7000}}), 6.0, Shape::BandPass);
        Signal::MixInto(output, scrape, at - 0.08, 1.0);
        Buffer meet = Struck(3300.0, MetalPan(), 0.08, 0.1);
        Signal::MixInto(meet, Click(random, 6000.0, 0.004), 0.0, 1.0);
        Signal::MixInto(output, meet, at + 0.12);
    }
    return Reverb::Apply(output, {.roomSize = 0.6, .wet = 0.12, .tail = 0.3});
}

Buffer HairDryer(Random& random) {
    // A fan's roar with a motor whine, spinning up and settling.
    const double seconds = 2.8;
    Envelope spin({{0, 0.3}, {0.6, 1.0, 0.5}, {seconds, 1.0}});
    Buffer roar = ShapedNoise(random, seconds, Envelope({{0, 0}, {0.5, 1}, {2.6, 1}, {2.8, 0}}),
                              Envelope({{0, 900}, {0.6, 2600}, {seconds, 2700}}), 0.6,
                              Shape::LowPass, Colour::Pink);
    Buffer whine = Tone(Wave::Triangle, Envelope({{0, 300}, {0.6, 980, 0.5}, {seconds, 1000}}),
                        Envelope({{0, 0}, {0.5, 0.12}, {2.6, 0.12}, {2.8, 0}}), seconds);
    Signal::MixInto(roar, whine);
    Instruments::Tremolo(roar, 16.3, 0.08);
    return roar;
}

}  // namespace

void AddClipperRecipes(RecipeBook& book) {
    book.Add("HairClippers/Buzz Cut", BuzzCut);
    book.Add("HairClippers/Clipper Start", ClipperStart);
    book.Add("HairClippers/Close Shave", CloseShave);
    book.Add("HairClippers/Beard Trim", BeardTrim);
    book.Add("HairClippers/Scissors Snip", ScissorsSnip);
    book.Add("HairClippers/Hair Dryer", HairDryer);
}

}  // namespace SoundForge
