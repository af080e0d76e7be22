// Cartoon and Toys: the exaggerated physics of animation. Springs are wobbling pitch, bonks are
// hollow wood, slides are whistles, squeaks are tiny nasal reeds.

#include <cmath>

#include "dsp/Biquad.h"
#include "dsp/Instruments.h"
#include "dsp/Reverb.h"
#include "dsp/Signal.h"
#include "dsp/Svf.h"
#include "dsp/Voice.h"
#include "forge/RecipeBook.h"
#include "recipes/Recipes.h"

namespace SoundForge {

namespace {

using namespace Instruments;

Reverb::Settings Room() {
    return {.roomSize = 0.7, .wet = 0.15, .tail = 0.4};
}

/// A slide whistle: a flute tone (sine plus a little octave and breath) along `pitch`.
Buffer SlideWhistle(Random& random, const Envelope& pitch, double seconds) {
    Envelope amplitude({{0, 0}, {0.04, 1}, {seconds - 0.06, 0.9}, {seconds, 0}});
    Buffer tone = Tone(Wave::Sine, pitch, amplitude, seconds);
    Buffer octave = Tone(Wave::Triangle, pitch, amplitude, seconds);
    Signal::MixInto(tone, octave, 0.0, 0.15);
    Buffer breath = ShapedNoise(random, seconds, amplitude, pitch, 6.0, Shape::BandPass);
    Signal::MixInto(tone, breath, 0.0, 0.3);
    return tone;
}

Buffer Boing(Random& random) {
    // A struck spring: the pitch wobbles hard and settles, with the metal's dispersion on top.
    const double seconds = 1.2;
    Envelope wobbleDepth({{0, 6.0}, {seconds, 0.3, 0.5}});
    double phase = 0.0;
    Buffer spring = Signal::Render(seconds, [&](double t) {
        const double f =
            180.0 * Signal::Semitones(4.0 * (1.0 - std::exp(-t * 6.0)) +
                                      wobbleDepth.At(t) * std::sin(Signal::TwoPi * 11.0 * t));
        phase += f * SampleDuration;
        const double tone =
            std::sin(Signal::TwoPi * phase) + 0.3 * std::sin(Signal::TwoPi * phase * 2.01);
        return tone * Percussive(t, 0.003, seconds);
    });
    Signal::MixInto(spring, Pluck(random, 90.0, seconds, 0.3), 0.0, 0.25);
    return Reverb::Apply(spring, Room());
}

Buffer Bonk(Random& random) {
    // A coconut on a head: hollow wood, a short pitch drop, a dizzy ring after.
    Buffer bonk = Struck(620.0, WoodBar(), 0.35, 0.5);
    Signal::MixInto(bonk, Thump(900.0, 380.0, 0.15, 0.2), 0.0, 0.8);
    Signal::MixInto(bonk, Click(random, 2500.0, 0.006), 0.0, 0.8);
    Buffer ring = Tone(Wave::Sine, Envelope({{0, 1400}, {0.8, 1350}}),
                       Envelope({{0, 0}, {0.05, 0.5}, {0.8, 0}}), 0.8);
    Tremolo(ring, 9.0, 0.8);
    Signal::MixInto(bonk, ring, 0.08);
    return Reverb::Apply(bonk, Room());
}

Buffer ZipAway(Random& random) {
    // Legs spinning on the spot, then gone.
    Buffer output;
    for (int step = 0; step < 8; ++step) {
        Signal::MixInto(output, Struck(step % 2 ? 900.0 : 1050.0, WoodBar(), 0.06, 0.07),
                        step * 0.055, 0.6);
    }
    Buffer zip = SlideWhistle(random, Envelope({{0, 500}, {0.35, 3200, 2.0}}), 0.35);
    Signal::MixInto(output, zip, 0.46);
    Signal::MixInto(output, Whoosh(random, 0.5, 400.0, 6000.0), 0.44, 0.8);
    return Reverb::Apply(output, Room());
}

Buffer SlipAndFall(Random& random) {
    Buffer output = SlideWhistle(random, Envelope({{0, 1600}, {0.9, 260, 0.7}}), 0.9);
    Buffer crash = Thump(160.0, 55.0, 0.4, 0.5);
    Signal::MixInto(crash,
                    ShapedNoise(random, 0.35, Envelope({{0, 1}, {0.35, 0, 0.4}}),
                                Envelope::Constant(1800.0), 0.7, Shape::BandPass),
                    0.0, 0.8);
    Signal::MixInto(crash, Struck(430.0, MetalPan(), 0.6, 0.7), 0.06, 0.35);
    Signal::MixInto(crash, Struck(610.0, MetalPan(), 0.4, 0.5), 0.2, 0.25);
    Signal::MixInto(output, crash, 0.92);
    return Reverb::Apply(output, Room());
}

Buffer CorkPop(Random& random) {
    // The cork leaves with a hollow "thoop" from the bottle's neck, and the wine fizzes.
    Buffer pop = Tone(Wave::Sine, Envelope({{0, 350}, {0.04, 1300, 0.5}, {0.12, 1250}}),
                      Envelope({{0, 0}, {0.003, 1}, {0.12, 0, 0.5}}), 0.12);
    Signal::MixInto(pop, Click(random, 1800.0, 0.008), 0.0, 0.8);
    Buffer fizz = Crackle(random, 1.0, 900.0, 6000.0, Envelope({{0, 1.0}, {1.0, 0, 0.5}}));
    Signal::MixInto(pop, fizz, 0.05, 0.7);
    Signal::MixInto(pop,
                    ShapedNoise(random, 1.0, Envelope({{0, 0.15}, {1.0, 0, 0.5}}),
                                Envelope::Constant(7000.0), 0.7, Shape::HighPass),
                    0.05);
    return Reverb::Apply(pop, Room());
}

Buffer Wobble(Random& random) {
    // A wobble board: "wub-wub-wub", a low buzz whose filter opens and shuts each flex.
    const double seconds = 1.8;
    Oscillator saw(Wave::Saw);
    Svf filter;
    Buffer wub = Signal::Render(seconds, [&](double t) {
        const double flex = 0.5 - 0.5 * std::cos(Signal::TwoPi * 5.5 * t);
        const double f = 85.0 * Signal::Semitones(2.0 * flex);
        return filter.Low(saw.Next(f), 200.0 + 1800.0 * flex, 1.8) *
               Percussive(t, 0.01, seconds * 1.1);
    });
    Signal::MixInto(wub, Click(random, 900.0, 0.01), 0.0, 0.5);
    return Reverb::Apply(wub, Room());
}

Buffer Squeak(Random& random, double pitchHz, double length, double rise) {
    Voice::Settings v;
    v.pitch = Envelope({{0, pitchHz}, {length * 0.4, pitchHz * rise}, {length, pitchHz * 0.95}});
    v.amplitude = Envelope({{0, 0}, {0.015, 1}, {length * 0.8, 0.85}, {length, 0}});
    v.vowels = {Formants::I(), Formants::E()};
    v.vowelPath = Envelope({{0, 0}, {length, 1}});
    v.formantScale = 2.2;
    v.nasal = 0.8;
    v.brightness = 0.9;
    v.roughness = 0.15;
    v.breath = Envelope::Constant(0.06);
    return Voice::Render(v, length, random);
}

Buffer RubberDuck(Random& random) {
    // Squeeze (squeak) and let go (a breathy, higher suck of air back in).
    Buffer output = Squeak(random, 1150.0, 0.28, 1.15);
    Signal::MixInto(output, Squeak(random, 1250.0, 0.2, 1.1), 0.36, 0.7);
    Signal::MixInto(output, Squeak(random, 1100.0, 0.3, 1.2), 0.8);
    return Reverb::Apply(output, Room());
}

Buffer SqueakyToy(Random& random) {
    Buffer output;
    const double starts[] = {0.0, 0.16, 0.32, 0.6, 0.75};
    for (double start : starts) {
        Signal::MixInto(output, Squeak(random, random.Range(1800, 2200), 0.12, 1.25), start);
    }
    return Reverb::Apply(output, Room());
}

Buffer WindUpToy(Random& random) {
    // Winding the key (ratchet clicks), then the clockwork running down.
    Buffer output;
    for (int k = 0; k < 8; ++k) {
        Buffer click = Struck(2400.0, MetalPan(), 0.03, 0.04);
        Signal::MixInto(click, Click(random, 5000.0, 0.004), 0.0, 0.8);
        Signal::MixInto(output, click, k * 0.09 + (k % 2) * 0.01);
    }
    const double start = 0.85, run = 1.8;
    double t = 0.0;
    while (t < run) {
        const double rate = 28.0 - 14.0 * t / run;
        Signal::MixInto(output, Struck(3100.0, MetalPan(), 0.015, 0.02), start + t,
                        0.5 * (1.0 - 0.4 * t / run));
        t += 1.0 / rate;
    }
    Buffer whirr = Tone(Wave::Triangle, Envelope({{0, 340}, {run, 210}}),
                        Envelope({{0, 0}, {0.05, 0.35}, {run, 0}}), run);
    Signal::MixInto(output, whirr, start);
    return Reverb::Apply(output, Room());
}

Buffer MusicBox(Random& random) {
    // Steel tines plucked by the drum: a little lullaby in C. A tine is a bar clamped at one
    // end, so its overtones sit at 6.27 and 17.55 times the note.
    const double melody[] = {72, 76, 79, 84, 83, 79, 76, 77, 74, 71, 72};
    const double times[] = {0, 0.22, 0.44, 0.66, 1.0, 1.22, 1.44, 1.78, 2.0, 2.22, 2.5};
    Buffer output;
    for (int n = 0; n < 11; ++n) {
        Buffer tine = Struck(Signal::Note(melody[n]),
                             {{1.0, 1.0}, {6.27, 0.2, 0.2}, {17.55, 0.05, 0.1}}, 1.2, 1.3, 0.001);
        Signal::MixInto(output, tine, times[n], random.Range(0.8, 1.0));
    }
    return Reverb::Apply(output, {.roomSize = 0.8, .damping = 0.2, .wet = 0.25, .tail = 0.5});
}

}  // namespace

void AddCartoonRecipes(RecipeBook& book) {
    book.Add("Cartoon/Boing", Boing);
    book.Add("Cartoon/Bonk", Bonk);
    book.Add("Cartoon/Zip Away", ZipAway);
    book.Add("Cartoon/Slip And Fall", SlipAndFall);
    book.Add("Cartoon/Cork Pop", CorkPop);
    book.Add("Cartoon/Wobble", Wobble);
    book.Add("Toys/Rubber Duck", RubberDuck);
    book.Add("Toys/Squeaky Toy", SqueakyToy);
    book.Add("Toys/Wind Up Toy", WindUpToy);
    book.Add("Toys/Music Box", MusicBox);
}

}  // namespace SoundForge
