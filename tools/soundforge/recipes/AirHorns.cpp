// Air Horns: compressed-air and reed horns. Brass-like buzz comes from detuned saws driven into
// saturation; the body from a band-pass "bell" resonance; size from pitch and reverb.

#include <vector>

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

// Builds seven horn sounds and registers them with the recipe book. Five of them describe a chord,
// a loudness envelope, a pitch bend and tone settings, and hand these to one shared routine that
// sums detuned saws, shapes their level, then saturates and filters them; the other two render the
// voice model instead. The recipes finish the returned buffer with echo, chopping, filtering or
// reverb. Envelope times are seconds from the start of the sound, so a recipe has to keep its
// envelopes and its stated length in step.
struct Horn {
    double baseHz;
    std::vector<double> ratios;  // chord of the horn's reeds or trumpets
    Envelope amplitude;
    Envelope bend = Envelope::Constant(0.0);  // semitones
    double drive = 3.0;
    // Centre of the resonant peak. Blow also sets its low-pass to three times this value, so 900
    // gives a 2700 Hz cut-off and raising it brightens the whole horn.
    double bellHz = 1800.0;
    double seconds = 1.0;
};

Buffer Blow(Random& random, const Horn& horn) {
    Buffer sum(Samples(horn.seconds), 0.0f);
    for (std::size_t k = 0; k < horn.ratios.size(); ++k) {
        // One offset in semitones for each reed, held for the whole blast, so the reeds beat
        // against one another without wandering in pitch.
        const double detune = random.Range(-0.08, 0.08);
        Oscillator saw(Wave::Saw, random.Uniform());
        const double ratio = horn.ratios[k];
        for (std::size_t i = 0; i < sum.size(); ++i) {
            const double t = static_cast<double>(i) * SampleDuration;
            const double f = horn.baseHz * ratio * Signal::Semitones(horn.bend.At(t) + detune);
            // Dividing by the number of reeds keeps the level going into the drive stage
            // comparable for a two-note and a four-note chord.
            sum[i] += saw.Next(f) / static_cast<float>(horn.ratios.size());
        }
    }
    // The level is shaped before the saturation, so quiet stretches are driven less and the buzz
    // grows with the attack.
    for (std::size_t i = 0; i < sum.size(); ++i) {
        sum[i] *= static_cast<float>(horn.amplitude.At(static_cast<double>(i) * SampleDuration));
    }
    Signal::Drive(sum, horn.drive);
    Signal::Filter(sum, Biquad(FilterType::Peak, horn.bellHz, 1.2, 6.0));
    Signal::Filter(sum, Biquad(FilterType::LowPass, horn.bellHz * 3.0, 0.7));
    return sum;
}

// The fixed 0.02 s attack and 0.04 s release need a length above 0.06 s, or the points fall out of
// time order.
Envelope Blast(double start, double length) {
    return Envelope(
        {{start, 0}, {start + 0.02, 1}, {start + length - 0.04, 0.9}, {start + length, 0}});
}

Buffer AirHorn(Random& random) {
    // Short, short, long: the stadium call everybody knows.
    Envelope amplitude({{0, 0}});
    double t = 0.0;
    for (double length : {0.22, 0.22, 0.9}) {
        amplitude.Add(t + 0.015, 1.0).Add(t + length - 0.03, 0.92).Add(t + length, 0.0);
        // The start moves on by the blast plus a 0.13 s gap: 0, 0.35, 0.70, and finally 1.73,
        // which becomes the length of the horn.
        t += length + 0.13;
        // Pins the level at zero until just before the next blast; without this point the next
        // attack would begin climbing during the gap.
        amplitude.Add(t - 0.001, 0.0);
    }
    Horn horn{415.0, {1.0, 1.26, 1.5, 2.0}, amplitude, Envelope::Constant(0.0), 4.0, 2000.0, t};
    Buffer blast = Blow(random, horn);
    return Reverb::Apply(blast, {.roomSize = 0.8, .wet = 0.2, .tail = 0.5});
}

Buffer StadiumHorn(Random& random) {
    Horn horn{370.0,
              {1.0, 1.19, 1.5},
              Blast(0.0, 2.0),
              Envelope({{0, -3}, {0.12, 0.0, 0.5}, {1.9, 0.4}, {2.0, -1.0}}),
              5.0,
              1700.0,
              2.0};
    Buffer blast = Blow(random, horn);
    // The echo comes before the reverb so that the repeats ring in the same room as the blast.
    Echo(blast, 0.28, 0.3, 3);
    return Reverb::Apply(blast, {.roomSize = 0.9, .damping = 0.4, .wet = 0.45, .tail = 1.2});
}

Buffer TruckHorn(Random& random) {
    Horn horn{155.0,
              {1.0, 1.25, 2.0, 2.5},
              Blast(0.0, 1.6),
              Envelope({{0, -1.5}, {0.08, 0.0}}),
              3.0,
              900.0,
              1.6};
    Buffer blast = Blow(random, horn);
    return Reverb::Apply(blast, {.roomSize = 0.75, .wet = 0.15, .tail = 0.4});
}

Buffer Foghorn(Random& random) {
    // A diaphone: a low, hollow tone that ends in a falling grunt.
    Voice::Settings voice;
    // For the voice, pitch is in hertz, unlike a horn's bend, which is in semitones around baseHz.
    voice.pitch = Envelope({{0, 66}, {0.2, 72}, {2.2, 71}, {2.7, 52, 1.5}});
    voice.amplitude = Envelope({{0, 0}, {0.25, 1}, {2.3, 0.95}, {2.8, 0}});
    voice.vowels = {Formants::O(), Formants::U()};
    voice.vowelPath = Envelope({{0, 0}, {2.2, 0.3}, {2.8, 1.0}});
    voice.formantScale = 0.7;
    voice.brightness = 0.8;
    voice.roughness = 0.1;
    Buffer tone = Voice::Render(voice, 2.8, random);
    Signal::Drive(tone, 2.0);
    return Reverb::Apply(tone, {.roomSize = 0.93, .damping = 0.6, .wet = 0.5, .tail = 1.0});
}

Buffer BikeHorn(Random& random) {
    // The rubber bulb: two squeezed honks of a reed that squeals up as the bulb empties.
    Buffer output;
    // The honks start at 0 and 0.4 s and are rendered 0.32 s long, so they never overlap and the
    // shared drive below treats them alike.
    for (int honk = 0; honk < 2; ++honk) {
        Voice::Settings voice;
        voice.pitch = Envelope({{0, 430}, {0.05, 520}, {0.22, 540}, {0.3, 470}});
        voice.amplitude = Envelope({{0, 0}, {0.02, 1}, {0.24, 0.9}, {0.3, 0}});
        voice.vowels = {Formants::Ae(), Formants::A()};
        voice.vowelPath = Envelope({{0, 0}, {0.3, 1}});
        voice.formantScale = 1.5;
        voice.nasal = 0.8;
        voice.brightness = 0.9;
        voice.roughness = 0.25;
        Signal::MixInto(output, Voice::Render(voice, 0.32, random), honk * 0.4);
    }
    Signal::Drive(output, 2.5);
    return Reverb::Apply(output, {.roomSize = 0.6, .wet = 0.12, .tail = 0.3});
}

Buffer TrainHorn(Random& random) {
    // Three chimes of a locomotive horn, sliding slightly flat as the train passes.
    Horn horn{311.0,
              {1.0, 1.19, 1.59},
              Blast(0.0, 2.4),
              Envelope({{0, 0.6}, {0.1, 0.5}, {1.1, 0.4}, {1.5, -1.6}, {2.4, -1.8}}),
              2.2,
              1200.0,
              2.4};
    Buffer blast = Blow(random, horn);
    return Reverb::Apply(blast, {.roomSize = 0.88, .damping = 0.5, .wet = 0.4, .tail = 1.0});
}

Buffer DeflatingHorn(Random& random) {
    // Starts proud, loses pressure, sputters out.
    Horn horn{400.0,
              {1.0, 1.5},
              Envelope({{0, 0}, {0.03, 1}, {1.2, 0.8}, {2.2, 0.4}, {2.5, 0}}),
              Envelope({{0, 0}, {0.5, 0}, {1.6, -7, 1.5}, {2.5, -17, 0.8}}),
              3.0,
              1500.0,
              2.5};
    Buffer blast = Blow(random, horn);
    // The sputter: irregular chopping that speeds up toward the end.
    Random chop = random.Fork();
    double gate = 1.0, smooth = 1.0;
    for (std::size_t i = 0; i < blast.size(); ++i) {
        const double t = static_cast<double>(i) * SampleDuration;
        // The gate is redrawn at a fixed spacing of 900 samples. What changes is the chance of
        // closing to 0.15, which rises from 0.5 at 1.3 s to 0.8 at 2.5 s.
        if (t > 1.3 && i % 900 == 0) {
            gate = chop.Uniform() < 0.5 + (t - 1.3) * 0.25 ? 0.15 : 1.0;
        }
        // Each sample covers 1% of the remaining distance, so the level has practically settled
        // within the 900 samples before the next draw.
        smooth += (gate - smooth) * 0.01;  // a few milliseconds, so the chops do not click
        blast[i] *= static_cast<float>(smooth);
    }
    Signal::Filter(blast, Biquad(FilterType::LowPass, 3000.0, 0.7));
    return blast;
}

}  // namespace

void AddAirHornRecipes(RecipeBook& book) {
    book.Add("AirHorns/Air Horn", AirHorn);
    book.Add("AirHorns/Stadium Horn", StadiumHorn);
    book.Add("AirHorns/Truck Horn", TruckHorn);
    book.Add("AirHorns/Foghorn", Foghorn);
    book.Add("AirHorns/Bike Horn", BikeHorn);
    book.Add("AirHorns/Train Horn", TrainHorn);
    book.Add("AirHorns/Deflating Horn", DeflatingHorn);
}

}  // namespace SoundForge
