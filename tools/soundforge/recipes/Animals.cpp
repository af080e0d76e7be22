// Farm Animals, Pets and Birds. Mammals speak through the source-filter voice: the pitch contour
// and the vowel path make the word ("moo", "baa", "meow"), the tract size (formant scale) makes
// the animal. Birds are whistles: sines with fast pitch gestures.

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

// Synthesises farm animals, pets and birds and registers them under three category prefixes. Most
// recipes fill in voice settings, render one or more calls and mix them at fixed or running start
// times into a buffer that begins empty and grows; squeaks, chirps, trills and knocks use
// oscillator, FM and struck-bar helpers instead. Nearly all finish with a reverb, often one of two
// shared rooms. The vowel path is a fractional index into the vowel list, so reordering or
// shortening a list changes what its path means. Random draws vary the repeats of a call.
Reverb::Settings Barn() {
    return {.roomSize = 0.78, .damping = 0.5, .wet = 0.22, .tail = 0.6};
}
// Compared with the barn, this room is less damped, rings longer and delays its onset by 0.03 s,
// which sets the calls at a distance.
Reverb::Settings Forest() {
    return {.roomSize = 0.86, .damping = 0.2, .wet = 0.3, .tail = 0.9, .predelay = 0.03};
}

Buffer AngryCow(Random& random) {
    Voice::Settings v;
    v.pitch = Envelope({{0, 120}, {0.25, 165}, {1.2, 160}, {1.7, 115}, {1.9, 100}});
    v.amplitude = Envelope({{0, 0}, {0.2, 1}, {1.5, 0.95}, {1.9, 0}});
    v.vowels = {Formants::M(), Formants::U(), Formants::O(), Formants::A()};
    // Values between whole numbers blend neighbours: 2.2 lies a fifth of the way from O to A, and
    // the closing 1.5 lies halfway between U and O.
    v.vowelPath = Envelope({{0, 0}, {0.25, 1}, {0.9, 2.2}, {1.4, 2.8}, {1.9, 1.5}});
    // Scales the resonances of the tract. Low values such as this make a large animal, while the
    // small ones in this collection use 1.5 or more.
    v.formantScale = 0.72;
    v.roughness = 0.55;
    v.subharmonic = 0.35;
    v.jitter = 0.6;
    v.brightness = 0.8;
    Buffer moo = Voice::Render(v, 1.9, random);
    // The drive is applied to the dry voice, before the reverb, so the room's tail is not
    // distorted along with it.
    Signal::Drive(moo, 2.0);
    return Reverb::Apply(moo, Barn());
}

Buffer HappyMoo(Random& random) {
    // A contented "moo-oo" that lifts at the end.
    Voice::Settings v;
    v.pitch = Envelope({{0, 95}, {0.3, 118}, {0.9, 112}, {1.1, 104}, {1.5, 128}, {1.8, 122}});
    v.amplitude = Envelope({{0, 0}, {0.25, 1}, {0.95, 0.9}, {1.05, 0.45}, {1.2, 0.9}, {1.8, 0}});
    v.vowels = {Formants::M(), Formants::U(), Formants::O()};
    // The return to 1 (U) at 1.05 s coincides with the dip in level to 0.45 and the low point in
    // pitch near 1.1 s. Together they split one breath into two syllables, so move all three if
    // the timing changes.
    v.vowelPath = Envelope({{0, 0}, {0.3, 1.3}, {0.9, 2}, {1.05, 1}, {1.3, 1.8}, {1.8, 1.2}});
    v.formantScale = 0.75;
    v.roughness = 0.15;
    v.vibratoRate = 4.5;
    v.vibratoDepth = 0.3;
    v.brightness = 0.55;
    return Reverb::Apply(Voice::Render(v, 1.8, random), Barn());
}

Buffer SheepBaa(Random& random) {
    Voice::Settings v;
    v.pitch = Envelope({{0, 300}, {0.1, 345}, {0.9, 320}, {1.1, 290}});
    v.amplitude = Envelope({{0, 0}, {0.06, 1}, {0.9, 0.8}, {1.1, 0}});
    v.vowels = {Formants::M(), Formants::Ae(), Formants::A()};
    v.vowelPath = Envelope({{0, 0}, {0.08, 1}, {0.6, 2}});
    v.formantScale = 1.15;
    v.vibratoRate = 7.5;
    v.vibratoDepth = 0.9;
    v.roughness = 0.3;
    v.nasal = 0.5;
    v.brightness = 0.8;
    Buffer baa = Voice::Render(v, 1.1, random);
    // The rate equals vibratoRate above, so pitch and loudness shake at the same speed and read as
    // one bleat. Change both together.
    Tremolo(baa, 7.5, 0.55);
    return Reverb::Apply(baa, Barn());
}

Buffer PigOink(Random& random) {
    Buffer output;
    const double starts[] = {0.0, 0.28, 0.5};
    for (double start : starts) {
        Voice::Settings v;
        // A fresh base pitch for each grunt keeps the three from sounding like copies. It falls
        // from 1.15 to 0.85 of the base, for instance from 184 to 136 Hz when 160 is drawn.
        const double f = random.Range(150.0, 190.0);
        v.pitch = Envelope({{0, f * 1.15}, {0.16, f * 0.85}});
        v.amplitude = Envelope({{0, 0}, {0.02, 1}, {0.12, 0.8}, {0.17, 0}});
        v.vowels = {Formants::U(), Formants::O()};
        v.vowelPath = Envelope({{0, 0}, {0.16, 1}});
        v.formantScale = 0.95;
        v.roughness = 0.8;
        v.subharmonic = 0.5;
        v.jitter = 1.5;
        v.nasal = 1.0;
        v.breath = Envelope::Constant(0.25);
        // The render runs 0.01 s past the end of the amplitude envelope, so the grunt has reached
        // silence before its buffer stops.
        Signal::MixInto(output, Voice::Render(v, 0.18, random), start);
    }
    return Reverb::Apply(output, Barn());
}

Buffer RoosterCrow(Random& random) {
    // "Cock-a-doodle-doo": four quick syllables and a long, cracking last one.
    struct Syllable {
        // Times are in seconds. The vowel is a position in the A, E, O, U list set inside the
        // loop, so 2 means O and 3 means U.
        double start, length, fromHz, toHz, vowel;
    };
    const Syllable syllables[] = {{0.0, 0.13, 520, 600, 2},
                                  {0.16, 0.1, 600, 640, 0},
                                  {0.28, 0.17, 690, 760, 3},
                                  {0.48, 0.14, 700, 650, 1},
                                  {0.66, 0.9, 760, 560, 3}};
    Buffer output;
    for (const Syllable& s : syllables) {
        Voice::Settings v;
        // The pitch overshoots its target by 8% at 30% of the syllable and then settles. The last
        // one goes from 760 Hz to about 605 Hz at 0.27 s and ends at 560 Hz.
        v.pitch = Envelope({{0, s.fromHz}, {s.length * 0.3, s.toHz * 1.08}, {s.length, s.toHz}});
        v.amplitude = Envelope({{0, 0}, {0.015, 1}, {s.length * 0.8, 0.85}, {s.length, 0}});
        v.vowels = {Formants::A(), Formants::E(), Formants::O(), Formants::U()};
        // A constant path holds one vowel for the whole syllable; the word comes from the change
        // between syllables.
        v.vowelPath = Envelope::Constant(s.vowel);
        v.formantScale = 1.45;
        v.roughness = 0.45;
        v.jitter = 0.8;
        v.brightness = 1.0;
        v.vibratoRate = 11.0;
        // Of the five lengths only the final 0.9 s passes this test, so the wobble is kept for the
        // long note.
        v.vibratoDepth = s.length > 0.5 ? 0.7 : 0.0;
        Signal::MixInto(output, Voice::Render(v, s.length, random), s.start);
    }
    Signal::Drive(output, 1.8);
    return Reverb::Apply(output, Forest());
}

Buffer DuckQuack(Random& random) {
    Buffer output;
    for (int q = 0; q < 3; ++q) {
        Voice::Settings v;
        const double f = random.Range(230.0, 270.0);
        // The last quack is drawn out. With starts at 0, 0.24 and 0.48 s, the 0.17 s quacks end
        // before the next begins.
        const double length = q == 2 ? 0.26 : 0.17;
        v.pitch = Envelope({{0, f * 1.1}, {length, f * 0.85}});
        v.amplitude = Envelope({{0, 0}, {0.01, 1}, {length * 0.75, 0.8}, {length, 0}});
        v.vowels = {Formants::Ae(), Formants::A()};
        v.vowelPath = Envelope({{0, 0}, {length, 1}});
        v.formantScale = 1.3;
        v.nasal = 1.0;
        v.roughness = 0.5;
        v.brightness = 1.0;
        Signal::MixInto(output, Voice::Render(v, length, random), q * 0.24);
    }
    Signal::Drive(output, 2.0);
    return Reverb::Apply(output, Barn());
}

Buffer ChickenCluck(Random& random) {
    // "Buk, buk, buk... ba-GAWK!"
    Buffer output;
    // The clucks start at 0, 0.17 and 0.34 s, and the last is over by 0.41 s, leaving a short
    // pause before the squawk at 0.55 s.
    for (int c = 0; c < 3; ++c) {
        Voice::Settings v;
        v.pitch = Envelope({{0, 420}, {0.06, 380}});
        v.amplitude = Envelope({{0, 0}, {0.008, 1}, {0.06, 0}});
        v.vowels = {Formants::U()};
        v.formantScale = 1.6;
        v.roughness = 0.5;
        Signal::MixInto(output, Voice::Render(v, 0.07, random), c * 0.17);
    }
    Voice::Settings v;
    // The leap from 430 to 720 Hz between 0.08 and 0.12 s falls where the level recovers from its
    // dip to 0.2, which separates "ba" from "GAWK".
    v.pitch = Envelope({{0, 450}, {0.08, 430}, {0.12, 720}, {0.4, 820}, {0.55, 600}});
    v.amplitude = Envelope({{0, 0}, {0.01, 0.8}, {0.07, 0.2}, {0.12, 1}, {0.45, 0.9}, {0.55, 0}});
    v.vowels = {Formants::A(), Formants::Ae(), Formants::O()};
    v.vowelPath = Envelope({{0, 0}, {0.12, 1}, {0.45, 1.4}, {0.55, 2}});
    v.formantScale = 1.6;
    v.roughness = 0.6;
    v.jitter = 1.0;
    v.brightness = 1.0;
    Signal::MixInto(output, Voice::Render(v, 0.55, random), 0.55);
    return Reverb::Apply(output, Barn());
}

// One bark, shared by the dog and puppy recipes. Most points are fractions of length, so a bark
// can be shortened without redrawing it, but the 0.01 s attack is fixed and length must stay above
// 0.02 s for the points to remain in order. At 330 Hz the pitch runs 264, 330, 198. The result is
// dry, leaving the room to the caller.
Buffer Woof(Random& random, double pitchHz, double scale, double length) {
    Voice::Settings v;
    v.pitch = Envelope({{0, pitchHz * 0.8}, {length * 0.2, pitchHz}, {length, pitchHz * 0.6}});
    v.amplitude = Envelope({{0, 0}, {0.01, 1}, {length * 0.5, 0.7}, {length, 0, 0.6}});
    v.vowels = {Formants::A(), Formants::U()};
    v.vowelPath = Envelope({{0, 0}, {length, 1}});
    v.formantScale = scale;
    v.roughness = 0.6;
    v.subharmonic = 0.3;
    // Extra breath in the first 0.03 s gives the bark a noisy onset; this time does not scale with
    // length.
    v.breath = Envelope({{0, 0.5}, {0.03, 0.1}});
    v.brightness = 0.95;
    Buffer bark = Voice::Render(v, length, random);
    Signal::Drive(bark, 3.0);
    return bark;
}

Buffer DogBark(Random& random) {
    Buffer output;
    Signal::MixInto(output, Woof(random, 330.0, 1.0, 0.2), 0.0);
    // The second bark is slightly higher and longer, and starts 0.12 s after the first has ended.
    Signal::MixInto(output, Woof(random, 360.0, 1.0, 0.22), 0.32);
    return Reverb::Apply(output, {.roomSize = 0.7, .wet = 0.2, .tail = 0.4});
}

Buffer PuppyYip(Random& random) {
    Buffer output;
    // Three yips at an even spacing and then a longer wait, so the last one stands apart.
    const double starts[] = {0.0, 0.17, 0.34, 0.62};
    for (double start : starts) {
        Signal::MixInto(output, Woof(random, random.Range(850, 1000), 1.6, 0.1), start);
    }
    return Reverb::Apply(output, {.roomSize = 0.65, .wet = 0.18, .tail = 0.3});
}

Buffer CatMeow(Random& random) {
    Voice::Settings v;
    v.pitch = Envelope({{0, 520}, {0.25, 760}, {0.55, 700}, {0.9, 480}});
    v.amplitude = Envelope({{0, 0}, {0.08, 0.9}, {0.5, 1}, {0.9, 0}});
    v.vowels = {Formants::M(), Formants::I(), Formants::E(), Formants::A(), Formants::U()};
    // Steps through the five vowels in order, one index each: at 0.3 s the mouth is 40% of the way
    // from E to A, and it closes on U as the level reaches zero.
    v.vowelPath = Envelope({{0, 0}, {0.1, 1}, {0.3, 2.4}, {0.6, 3}, {0.9, 4}});
    v.formantScale = 1.55;
    v.vibratoRate = 6.0;
    v.vibratoDepth = 0.25;
    v.brightness = 0.75;
    v.roughness = 0.1;
    return Reverb::Apply(Voice::Render(v, 0.9, random), {.roomSize = 0.7, .wet = 0.18});
}

Buffer AngryCat(Random& random) {
    // A hiss, then a low yowl with a growl in it.
    Buffer hiss = ShapedNoise(random, 0.6, Envelope({{0, 0}, {0.03, 1}, {0.45, 0.8}, {0.6, 0}}),
                              Envelope::Constant(4500.0), 0.9, Shape::HighPass);
    Voice::Settings v;
    v.pitch = Envelope({{0, 380}, {0.4, 470}, {0.9, 430}, {1.3, 330}});
    v.amplitude = Envelope({{0, 0}, {0.15, 1}, {1.0, 0.9}, {1.3, 0}});
    v.vowels = {Formants::M(), Formants::Er(), Formants::A(), Formants::O()};
    v.vowelPath = Envelope({{0, 0}, {0.35, 1}, {0.8, 2}, {1.3, 3}});
    v.formantScale = 1.45;
    v.roughness = 0.7;
    v.subharmonic = 0.45;
    v.vibratoRate = 9.0;
    v.vibratoDepth = 0.8;
    v.brightness = 0.9;
    Buffer output = hiss;
    // Starts 0.05 s after the 0.6 s hiss has ended, and at a gain of 1.2 so the yowl outweighs it.
    Signal::MixInto(output, Voice::Render(v, 1.3, random), 0.65, 1.2);
    return Reverb::Apply(output, {.roomSize = 0.7, .wet = 0.15});
}

Buffer CatPurr(Random& random) {
    // About 25 flaps a second, breathing in and out.
    Voice::Settings v;
    // At 24 to 29 Hz the pitch itself is the flapping: the pulses are slow enough to be heard
    // singly. The step from 26 to 29 Hz at 1.2 s meets the dip in level and marks the turn of the
    // breath.
    v.pitch = Envelope({{0, 24}, {1.2, 26}, {1.25, 29}, {2.4, 28}, {2.5, 24}});
    v.amplitude =
        Envelope({{0, 0}, {0.3, 1}, {1.1, 0.8}, {1.25, 0.3}, {1.4, 0.9}, {2.3, 0.7}, {2.6, 0}});
    v.vowels = {Formants::U(), Formants::M()};
    v.vowelPath = Envelope({{0, 0}, {1.2, 1}, {2.6, 0}});
    v.formantScale = 1.2;
    v.roughness = 0.5;
    v.breath = Envelope::Constant(0.35);
    v.brightness = 0.6;
    Buffer purr = Voice::Render(v, 2.6, random);
    // Takes the edge off the pulses so they rumble rather than click. No reverb follows, which
    // keeps the purr close to the listener.
    Signal::Filter(purr, Biquad(FilterType::LowPass, 1200.0, 0.7));
    return purr;
}

Buffer HamsterSqueak(Random& random) {
    Buffer output;
    const double starts[] = {0.0, 0.14, 0.45};
    for (double start : starts) {
        const double f = random.Range(3200.0, 3900.0);
        Buffer squeak = Fm(Envelope({{0, f}, {0.03, f * 1.12}, {0.09, f * 0.9}}), 2.0,
                           Envelope::Constant(0.4), Envelope({{0, 0}, {0.01, 1}, {0.09, 0}}), 0.1);
        Signal::MixInto(output, squeak, start);
    }
    return Reverb::Apply(output, {.roomSize = 0.6, .wet = 0.15, .tail = 0.3});
}

// One whistled note that rises to its peak at 40% of the length and then falls. It takes no random
// source: the caller varies the pitches, and the shape scales with the length.
Buffer Chirp(double fromHz, double peakHz, double toHz, double length) {
    Buffer chirp = Tone(Wave::Sine, Envelope({{0, fromHz}, {length * 0.4, peakHz}, {length, toHz}}),
                        Envelope({{0, 0}, {length * 0.15, 1}, {length, 0, 0.7}}), length);
    return chirp;
}

Buffer Songbird(Random& random) {
    Buffer output;
    // Running start time, carried across notes and phrases, so a phrase begins where the previous
    // one and its pause ended.
    double t = 0.0;
    for (int phrase = 0; phrase < 3; ++phrase) {
        const int notes = 4 + random.Index(4);
        // Notes scatter from 0.85 to 1.3 times this base, and the trill sits at 1.2 times it,
        // which ties a phrase together while the phrases differ.
        const double base = random.Range(2600.0, 3800.0);
        for (int n = 0; n < notes; ++n) {
            const double length = random.Range(0.04, 0.09);
            const double f = base * random.Range(0.85, 1.3);
            // This statement makes a single random draw. Adding a second among the arguments would
            // leave their order to the compiler, and the same random sequence could then give
            // different birds.
            Signal::MixInto(output, Chirp(f, f * random.Range(1.1, 1.5), f * 0.8, length), t);
            t += length + 0.02;
        }
        // A trill to close the phrase.
        Buffer trill = Fm(Envelope::Constant(base * 1.2), 0.008, Envelope::Constant(0.0),
                          Envelope({{0, 0}, {0.02, 1}, {0.25, 0}}), 0.25);
        // The tone beneath has a constant pitch, so the trill is heard as a beating in loudness:
        // 28 a second gives seven beats in its 0.25 s.
        Tremolo(trill, 28.0, 0.9);
        Signal::MixInto(output, trill, t, 0.8);
        t += 0.25 + random.Range(0.12, 0.25);
    }
    return Reverb::Apply(output, Forest());
}

Buffer OwlHoot(Random& random) {
    // "Hoo, hoo-hoo, hoooo"
    const double starts[] = {0.0, 0.55, 0.8, 1.2};
    // Paired by index with the starts above; both arrays need as many entries as the loop has
    // passes. The last hoot ends at 1.9 s.
    const double lengths[] = {0.35, 0.18, 0.18, 0.7};
    Buffer output;
    for (int h = 0; h < 4; ++h) {
        Voice::Settings v;
        const double f = h == 3 ? 360.0 : 380.0;
        v.pitch = Envelope({{0, f * 0.9}, {0.05, f}, {lengths[h], f * 0.93}});
        v.amplitude = Envelope({{0, 0}, {0.05, 1}, {lengths[h] * 0.7, 0.8}, {lengths[h], 0}});
        v.vowels = {Formants::U()};
        v.formantScale = 1.0;
        v.brightness = 0.15;
        v.breath = Envelope::Constant(0.08);
        Signal::MixInto(output, Voice::Render(v, lengths[h], random), starts[h]);
    }
    return Reverb::Apply(output, Forest());
}

Buffer CrowCaw(Random& random) {
    Buffer output;
    for (int c = 0; c < 3; ++c) {
        Voice::Settings v;
        const double f = random.Range(560.0, 640.0);
        v.pitch = Envelope({{0, f}, {0.1, f * 1.05}, {0.3, f * 0.85}});
        v.amplitude = Envelope({{0, 0}, {0.02, 1}, {0.22, 0.8}, {0.3, 0}});
        v.vowels = {Formants::A(), Formants::O()};
        v.vowelPath = Envelope({{0, 0}, {0.3, 1}});
        v.formantScale = 1.25;
        v.roughness = 0.85;
        v.subharmonic = 0.6;
        v.jitter = 1.2;
        v.brightness = 1.0;
        Buffer caw = Voice::Render(v, 0.3, random);
        // Driven before mixing, so the distortion of a caw depends on that caw alone, whatever the
        // spacing.
        Signal::Drive(caw, 3.0);
        Signal::MixInto(output, caw, c * 0.45);
    }
    return Reverb::Apply(output, Forest());
}

Buffer Cuckoo(Random& random) {
    Buffer output;
    for (int call = 0; call < 2; ++call) {
        const double t = call * 0.75;
        for (int note = 0; note < 2; ++note) {
            Voice::Settings v;
            // The drop from 720 to 590 Hz is about three and a half semitones, the falling third
            // of the call.
            const double f = note == 0 ? 720.0 : 590.0;
            v.pitch = Envelope({{0, f}, {0.2, f * 0.98}});
            v.amplitude = Envelope({{0, 0}, {0.02, 1}, {0.15, 0.6}, {0.24, 0}});
            v.vowels = {Formants::U()};
            v.formantScale = 1.5;
            v.brightness = 0.1;
            v.breath = Envelope::Constant(0.01);
            // Notes last 0.24 s and are spaced 0.26 s apart, so the four starts are 0, 0.26, 0.75
            // and 1.01 s.
            Signal::MixInto(output, Voice::Render(v, 0.24, random), t + note * 0.26);
        }
    }
    return Reverb::Apply(output, Forest());
}

Buffer Woodpecker(Random& random) {
    Buffer output;
    for (int burst = 0; burst < 2; ++burst) {
        for (int k = 0; k < 14; ++k) {
            // Fourteen knocks at 20 a second put the last start at 0.65 s, which leaves a rest
            // before the second burst at 1 s.
            const double at = burst * 1.0 + k * 0.05;
            Buffer knock = Struck(random.Range(1100, 1300), WoodBar(), 0.05, 0.06);
            // The click is the tip hitting the wood. It joins the knock before the fade below, so
            // both weaken together.
            Signal::MixInto(knock, Click(random, 3000.0, 0.004), 0.0, 0.6);
            // The gain drops by 0.03 per knock, from 1.0 to 0.61 at the fourteenth.
            Signal::MixInto(output, knock, at, 1.0 - k * 0.03);
        }
    }
    return Reverb::Apply(output, Forest());
}

}  // namespace

// The part before the slash groups the recipes. Woof and Chirp are absent because they are
// building blocks whose parameters do not match a recipe's single random source.
void AddAnimalRecipes(RecipeBook& book) {
    book.Add("FarmAnimals/Angry Cow", AngryCow);
    book.Add("FarmAnimals/Happy Moo", HappyMoo);
    book.Add("FarmAnimals/Sheep Baa", SheepBaa);
    book.Add("FarmAnimals/Pig Oink", PigOink);
    book.Add("FarmAnimals/Rooster Crow", RoosterCrow);
    book.Add("FarmAnimals/Duck Quack", DuckQuack);
    book.Add("FarmAnimals/Chicken Cluck", ChickenCluck);
    book.Add("Pets/Dog Bark", DogBark);
    book.Add("Pets/Puppy Yip", PuppyYip);
    book.Add("Pets/Cat Meow", CatMeow);
    book.Add("Pets/Angry Cat", AngryCat);
    book.Add("Pets/Cat Purr", CatPurr);
    book.Add("Pets/Hamster Squeak", HamsterSqueak);
    book.Add("Birds/Songbird", Songbird);
    book.Add("Birds/Owl Hoot", OwlHoot);
    book.Add("Birds/Crow Caw", CrowCaw);
    book.Add("Birds/Cuckoo", Cuckoo);
    book.Add("Birds/Woodpecker", Woodpecker);
}

}  // namespace SoundForge
