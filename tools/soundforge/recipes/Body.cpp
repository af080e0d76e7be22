// Burps and Sneezes: the voice pushed to its limits. A burp is a very low, ragged buzz (the
// oesophagus) through a mouth that opens and closes; a sneeze is a breathy build-up and a burst
// of noise shaped by the "choo".

#include <cmath>

#include "dsp/Biquad.h"
#include "dsp/Instruments.h"
#include "dsp/Reverb.h"
#include "dsp/Signal.h"
#include "dsp/Voice.h"
#include "forge/RecipeBook.h"
#include "recipes/Recipes.h"

namespace SoundForge {

namespace {

using namespace Instruments;

// Synthesises burps, sneezes and a nose blow and registers them in two categories. A burp is a
// small description that one routine turns into voice settings, filling in a default loudness
// curve and mouth movement where none was given. A sneeze chains breathy build-ups and a noise
// burst along a running clock. These building blocks return dry sound, so recipes can layer
// several of them before a single pass through the shared bathroom reverb.
Reverb::Settings Bathroom() {
    return {.roomSize = 0.75, .damping = 0.3, .wet = 0.2, .tail = 0.5};
}

// Filled by position, so the order of the fields matters: {78.0, 1.5} sets pitch and length and
// leaves the rest at their defaults.
struct Burp {
    double pitchHz;
    double seconds;
    double scale = 0.85;  // tract size
    std::vector<Formants> vowels = {Formants::O(), Formants::A(), Formants::U()};
    Envelope vowelPath = Envelope();  // empty: open, then close at the end
    Envelope level = Envelope();      // empty: a swell and a fall
};

// Needs a length above roughly 0.09 s, so that the 0.06 s pitch point comes before the one at 70%
// of the length; the shortest burp here is 0.32 s.
Buffer Belch(Random& random, const Burp& burp) {
    const double s = burp.seconds;
    Voice::Settings v;
    v.pitch = Envelope({{0, burp.pitchHz * 1.25},
                        {0.06, burp.pitchHz},
                        {s * 0.7, burp.pitchHz * 0.9},
                        {s, burp.pitchHz * 0.7}});
    // An envelope left at its default counts as not given. The substitute scales with the burp:
    // for 1.5 s it peaks at 0.03 s, eases to 0.85 at 0.9 s and ends at 1.5 s.
    v.amplitude = burp.level.End() > 0.0
                      ? burp.level
                      : Envelope({{0, 0}, {0.03, 1}, {s * 0.6, 0.85}, {s, 0, 0.7}});
    v.vowels = burp.vowels;
    // The default path ends on the last vowel whatever the list's length: three vowels give a
    // final index of 2. The list must hold at least one entry, because size() is unsigned.
    v.vowelPath =
        burp.vowelPath.End() > 0.0
            ? burp.vowelPath
            : Envelope({{0, 0}, {s * 0.3, 1}, {s, static_cast<double>(burp.vowels.size() - 1)}});
    v.formantScale = burp.scale;
    v.jitter = 2.5;
    v.roughness = 0.75;
    v.subharmonic = 0.4;
    v.brightness = 0.7;
    v.breath = Envelope::Constant(0.08);
    Buffer belch = Voice::Render(v, s, random);
    Signal::Drive(belch, 2.5);
    return belch;
}

Buffer BigBurp(Random& random) {
    return Reverb::Apply(Belch(random, {78.0, 1.5}), Bathroom());
}

Buffer TinyBurp(Random& random) {
    Burp burp{150.0, 0.32, 1.15};
    return Reverb::Apply(Belch(random, burp), Bathroom());
}

Buffer LongBurp(Random& random) {
    Burp burp{72.0,
              3.6,
              0.8,
              {Formants::O(), Formants::A(), Formants::O(), Formants::Er(), Formants::U()}};
    // The dip to 0.6 at 1.4 s is a catch in the breath. Both custom envelopes finish at 3.6 s, the
    // stated length, and must follow it if it changes.
    burp.level = Envelope(
        {{0, 0}, {0.05, 1}, {1.2, 0.9}, {1.4, 0.6}, {1.6, 0.95}, {3.0, 0.7}, {3.6, 0, 0.7}});
    burp.vowelPath = Envelope({{0, 0}, {0.5, 1}, {1.5, 2}, {2.5, 3}, {3.6, 4}});
    return Reverb::Apply(Belch(random, burp), Bathroom());
}

Buffer SodaBurp(Random& random) {
    // Pssht, a gulp of fizz, then the reward.
    Buffer output = ShapedNoise(random, 0.3, Envelope({{0, 0}, {0.01, 1}, {0.3, 0, 0.5}}),
                                Envelope::Constant(5000.0), 0.8, Shape::HighPass);
    Signal::MixInto(output, Click(random, 2500.0, 0.005), 0.0, 0.4);
    // The fizz runs from 0.05 to 0.85 s, overlapping the hiss and fading out just before the belch
    // at 0.9 s.
    Signal::MixInto(output, Crackle(random, 0.8, 500.0, 7000.0, Envelope({{0, 0.8}, {0.8, 0.1}})),
                    0.05, 0.5);
    Signal::MixInto(output, Belch(random, {95.0, 1.2, 0.9}), 0.9);
    return Reverb::Apply(output, Bathroom());
}

Buffer DoubleBurp(Random& random) {
    Buffer output = Belch(random, {90.0, 0.45, 0.9});
    // The second burp is lower and longer, and follows the first after 0.15 s of silence.
    Signal::MixInto(output, Belch(random, {70.0, 0.8, 0.8}), 0.6);
    return Reverb::Apply(output, Bathroom());
}

Buffer TalkingBurp(Random& random) {
    // The party trick: a burp that says "a, e, i, o, u".
    Burp burp{85.0,
              2.6,
              0.95,
              {Formants::A(), Formants::E(), Formants::I(), Formants::O(), Formants::U()}};
    // Pairs of equal values hold a vowel, and the 0.15 s between pairs glide to the next; E, for
    // example, is held from 0.55 to 0.9 s.
    burp.vowelPath = Envelope({{0, 0},
                               {0.4, 0},
                               {0.55, 1},
                               {0.9, 1},
                               {1.05, 2},
                               {1.4, 2},
                               {1.55, 3},
                               {1.9, 3},
                               {2.05, 4}});
    // The drops to 0.5 at 0.5, 1.0, 1.5 and 2.0 s fall inside the glides, so the vowels are heard
    // as separate syllables instead of one slur.
    burp.level = Envelope({{0, 0},
                           {0.04, 1},
                           {0.45, 0.9},
                           {0.5, 0.5},
                           {0.6, 0.95},
                           {0.95, 0.9},
                           {1.0, 0.5},
                           {1.1, 0.95},
                           {1.45, 0.9},
                           {1.5, 0.5},
                           {1.6, 0.95},
                           {1.95, 0.9},
                           {2.0, 0.5},
                           {2.1, 0.9},
                           {2.6, 0, 0.6}});
    return Reverb::Apply(Belch(random, burp), Bathroom());
}

/// The "ah... ah..." before a sneeze: breathy, rising.
Buffer Ah(Random& random, double pitchHz, double length, double scale) {
    Voice::Settings v;
    v.pitch = Envelope({{0, pitchHz}, {length, pitchHz * 1.25}});
    v.amplitude = Envelope({{0, 0}, {length * 0.6, 0.7}, {length, 0}});
    v.vowels = {Formants::A()};
    v.formantScale = scale;
    v.breath = Envelope::Constant(0.5);
    v.brightness = 0.6;
    return Voice::Render(v, length, random);
}

/// The "choo": a hard burst of "ch" noise that turns into a short voiced "oo".
Buffer Choo(Random& random, double pitchHz, double length, double scale) {
    Buffer burst =
        ShapedNoise(random, length, Envelope({{0, 0}, {0.01, 1}, {length, 0, 0.4}}),
                    Envelope({{0, 3500 * scale}, {length, 1800 * scale}}), 0.9, Shape::BandPass);
    // Boosts the noise alone; the voice is mixed in afterwards at 0.7, so the "ch" leads and the
    // "oo" stays behind it.
    Signal::Gain(burst, 1.6);
    Voice::Settings v;
    v.pitch = Envelope({{0, pitchHz * 1.3}, {length, pitchHz * 0.8}});
    v.amplitude = Envelope({{0, 0}, {0.03, 0.9}, {length, 0, 0.6}});
    v.vowels = {Formants::I(), Formants::U()};
    v.vowelPath = Envelope({{0, 0}, {0.06, 1}});
    v.formantScale = scale;
    v.breath = Envelope::Constant(0.3);
    v.roughness = 0.3;
    // The 0.02 s delay lets the noise strike first and makes the result that much longer than the
    // requested length.
    Signal::MixInto(burst, Voice::Render(v, length, random), 0.02, 0.7);
    return burst;
}

// Each build-up is 0.1 s longer and 12% of the base pitch higher than the last. With two at 230
// Hz, they start at 0 and 0.48 s and the burst follows at 1.06 s, at 322 Hz. With no build-ups the
// burst starts at once.
Buffer Sneeze(Random& random, double pitchHz, double scale, int builds) {
    Buffer output;
    double t = 0.0;
    for (int b = 0; b < builds; ++b) {
        const double length = 0.3 + 0.1 * b;
        Signal::MixInto(output, Ah(random, pitchHz * (1.0 + 0.12 * b), length, scale), t, 0.5);
        t += length + 0.18;
    }
    Signal::MixInto(output, Choo(random, pitchHz * 1.4, 0.45, scale), t);
    return output;
}

Buffer BigSneeze(Random& random) {
    return Reverb::Apply(Sneeze(random, 230.0, 1.0, 2), Bathroom());
}

Buffer TinySneeze(Random& random) {
    Buffer output = Ah(random, 520.0, 0.18, 1.5);
    // Quietens the intake before the burst is added, so the burst keeps its full level.
    Signal::Gain(output, 0.4);
    Signal::MixInto(output, Choo(random, 700.0, 0.2, 1.6), 0.24);
    return Reverb::Apply(output, Bathroom());
}

Buffer SneezeFit(Random& random) {
    Buffer output = Sneeze(random, 260.0, 1.1, 1);
    // The opening sneeze is over by 0.95 s, so these two bursts follow it separately, with no
    // build-up and at rising pitch.
    Signal::MixInto(output, Choo(random, 380.0, 0.35, 1.1), 1.1);
    Signal::MixInto(output, Choo(random, 400.0, 0.3, 1.1), 1.6);
    return Reverb::Apply(output, Bathroom());
}

Buffer NoseBlow(Random& random) {
    // A honk into a tissue: nasal, ragged and wet.
    Voice::Settings v;
    v.pitch = Envelope({{0, 300}, {0.4, 360}, {0.9, 330}, {1.2, 250}});
    v.amplitude = Envelope({{0, 0}, {0.05, 1}, {0.6, 0.8}, {0.7, 0.4}, {0.8, 0.9}, {1.2, 0}});
    v.vowels = {Formants::M(), Formants::U()};
    v.vowelPath = Envelope({{0, 0}, {1.2, 1}});
    v.formantScale = 1.1;
    v.nasal = 1.0;
    v.roughness = 0.8;
    v.jitter = 1.5;
    v.breath = Envelope::Constant(0.45);
    v.brightness = 0.9;
    Buffer honk = Voice::Render(v, 1.2, random);
    Signal::Drive(honk, 2.0);
    // Added after the drive, so the wet crackle stays distinct from the saturated honk; it grows
    // from 0.5 to 0.8 while the honk dies away.
    Signal::MixInto(honk, Crackle(random, 1.2, 60.0, 1800.0, Envelope({{0, 0.5}, {1.2, 0.8}})), 0.0,
                    0.5);
    return Reverb::Apply(honk, Bathroom());
}

}  // namespace

void AddBodyRecipes(RecipeBook& book) {
    book.Add("Burps/Big Burp", BigBurp);
    book.Add("Burps/Tiny Burp", TinyBurp);
    book.Add("Burps/Long Burp", LongBurp);
    book.Add("Burps/Soda Burp", SodaBurp);
    book.Add("Burps/Double Burp", DoubleBurp);
    book.Add("Burps/Talking Burp", TalkingBurp);
    book.Add("Sneezes/Big Sneeze", BigSneeze);
    book.Add("Sneezes/Tiny Sneeze", TinySneeze);
    book.Add("Sneezes/Sneeze Fit", SneezeFit);
    book.Add("Sneezes/Nose Blow", NoseBlow);
}

}  // namespace SoundForge
