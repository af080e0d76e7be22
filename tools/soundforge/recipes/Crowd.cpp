// Crowd: many voices at once. Each member gets its own pitch, timing and tract size from the
// seed; claps are short bright bursts scattered in time.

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

// Builds crowd sounds by summing many short voices or noise bursts into one dry buffer, then
// passing the whole mix through a shared hall. A Shout describes a common gesture; Crowd renders
// it once per member with random onset, length, pitch and tract size, while Claps scatters
// filtered noise bursts at random times. The recipes combine these with extra layers such as a
// whistle or breath noise. Reverb comes last in each recipe, so all its sources sit in the same
// space.
Reverb::Settings Hall() {
    return {.roomSize = 0.88, .damping = 0.4, .wet = 0.35, .tail = 0.7, .predelay = 0.02};
}

// Recipes fill this by position, so the field order matters. Rise and fall add up: 1 and -5 peak
// one semitone above the starting pitch and end four below it.
struct Shout {
    double pitchHz;  // middle of the crowd's pitch
    double rise;     // semitones from start to the peak
    double fall;     // semitones from the peak to the end
    Formants from, to;
    double seconds;
    double spread = 0.25;  // seconds of random onset
};

Buffer Crowd(Random& random, const Shout& shout, int members) {
    Buffer output;
    for (int m = 0; m < members; ++m) {
        const double onset = random.Range(0.0, shout.spread);
        // Subtracting the onset makes late starters shout for less time, so a member ends between
        // 0.75 and 1.0 of the nominal length whatever its onset. The result must stay above about
        // 0.12 s, or the amplitude points at 0.08 s and at 70 percent of the length would swap
        // order.
        const double length = shout.seconds * random.Range(0.75, 1.0) - onset;
        // Men, women and children: pitch and tract size go together.
        const double size = random.Range(0.0, 1.0);
        // One draw spans 1.2 octaves centred on the given pitch, a factor of 0.66 to 1.52, so 280
        // Hz becomes roughly 185 to 424 Hz. The same draw raises the formants of the higher voices
        // below.
        const double f = shout.pitchHz * std::exp2(size * 1.2 - 0.6);
        Voice::Settings v;
        v.pitch = Envelope({{0, f},
                            {length * 0.35, f * Signal::Semitones(shout.rise)},
                            {length, f * Signal::Semitones(shout.rise + shout.fall)}});
        v.amplitude = Envelope({{0, 0}, {0.08, 1}, {length * 0.7, 0.8}, {length, 0}});
        v.vowels = {shout.from, shout.to};
        v.vowelPath = Envelope({{0, 0}, {length * 0.6, 1}});
        v.formantScale = 0.9 + size * 0.35;
        v.vibratoRate = random.Range(4.0, 6.5);
        v.vibratoDepth = 0.3;
        v.jitter = 0.6;
        v.roughness = 0.2;
        v.breath = Envelope::Constant(0.12);
        Signal::MixInto(output, Voice::Render(v, length, random), onset, random.Range(0.5, 1.0));
    }
    return output;
}

Buffer Claps(Random& random, double seconds, double perSecond, const Envelope& level) {
    Buffer output(Samples(seconds), 0.0f);
    // The number of claps varies with the draws, so they come from a fork and do not shift the
    // caller's own random sequence.
    Random local = random.Fork();
    double t = 0.0;
    while (t < seconds) {
        const double length = local.Range(0.008, 0.025);
        Buffer clap = ShapedNoise(local, length, Envelope({{0, 1}, {length, 0, 0.5}}),
                                  Envelope::Constant(local.Range(900, 2500)), 1.2, Shape::BandPass);
        Signal::MixInto(output, clap, t, level.At(t) * local.Range(0.3, 1.0));
        // Exponential gaps make the claps independent of each other, with no audible beat. At 180
        // per second the mean gap is 5.6 ms, and a draw of 0.5 gives 3.9 ms. Taking the log of one
        // minus the draw keeps a draw of zero finite.
        t += -std::log(1.0 - local.Uniform()) / perSecond;
    }
    // A clap that starts just before the end can run up to 25 ms past it; this cuts the buffer
    // back to the requested length.
    output.resize(Samples(seconds));
    return output;
}

Buffer Applause(Random& random) {
    const double seconds = 3.4;
    Envelope level({{0, 0}, {0.5, 1}, {2.4, 0.9}, {3.4, 0, 0.6}});
    Buffer claps = Claps(random, seconds, 180.0, level);
    // Hands are not cymbals: most of a clap's energy sits between 1 and 3 kHz.
    Signal::Filter(claps, Biquad(FilterType::LowPass, 5000.0, 0.7));
    return Reverb::Apply(claps, Hall());
}

Buffer Cheering(Random& random) {
    Buffer output = Crowd(random, {280.0, 3.0, -1.0, Formants::E(), Formants::A(), 2.2}, 14);
    Signal::MixInto(output, Claps(random, 2.6, 120.0, Envelope({{0, 0}, {0.4, 1}, {2.6, 0}})), 0.1,
                    0.6);
    // Somebody whistles through their fingers.
    Buffer whistle = Tone(Wave::Sine, Envelope({{0, 1800}, {0.2, 3000}, {0.6, 2800}}),
                          Envelope({{0, 0}, {0.05, 0.25}, {0.55, 0.2}, {0.6, 0}}), 0.6);
    Signal::MixInto(output, whistle, 0.5);
    return Reverb::Apply(output, Hall());
}

Buffer Booing(Random& random) {
    Buffer output = Crowd(random, {150.0, 0.5, -2.0, Formants::U(), Formants::O(), 2.6, 0.4}, 14);
    return Reverb::Apply(output, Hall());
}

Buffer LaughTrack(Random& random) {
    Buffer output;
    for (int m = 0; m < 10; ++m) {
        const double f = random.Range(140.0, 420.0);
        const double rate = random.Range(0.13, 0.2);
        double t = random.Range(0.0, 0.3);
        const int syllables = 5 + random.Index(5);
        // The time limit also keeps the fading gain below positive: at 2.6 s it is still about
        // 0.19. With the present ranges even a tenth syllable would start by 2.1 s.
        for (int s = 0; s < syllables && t < 2.6; ++s) {
            Voice::Settings v;
            const double length = rate * 0.75;
            const double pitch = f * (1.0 - s * 0.02);
            v.pitch = Envelope({{0, pitch * 1.05}, {length, pitch * 0.92}});
            v.amplitude = Envelope({{0, 0}, {0.015, 0.5}, {0.035, 1}, {length, 0}});
            v.vowels = {m % 2 ? Formants::A() : Formants::E()};
            v.formantScale = f > 260 ? 1.2 : 0.95;
            // Breath starts high and drops within 30 ms, which gives each syllable its "h" before
            // the vowel.
            v.breath = Envelope({{0, 0.7}, {0.03, 0.08}});
            v.roughness = 0.2;
            Signal::MixInto(output, Voice::Render(v, length, random), t,
                            (1.0 - t / 3.2) * random.Range(0.5, 1.0));
            t += rate;
        }
    }
    return Reverb::Apply(output, Hall());
}

Buffer CrowdGasp(Random& random) {
    // A sharp intake of breath, then a rising "ooooh".
    Buffer gasp = Crowd(random, {200.0, 0.0, 0.0, Formants::A(), Formants::U(), 0.35, 0.06}, 10);
    // Only the voiced part is turned down here. The noise mixed in afterwards keeps its level and
    // dominates the gasp.
    Signal::Gain(gasp, 0.2);
    Signal::MixInto(gasp,
                    ShapedNoise(random, 0.35, Envelope({{0, 0}, {0.06, 1}, {0.35, 0}}),
                                Envelope::Constant(1400.0), 1.0, Shape::BandPass),
                    0.0, 1.2);
    Buffer ooh = Crowd(random, {190.0, 4.0, 1.0, Formants::O(), Formants::U(), 1.5, 0.15}, 12);
    Signal::MixInto(gasp, ooh, 0.4);
    return Reverb::Apply(gasp, Hall());
}

Buffer CrowdAww(Random& random) {
    Buffer aww = Crowd(random, {260.0, 1.0, -5.0, Formants::A(), Formants::O(), 2.0, 0.15}, 14);
    return Reverb::Apply(aww, Hall());
}

}  // namespace

void AddCrowdRecipes(RecipeBook& book) {
    book.Add("Crowd/Applause", Applause);
    book.Add("Crowd/Cheering", Cheering);
    book.Add("Crowd/Booing", Booing);
    book.Add("Crowd/Laugh Track", LaughTrack);
    book.Add("Crowd/Crowd Gasp", CrowdGasp);
    book.Add("Crowd/Crowd Aww", CrowdAww);
}

}  // namespace SoundForge
