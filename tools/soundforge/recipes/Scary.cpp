// Scary: voices in big dark rooms, dissonance and the body's own drum.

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

// Four of the recipes here share this room, so retuning it changes all of them.
Reverb::Settings Crypt() {
    return {.roomSize = 0.92, .damping = 0.45, .wet = 0.5, .tail = 1.2, .predelay = 0.03};
}

Buffer GhostMoan(Random& random) {
    Voice::Settings v;
    v.pitch = Envelope({{0, 230}, {0.6, 320}, {1.3, 300}, {2.0, 210}, {2.6, 180}});
    v.amplitude = Envelope({{0, 0}, {0.5, 1}, {1.8, 0.8}, {2.6, 0}});
    v.vowels = {Formants::U(), Formants::O(), Formants::U()};
    // Path values are positions in `vowels`: 0 is the first U, 1 the O and 2 the closing U. The
    // path, pitch and amplitude all end at 2.6, the length rendered below, and should be changed
    // together.
    v.vowelPath = Envelope({{0, 0}, {1.0, 1}, {2.6, 2}});
    v.vibratoRate = 5.0;
    v.vibratoDepth = 0.7;
    v.brightness = 0.2;
    v.breath = Envelope::Constant(0.2);
    Buffer moan = Voice::Render(v, 2.6, random);
    Buffer air = Whoosh(random, 2.6, 300.0, 900.0);
    // The air is mixed in before the reverb, so voice and wind sit in the same room.
    Signal::MixInto(moan, air, 0.0, 0.3);
    return Reverb::Apply(moan, Crypt());
}

/// One laughing syllable: an aspirated onset and a vowel.
Buffer Ha(Random& random, double pitchHz, double length, const Formants& vowel, double scale,
          double roughness) {
    Voice::Settings v;
    // Each syllable falls in pitch: 140 Hz starts at 151.2 and ends at 126.
    v.pitch = Envelope({{0, pitchHz * 1.08}, {length, pitchHz * 0.9}});
    // The point at length * 0.7 has to come after the one at 0.05, so syllables need to be longer
    // than about 0.072 s. The shortest used here is 0.1.
    v.amplitude = Envelope({{0, 0}, {0.02, 0.6}, {0.05, 1}, {length * 0.7, 0.7}, {length, 0}});
    v.vowels = {vowel};
    v.formantScale = scale;
    // Strong breath that drops away within 40 ms is what makes the "h" before the vowel.
    v.breath = Envelope({{0, 0.8}, {0.04, 0.05}});
    v.roughness = roughness;
    v.brightness = 0.8;
    return Voice::Render(v, length, random);
}

Buffer EvilLaugh(Random& random) {
    // "Mwa-ha-ha-haaa", low and pleased with itself.
    Voice::Settings mwa;
    mwa.pitch = Envelope({{0, 95}, {0.3, 130}, {0.5, 120}});
    mwa.amplitude = Envelope({{0, 0}, {0.1, 0.8}, {0.4, 1}, {0.5, 0}});
    mwa.vowels = {Formants::M(), Formants::A()};
    // The closed M opens into A within 0.15 s, which gives the "mwa".
    mwa.vowelPath = Envelope({{0, 0}, {0.15, 1}});
    mwa.roughness = 0.4;
    mwa.subharmonic = 0.3;
    mwa.formantScale = 0.9;
    mwa.brightness = 0.8;
    Buffer output = Voice::Render(mwa, 0.5, random);
    double t = 0.6;
    const double pitches[] = {140, 128, 118, 108};
    for (int h = 0; h < 4; ++h) {
        // The last syllable is drawn out to make the "haaa".
        const double length = h == 3 ? 0.55 : 0.2;
        Signal::MixInto(output, Ha(random, pitches[h], length, Formants::A(), 0.9, 0.4), t);
        // Syllables follow each other with a 40 ms gap, starting at 0.6, 0.84, 1.08 and 1.32.
        t += length + 0.04;
    }
    // The drive goes over the finished laugh but before the reverb, so the voice is roughened and
    // the room's tail is not.
    Signal::Drive(output, 1.8);
    return Reverb::Apply(output, Crypt());
}

Buffer WitchCackle(Random& random) {
    Buffer output;
    double t = 0.0;
    for (int h = 0; h < 9; ++h) {
        // Each syllable sits 22 Hz below the one before, from 760 down to 584, with up to 20 Hz of
        // random drift so that the fall is not mechanical.
        const double f = 760.0 - h * 22.0 + random.Range(-20, 20);
        Signal::MixInto(output, Ha(random, f, 0.1, Formants::I(), 1.25, 0.55), t);
        t += 0.12;
    }
    // After nine steps of 0.12 t is 1.08, so this long final shriek starts at about 1.13.
    Signal::MixInto(output, Ha(random, 900.0, 0.45, Formants::E(), 1.25, 0.6), t + 0.05);
    return Reverb::Apply(output, {.roomSize = 0.85, .wet = 0.3, .tail = 0.8});
}

Buffer HorrorSting(Random& random) {
    // Screeching strings: stabs of a clustered, detuned, vibrating chord over a low boom.
    Buffer output = Thump(70.0, 38.0, 2.0, 2.0);
    Signal::Gain(output, 0.8);
    for (int stab = 0; stab < 4; ++stab) {
        Buffer cluster;
        const double notes[] = {89, 90, 95};
        for (double note : notes) {
            // Random starting phases keep the three strings from lining up at the start of a stab.
            Oscillator saw(Wave::Saw, random.Uniform());
            // Every stab is 0.3 of a semitone higher than the last, so the fourth is 0.9 up and
            // the tension climbs.
            const double f = Signal::Note(note + stab * 0.3);
            Buffer string = Signal::Render(0.4, [&](double t) {
                // The vibrato swings a quarter of a semitone either way, seven times a second.
                const double vibrato = 0.25 * std::sin(Signal::TwoPi * 7.0 * t);
                return saw.Next(f * Signal::Semitones(vibrato)) * Percussive(t, 0.005, 0.5);
            });
            // Three strings at 0.33 add up to about the level of one.
            Signal::MixInto(cluster, string, 0.0, 0.33);
        }
        // Clearing everything below 900 Hz from the strings leaves the low end to the thump.
        Signal::Filter(cluster, Biquad(FilterType::HighPass, 900.0, 0.7));
        Signal::MixInto(output, cluster, stab * 0.28, 0.8);
    }
    return Reverb::Apply(output, Crypt());
}

Buffer Heartbeat(Random&) {
    // Lub-dub, a little quicker each time.
    Buffer output;
    // The gaps are 0.85 and then 0.77 s. In each beat the second thump follows after 0.22 s,
    // higher and softer.
    const double beats[] = {0.0, 0.85, 1.62};
    for (double beat : beats) {
        Signal::MixInto(output, Thump(130.0, 62.0, 0.3, 0.35), beat, 1.0);
        Signal::MixInto(output, Thump(150.0, 75.0, 0.25, 0.3), beat + 0.22, 0.75);
    }
    // Small speakers cannot play the thump's fundamental; saturation gives the ear its
    // harmonics, which it hears as the same low beat.
    Signal::Drive(output, 4.0);
    // This has to follow the drive: it trims the harsh upper harmonics the saturation creates and
    // keeps those just above the thump.
    Signal::Filter(output, Biquad(FilterType::LowPass, 500.0, 0.8));
    return Reverb::Apply(output, {.roomSize = 0.6, .damping = 0.7, .wet = 0.3, .tail = 0.3});
}

Buffer ZombieGroan(Random& random) {
    Voice::Settings v;
    v.pitch = Envelope({{0, 78}, {0.5, 92}, {1.4, 84}, {2.1, 66}});
    v.amplitude = Envelope({{0, 0}, {0.3, 1}, {1.7, 0.85}, {2.1, 0}});
    v.vowels = {Formants::U(), Formants::Er(), Formants::A(), Formants::Er()};
    // The path steps through all four vowels by position and reaches the last, 3, as the groan
    // ends.
    v.vowelPath = Envelope({{0, 0}, {0.6, 1}, {1.3, 2}, {2.1, 3}});
    v.roughness = 0.85;
    v.subharmonic = 0.6;
    v.jitter = 2.0;
    v.breath = Envelope::Constant(0.15);
    v.brightness = 0.75;
    Buffer groan = Voice::Render(v, 2.1, random);
    Signal::Drive(groan, 2.5);
    return Reverb::Apply(groan, Crypt());
}

}  // namespace

// Only the names and functions are stored here; nothing is rendered by this call itself.
void AddScaryRecipes(RecipeBook& book) {
    book.Add("Scary/Ghost Moan", GhostMoan);
    book.Add("Scary/Evil Laugh", EvilLaugh);
    book.Add("Scary/Witch Cackle", WitchCackle);
    book.Add("Scary/Horror Sting", HorrorSting);
    book.Add("Scary/Heartbeat", Heartbeat);
    book.Add("Scary/Zombie Groan", ZombieGroan);
}

}  // namespace SoundForge
