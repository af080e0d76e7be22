// The mini-games' effect packs and the button click: short, clear feedback that reads at once
// as "yes", "no", "hit", "failed" and "won".

#include <cmath>

#include "dsp/Biquad.h"
#include "dsp/Instruments.h"
#include "dsp/Reverb.h"
#include "dsp/Signal.h"
#include "forge/RecipeBook.h"
#include "recipes/Recipes.h"

namespace SoundForge {

namespace {

using namespace Instruments;

// Builds each mini-game effect as a mono-style recipe: a first layer is synthesised, further
// layers are mixed in at offsets in seconds with a gain, and the sum goes through a reverb. The
// recipes share no state; the random source is passed in by the caller, and recipes with fixed
// notes leave it unnamed. Arcade holds the room used by most of them, while ButtonClick stays dry.
// AddGameRecipes is the one way out of the unnamed namespace, so a recipe is reachable only once
// it is added there.
Reverb::Settings Arcade() {
    return {.roomSize = 0.75, .damping = 0.3, .wet = 0.18, .tail = 0.4};
}

// The amplitude reaches zero at decay, which is also the rendered length, so the note is not cut
// off while sounding. Keep decay above 0.003 or the envelope points fall out of order.
Buffer Chime(double midi, double decay) {
    return Fm(Envelope::Constant(Signal::Note(midi)), 2.0, Envelope({{0, 1.5}, {decay, 0.2}}),
              Envelope({{0, 0}, {0.003, 1}, {decay, 0, 0.4}}), decay);
}

Buffer CheerfulChime(Random&) {
    Buffer output = Chime(84, 0.5);
    // The second note is seven semitones higher and enters while the first still sounds, so the
    // pair reads as a rising fifth.
    Signal::MixInto(output, Chime(91, 0.7), 0.1);
    return Reverb::Apply(output, Arcade());
}

Buffer SparklePop(Random& random) {
    Buffer output = Tone(Wave::Sine, Envelope({{0, 600}, {0.08, 1800, 0.5}}),
                         Envelope({{0, 0}, {0.005, 1}, {0.12, 0, 0.6}}), 0.12);
    // The bells start at 0.05, 0.09, 0.13, 0.17 and 0.21 seconds: two fall inside the 0.12 second
    // pop and three trail after it.
    for (int k = 0; k < 5; ++k) {
        Signal::MixInto(output, Struck(random.Range(3500, 6000), HandBell(), 0.25, 0.3),
                        0.05 + k * 0.04, 0.3);
    }
    return Reverb::Apply(output, Arcade());
}

Buffer HappyArpeggio(Random&) {
    Buffer output;
    const double notes[] = {72, 76, 79, 84};
    // The output starts empty, so its length comes from the mixes. Notes start 70 ms apart but
    // last far longer, and so pile up into a major chord.
    for (int n = 0; n < 4; ++n) {
        Signal::MixInto(output, Struck(Signal::Note(notes[n]), WoodBar(), 0.5, 0.55, 0.001),
                        n * 0.07);
    }
    return Reverb::Apply(output, Arcade());
}

Buffer SadBlip(Random&) {
    // "Wah-wahh": two muted brass notes falling.
    Buffer output = Brass(Envelope::Constant(Signal::Note(58)),
                          Envelope({{0, 0}, {0.03, 0.9}, {0.22, 0.3}, {0.26, 0}}), 0.26, 0.8);
    // The first note is silent by 0.26, so starting at 0.28 leaves a 20 ms gap that separates the
    // two. This one slides down a further semitone and a half.
    Signal::MixInto(output,
                    Brass(Envelope({{0, Signal::Note(57)}, {0.4, Signal::Note(55.5)}}),
                          Envelope({{0, 0}, {0.04, 0.9}, {0.3, 0.5}, {0.45, 0}}), 0.45, 0.8),
                    0.28);
    return Reverb::Apply(output, Arcade());
}

Buffer Bwomp(Random&) {
    Buffer output = Tone(Wave::Square, Envelope({{0, 220}, {0.4, 85, 0.7}}),
                         Envelope({{0, 0}, {0.01, 1}, {0.35, 0.6}, {0.45, 0}}), 0.45);
    // At the opening 220 Hz only the square wave's 220 and 660 Hz partials lie below the cutoff;
    // at 85 Hz the partials up to 765 Hz do, so the tone fills out as it drops.
    Signal::Filter(output, Biquad(FilterType::LowPass, 900.0, 2.0));
    return Reverb::Apply(output, Arcade());
}

Buffer HammerBonk(Random& random) {
    // The mallet's head rings a moment after the hit, like a hollow log.
    Buffer bonk = Struck(480.0, WoodBar(), 0.45, 0.5);
    Signal::MixInto(bonk, Thump(300.0, 110.0, 0.15, 0.18), 0.0, 0.5);
    Signal::MixInto(bonk, Click(random, 2200.0, 0.006), 0.0, 0.35);
    // A little cartoon wobble after the bonk.
    double phase = 0.0;
    Buffer wobble = Signal::Render(0.45, [&](double t) {
        // Swings the pitch 1.5 semitones either way 14 times a second, roughly 569 to 676 Hz.
        const double f = 620.0 * Signal::Semitones(1.5 * std::sin(Signal::TwoPi * 14.0 * t));
        // Phase is summed sample by sample because the frequency keeps changing; multiplying f by
        // t instead would make the swing grow with time. The lambda therefore depends on being
        // called once per sample, in order.
        phase += f * SampleDuration;
        return std::sin(Signal::TwoPi * phase) * Percussive(t, 0.01, 0.45);
    });
    Signal::MixInto(bonk, wobble, 0.03, 0.6);
    return Reverb::Apply(bonk, Arcade());
}

Buffer SqueakyMallet(Random& random) {
    // A toy hammer: the squeaker in its head plus the hit.
    Buffer hit = Thump(400.0, 160.0, 0.12, 0.15);
    Buffer squeak = Fm(Envelope({{0, 1500}, {0.06, 1900}, {0.15, 1600}}), 1.0,
                       Envelope::Constant(1.2), Envelope({{0, 0}, {0.01, 0.7}, {0.15, 0}}), 0.15);
    // The squeak starts 10 ms late, so the hit is heard first.
    Signal::MixInto(hit, squeak, 0.01);
    Signal::MixInto(hit, Click(random, 3000.0, 0.005), 0.0, 0.5);
    return Reverb::Apply(hit, Arcade());
}

Buffer WoodyThwack(Random& random) {
    Buffer whack = Struck(880.0, WoodBar(), 0.35, 0.4);
    // An octave below the first bar and at half gain, to give the crack some body.
    Signal::MixInto(whack, Struck(440.0, WoodBar(), 0.3, 0.35), 0.0, 0.5);
    Signal::MixInto(whack,
                    ShapedNoise(random, 0.05, Envelope({{0, 1}, {0.05, 0, 0.4}}),
                                Envelope::Constant(1500.0), 0.8, Shape::BandPass),
                    0.0, 0.8);
    Signal::MixInto(whack, Thump(250.0, 120.0, 0.2, 0.22), 0.0, 0.8);
    // The board it hit rattles for a moment.
    Signal::MixInto(whack, Crackle(random, 0.3, 120.0, 1200.0, Envelope({{0, 0.6}, {0.3, 0}})),
                    0.02);
    // Far wetter than Arcade, 0.45 against 0.18, so the room is a large part of this sound.
    return Reverb::Apply(whack, {.roomSize = 0.8, .damping = 0.4, .wet = 0.45, .tail = 0.4});
}

Buffer FailBuzzer(Random&) {
    // Both waves share this gate, so they start and stop together. The 10 ms ramp in and 50 ms
    // ramp out avoid clicks.
    Envelope gate({{0, 0}, {0.01, 1}, {0.55, 1}, {0.6, 0}});
    Buffer buzz = Tone(Wave::Saw, Envelope::Constant(185.0), gate, 0.6);
    // 196 Hz is about a semitone above 185 Hz, so the two beat roughly 11 times a second, which
    // makes the buzz harsh.
    Signal::MixInto(buzz, Tone(Wave::Square, Envelope::Constant(196.0), gate, 0.6), 0.0, 0.7);
    // Driven after the mix so both waves are shaped together, and filtered last so the low-pass
    // also trims what the drive adds on top.
    Signal::Drive(buzz, 2.5);
    Signal::Filter(buzz, Biquad(FilterType::LowPass, 3000.0, 0.8));
    return Reverb::Apply(buzz, Arcade());
}

Buffer SadTrombone(Random&) {
    // "Wah, wah, wah, waaaah."
    const double notes[] = {62, 61, 60, 59};
    Buffer output;
    for (int n = 0; n < 4; ++n) {
        // Notes start every 0.38 seconds, so the 0.33 second ones leave 50 ms of silence between
        // them. The last starts at 1.14 and runs to 2.24.
        const double length = n == 3 ? 1.1 : 0.33;
        const double f = Signal::Note(notes[n]);
        // The first three notes settle from 1 percent sharp within 0.1 seconds; the last one holds
        // its pitch.
        Envelope pitch =
            n == 3 ? Envelope({{0, f}, {0.25, f}}) : Envelope({{0, f * 1.01}, {0.1, f}});
        Buffer note = Brass(
            pitch, Envelope({{0, 0}, {0.05, 0.9}, {length * 0.8, 0.7}, {length, 0}}), length, 0.7);
        if (n == 3) {
            // The last note wobbles on the slide.
            Tremolo(note, 5.0, 0.3);
        }
        Signal::MixInto(output, note, n * 0.38);
    }
    return Reverb::Apply(output, Arcade());
}

Buffer WinFanfare(Random&) {
    // A trumpet call: up the major chord, the top note held.
    const double notes[] = {72, 76, 79, 84};
    const double lengths[] = {0.14, 0.14, 0.14, 0.9};
    Buffer output;
    for (int n = 0; n < 4; ++n) {
        const double f = Signal::Note(notes[n]);
        // Each note scoops up from 2 percent flat in 30 ms. The last two Adsr values add up to the
        // note's length, such as 0.112 and 0.028 for 0.14, so the release ends with the buffer.
        Buffer note =
            Brass(Envelope({{0, f * 0.98}, {0.03, f}}),
                  Envelope::Adsr(0.02, 0.06, 0.8, lengths[n] * 0.8, lengths[n] * 0.2), lengths[n]);
        Signal::MixInto(output, note, n * 0.15);
    }
    Signal::Drive(output, 1.5);
    return Reverb::Apply(output, {.roomSize = 0.85, .wet = 0.3, .tail = 0.6});
}

Buffer VictoryJingle(Random& random) {
    Buffer output;
    const double run[] = {72, 74, 76, 77, 79, 81, 83, 84};
    // Eight steps of the major scale, the last starting at 0.42 seconds, just ahead of the chord
    // at 0.55.
    for (int n = 0; n < 8; ++n) {
        Signal::MixInto(output, Struck(Signal::Note(run[n]), WoodBar(), 0.4, 0.45, 0.001),
                        n * 0.06);
    }
    const double chord[] = {84, 88, 91, 96};
    for (double note : chord) {
        // The four chord notes start together, so each is mixed at half gain to keep the sum in
        // check.
        Signal::MixInto(output, Chime(note, 1.2), 0.55, 0.5);
    }
    Signal::MixInto(output, Struck(random.Range(5000, 6000), HandBell(), 0.5, 0.6), 0.6, 0.3);
    return Reverb::Apply(output, Arcade());
}

Buffer ButtonClick(Random& random) {
    // A soft "tock": short enough to stay out of the way.
    Buffer tock = Struck(1500.0, WoodBar(), 0.05, 0.06, 0.0005);
    Signal::MixInto(tock, Click(random, 4000.0, 0.003), 0.0, 0.4);
    // Returned without reverb, so no tail runs on after the tap.
    return tock;
}

}  // namespace

// Numbered names are variants of one effect, counted from 0 without gaps; the click has a single
// version and no number.
void AddGameRecipes(RecipeBook& book) {
    book.Add("GameSounds/MatchGamePositive/0", CheerfulChime);
    book.Add("GameSounds/MatchGamePositive/1", SparklePop);
    book.Add("GameSounds/MatchGamePositive/2", HappyArpeggio);
    book.Add("GameSounds/MatchGameNegative/0", SadBlip);
    book.Add("GameSounds/MatchGameNegative/1", Bwomp);
    book.Add("GameSounds/Hit/0", HammerBonk);
    book.Add("GameSounds/Hit/1", SqueakyMallet);
    book.Add("GameSounds/Hit/2", WoodyThwack);
    book.Add("GameSounds/RowGameFail/0", FailBuzzer);
    book.Add("GameSounds/RowGameFail/1", SadTrombone);
    book.Add("GameSounds/HitRowGameWin/0", WinFanfare);
    book.Add("GameSounds/HitRowGameWin/1", VictoryJingle);
    book.Add("GameSounds/Click", ButtonClick);
}

}  // namespace SoundForge
