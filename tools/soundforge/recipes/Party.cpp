// Party Horns, Drum Rolls, Game Show and Magic: noisemakers, drums (a tuned body plus a noise
// "snare"), show buzzers and chimes, and sparkles made of many tiny bells.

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

// Synthesises horns, drums, show sounds and magic from a few parameterised helpers: Reed for the
// horns, Snare, Cymbal and Tom for the drums, and Sparkle for the glitter. A recipe calls its
// helpers repeatedly, mixes the results into one buffer at times in seconds, and finishes with a
// reverb, mostly this stage or the longer Shimmer. Random draws come from the generator the caller
// passes in, so adding or reordering draws changes the later ones in the same recipe.
// AddPartyRecipes registers the finished recipes, while the helpers stay private.
Reverb::Settings Stage() {
    return {.roomSize = 0.82, .damping = 0.35, .wet = 0.25, .tail = 0.7, .predelay = 0.015};
}

/// A paper reed or kazoo: a buzzing, nasal voice on `pitch`.
Buffer Reed(Random& random, const Envelope& pitch, const Envelope& amplitude, double seconds,
            double scale) {
    Voice::Settings v;
    v.pitch = pitch;
    v.amplitude = amplitude;
    v.vowels = {Formants::Er(), Formants::A()};
    // Held constant, so the mouth shape stays fixed between the two vowels and the reed does not
    // seem to speak.
    v.vowelPath = Envelope::Constant(0.4);
    // Set by the caller to tell the instruments apart: 1.3 for the blower, 1.1 for the kazoo and
    // 1.5 for the toot.
    v.formantScale = scale;
    v.nasal = 1.0;
    v.roughness = 0.3;
    v.brightness = 1.0;
    v.breath = Envelope::Constant(0.05);
    Buffer reed = Voice::Render(v, seconds, random);
    // Driven after the voice is rendered, which adds edge to the whole reed.
    Signal::Drive(reed, 3.0);
    return reed;
}

Buffer PartyBlower(Random& random) {
    // The paper tube unrolls: the reed rises a little and flutters.
    Buffer blower = Reed(random, Envelope({{0, 420}, {0.15, 470}, {1.0, 490}, {1.2, 440}}),
                         Envelope({{0, 0}, {0.04, 1}, {1.05, 0.9}, {1.2, 0}}), 1.2, 1.3);
    // Makes the level flutter 13 times a second, on top of the pitch curve.
    Tremolo(blower, 13.0, 0.3);
    return Reverb::Apply(blower, Stage());
}

Buffer Noisemaker(Random& random) {
    // A ratchet swung round: a wooden tongue snapping over a cog.
    Buffer output;
    double t = 0.0;
    while (t < 1.8) {
        // Swings between 14 and 30 snaps a second, so gaps run from about 71 down to 33 ms. It
        // must stay above zero, because the step below divides by it.
        const double rate = 22.0 + 8.0 * std::sin(t * 3.5);
        Buffer snap = Struck(random.Range(1700, 1900), WoodBar(), 0.03, 0.035);
        Signal::MixInto(snap, Click(random, 3500.0, 0.004), 0.0, 0.7);
        // The gain drifts between 0.4 and 1 on a faster cycle than the rate, so loudness and speed
        // do not move in step.
        Signal::MixInto(output, snap, t, 0.7 + 0.3 * std::sin(t * 7.0));
        t += 1.0 / rate;
    }
    return Reverb::Apply(output, Stage());
}

Buffer KazooFanfare(Random& random) {
    // "Ta-da-da-daaa!"
    const double notes[] = {67, 67, 67, 72};
    const double starts[] = {0.0, 0.2, 0.4, 0.62};
    // Notes, starts and lengths are matched by index. Each short note ends 40 ms before the next
    // begins, for example 0.4 + 0.18 = 0.58 against 0.62.
    const double lengths[] = {0.16, 0.16, 0.18, 0.9};
    Buffer output;
    for (int n = 0; n < 4; ++n) {
        const double f = Signal::Note(notes[n]);
        // Slides up from 3 percent flat in 40 ms.
        Envelope pitch({{0, f * 0.97}, {0.04, f}});
        // The last two Adsr values add up to the note's length, so the 40 ms release finishes with
        // the buffer.
        Buffer note = Reed(random, pitch, Envelope::Adsr(0.02, 0.05, 0.85, lengths[n] - 0.04, 0.04),
                           lengths[n], 1.1);
        Signal::MixInto(output, note, starts[n]);
    }
    return Reverb::Apply(output, Stage());
}

Buffer BirthdayToot(Random& random) {
    Buffer output;
    const double pitches[] = {380.0, 450.0, 520.0};
    for (int toot = 0; toot < 3; ++toot) {
        // The toots start at 0, 0.3 and 0.6 seconds, so the short ones leave 0.1 seconds of
        // silence and the last is held until 1.1.
        const double length = toot == 2 ? 0.5 : 0.2;
        const double f = pitches[toot];
        Signal::MixInto(
            output,
            Reed(random, Envelope({{0, f * 0.9}, {0.05, f}}),
                 Envelope({{0, 0}, {0.02, 1}, {length - 0.03, 0.9}, {length, 0}}), length, 1.5),
            toot * 0.3);
    }
    return Reverb::Apply(output, Stage());
}

Buffer Snare(Random& random, double level) {
    Buffer hit = Thump(240.0, 180.0, 0.08, 0.1);
    Signal::MixInto(hit,
                    ShapedNoise(random, 0.15, Envelope({{0, 1}, {0.15, 0, 0.4}}),
                                Envelope::Constant(3500.0), 0.8, Shape::BandPass),
                    0.0, 1.4);
    // Applied after mixing, so drum body and noise keep their balance at any level. Values above 1
    // are used for accents.
    Signal::Gain(hit, level);
    return hit;
}

Buffer Cymbal(Random& random, double decay) {
    Buffer crash = ShapedNoise(random, decay, Envelope({{0, 1}, {decay, 0, 0.3}}),
                               Envelope::Constant(7000.0), 0.7, Shape::HighPass);
    // The ratios are not whole numbers, so the partials never merge into one pitch. The highest,
    // 420 times 11.3, is about 4750 Hz, which puts this metal ring below the 7000 Hz noise.
    Signal::MixInto(
        crash,
        Struck(420.0,
               {{1.0, 0.3}, {2.37, 0.3}, {3.81, 0.25}, {5.13, 0.2}, {7.9, 0.2}, {11.3, 0.15}},
               decay, decay),
        0.0, 0.4);
    return crash;
}

Buffer Tom(double pitchHz, double level) {
    // The pitch drops from 1.6 times the target to the target, such as 176 to 110 Hz, like a
    // drumhead settling after the stroke.
    Buffer tom = Thump(pitchHz * 1.6, pitchHz, 0.45, 0.5);
    Signal::MixInto(tom, Struck(pitchHz, {{1.0, 0.4}, {1.59, 0.25}, {2.14, 0.15}}, 0.3, 0.35));
    Signal::Gain(tom, level);
    return tom;
}

Buffer SnareRoll(Random& random) {
    Buffer output;
    const double roll = 2.0;
    // Strokes come about 38 ms apart and climb from 0.25 towards 0.85, which leaves room for the
    // 1.2 accent that ends the roll.
    for (double t = 0.0; t < roll; t += 1.0 / 26.0) {
        Signal::MixInto(output, Snare(random, 0.25 + 0.6 * t / roll), t);
    }
    Signal::MixInto(output, Snare(random, 1.2), roll);
    Signal::MixInto(output, Cymbal(random, 1.5), roll, 0.9);
    Signal::MixInto(output, Thump(90.0, 45.0, 0.4, 0.45), roll, 0.8);
    return Reverb::Apply(output, Stage());
}

Buffer Rimshot(Random& random) {
    // Ba-dum-tss: the joke's punctuation.
    Buffer output = Snare(random, 1.0);
    Signal::MixInto(output, Tom(110.0, 1.0), 0.18);
    // The low thump and the cymbal share one start time, so they land as a single hit.
    Signal::MixInto(output, Thump(80.0, 45.0, 0.3, 0.35), 0.45, 0.8);
    Signal::MixInto(output, Cymbal(random, 1.2), 0.45, 0.8);
    return Reverb::Apply(output, Stage());
}

Buffer TimpaniRoll(Random&) {
    Buffer output;
    const double roll = 2.2;
    // The last stroke falls at 39/18, about 2.167 seconds, just before the accent at 2.2. Levels
    // grow from 0.2 to nearly 0.7, half the accent's 1.4.
    for (double t = 0.0; t < roll; t += 1.0 / 18.0) {
        Signal::MixInto(output, Tom(98.0, 0.2 + 0.5 * t / roll), t);
    }
    Signal::MixInto(output, Tom(98.0, 1.4), roll);
    return Reverb::Apply(output, {.roomSize = 0.9, .damping = 0.4, .wet = 0.35, .tail = 0.6});
}

Buffer TomFill(Random& random) {
    Buffer output;
    // Two hits on each drum, each drum about three quarters of the pitch before it, so the fill
    // walks down in fourths.
    const double pitches[] = {220, 220, 165, 165, 123, 123, 92, 92};
    for (int hit = 0; hit < 8; ++hit) {
        Signal::MixInto(output, Tom(pitches[hit], 0.9), hit * 0.11);
    }
    // The last tom starts at 0.77, so the crash at 0.9 comes a touch later than the 0.11 spacing
    // would put it.
    Signal::MixInto(output, Cymbal(random, 1.6), 0.9);
    Signal::MixInto(output, Thump(90.0, 45.0, 0.4, 0.45), 0.9, 0.8);
    return Reverb::Apply(output, Stage());
}

Buffer WrongAnswer(Random&) {
    // The buzzer twice: "eh-ehhh".
    Buffer output;
    const double lengths[] = {0.25, 0.8};
    double t = 0.0;
    for (double length : lengths) {
        // Built from the length so that both buzzes get the same 10 ms attack and 20 ms release.
        Envelope gate({{0, 0}, {0.01, 1}, {length - 0.02, 1}, {length, 0}});
        Buffer buzz = Tone(Wave::Square, Envelope::Constant(116.0), gate, length);
        // 123 Hz against 116 Hz beats 7 times a second, which gives the buzzer its rattle.
        Signal::MixInto(buzz, Tone(Wave::Saw, Envelope::Constant(123.0), gate, length), 0.0, 0.7);
        Signal::Drive(buzz, 3.0);
        Signal::Filter(buzz, Biquad(FilterType::LowPass, 2500.0, 0.8));
        Signal::MixInto(output, buzz, t);
        // Leaves 80 ms of silence, so the second buzz starts at 0.33 and ends at 1.13 seconds.
        t += length + 0.08;
    }
    return Reverb::Apply(output, Stage());
}

Buffer RightAnswer(Random&) {
    // Ding-ding-ding on a bright bell, rising.
    Buffer output;
    const double notes[] = {84, 88, 91};
    for (int n = 0; n < 3; ++n) {
        // The brightness settles by 0.8 seconds while the level fades until 1.2, so the end of the
        // ring is plainer than its start.
        Buffer ding =
            Fm(Envelope::Constant(Signal::Note(notes[n])), 3.5, Envelope({{0, 2.5}, {0.8, 0.3}}),
               Envelope({{0, 0}, {0.003, 1}, {1.2, 0, 0.4}}), 1.2);
        // The bells start 0.13 apart and overlap into a major chord; only the last has full gain,
        // so the ear lands on it.
        Signal::MixInto(output, ding, n * 0.13, n == 2 ? 1.0 : 0.7);
    }
    return Reverb::Apply(output, Stage());
}

Buffer TickingClock(Random& random) {
    Buffer output;
    // Tick-tock on the studio clock, over the show's low suspense pulse.
    for (int tick = 0; tick < 8; ++tick) {
        // Even ticks are lower and odd ones higher, while the pulse below goes the other way, from
        // 110 to 98 Hz.
        const double f = tick % 2 ? 2400.0 : 2000.0;
        Buffer click = Struck(f, WoodBar(), 0.12, 0.14);
        // The same bar two octaves down, 500 or 600 Hz, which gives the tick some weight.
        Signal::MixInto(click, Struck(f * 0.25, WoodBar(), 0.15, 0.16), 0.0, 0.6);
        Signal::MixInto(click, Click(random, 5000.0, 0.003), 0.0, 0.8);
        Signal::MixInto(output, click, tick * 0.45);
        Buffer pulse = Tone(Wave::Triangle, Envelope::Constant(tick % 2 ? 98.0 : 110.0),
                            Envelope({{0, 0}, {0.01, 0.5}, {0.4, 0, 0.6}}), 0.4);
        // The pulse lasts 0.4 of the 0.45 second step, so one is silent before the next begins.
        Signal::MixInto(output, pulse, tick * 0.45, 0.8);
    }
    return Reverb::Apply(output, {.roomSize = 0.75, .wet = 0.4});
}

Buffer Jackpot(Random& random) {
    // The machine's bell going mad while coins pour into the tray.
    Buffer output;
    const double arpeggio[] = {79, 83, 86, 91};
    // Goes through the four notes four times, with the last strike at 1.35 seconds.
    for (int n = 0; n < 16; ++n) {
        Signal::MixInto(output, Struck(Signal::Note(arpeggio[n % 4]), HandBell(), 0.4, 0.45),
                        n * 0.09, 0.6);
    }
    // Coins start at random between 0.4 and 2.5 seconds, joining while the bell still rings and
    // carrying on after it.
    for (int coin = 0; coin < 40; ++coin) {
        Buffer clink = Struck(random.Range(3000, 5200), MetalPan(), 0.12, 0.14);
        Signal::MixInto(output, clink, 0.4 + random.Range(0.0, 2.1), random.Range(0.15, 0.4));
    }
    return Reverb::Apply(output, Stage());
}

/// A glittering run of small bells over `seconds`, rising or at random.
Buffer Sparkle(Random& random, double seconds, int bells, bool rising, double lowHz,
               double highHz) {
    Buffer output;
    for (int b = 0; b < bells; ++b) {
        // The first bell rings at once, so a tap is answered straight away.
        const double at = rising || b == 0 ? seconds * b / bells : random.Range(0.0, seconds);
        // A rising run climbs by equal ratios, so lowHz must be above zero. It stops one step
        // short of highHz: 14 bells from 1200 to 5200 Hz end near 4680. The cast keeps b / bells
        // from being a whole-number division, which would give 0 for each bell.
        const double f = rising ? lowHz * std::pow(highHz / lowHz, static_cast<double>(b) / bells)
                                : random.Range(lowHz, highHz);
        Signal::MixInto(output, Struck(f, HandBell(), 0.35, 0.4), at, random.Range(0.3, 0.6));
    }
    return output;
}

// Less damping and a longer tail than Stage, so high bells keep ringing in the room.
Reverb::Settings Shimmer() {
    return {.roomSize = 0.9, .damping = 0.15, .wet = 0.45, .tail = 0.9, .predelay = 0.02};
}

Buffer MagicWand(Random& random) {
    Buffer output = Sparkle(random, 0.7, 14, true, 1200.0, 5200.0);
    // Lasts 0.8 seconds against the 0.7 second run, so the air is still moving when the last bell
    // is struck at 0.65.
    Signal::MixInto(output, Whoosh(random, 0.8, 1500.0, 8000.0), 0.0, 0.25);
    return Reverb::Apply(output, Shimmer());
}

Buffer Poof(Random& random) {
    // The low-pass slides from 2500 to 600 Hz as the puff fades, so it seems to disperse.
    Buffer puff = ShapedNoise(random, 0.6, Envelope({{0, 0}, {0.03, 1}, {0.6, 0, 0.5}}),
                              Envelope({{0, 2500}, {0.6, 600}}), 0.7, Shape::LowPass, Colour::Pink);
    Signal::MixInto(puff, Thump(200.0, 70.0, 0.2, 0.25), 0.0, 0.8);
    // Sparkle's first bell rings at its own time zero, so the glitter starts exactly 0.15 seconds
    // in, once the puff has peaked.
    Signal::MixInto(puff, Sparkle(random, 0.3, 5, false, 3000.0, 6000.0), 0.15, 0.3);
    return Reverb::Apply(puff, Shimmer());
}

Buffer FairyDust(Random& random) {
    Buffer output = Sparkle(random, 2.2, 40, false, 2500.0, 7500.0);
    // Runs 0.2 seconds past the window in which bells may start, and stays faint with a peak of
    // 0.15.
    Buffer shimmer = ShapedNoise(random, 2.4, Envelope({{0, 0}, {0.5, 0.15}, {2.4, 0}}),
                                 Envelope::Constant(9000.0), 0.7, Shape::HighPass);
    Signal::MixInto(output, shimmer);
    return Reverb::Apply(output, Shimmer());
}

Buffer MysticSwell(Random& random) {
    // A chord of soft saws that opens up, crowned by a chime.
    const double chord[] = {48, 55, 64, 71, 74};
    const double seconds = 2.6;
    Buffer output(Samples(seconds), 0.0f);
    for (double note : chord) {
        // Starts at 0.1 instead of silence, so the swell is heard at once, then peaks at 1.8 and
        // fades to zero at the end.
        Buffer voice = Brass(Envelope::Constant(Signal::Note(note)),
                             Envelope({{0, 0.1}, {1.8, 0.6, 0.6}, {seconds, 0}}), seconds);
        // Five voices sound together for the whole length, hence the low gain for each.
        Signal::MixInto(output, voice, 0.0, 0.3);
    }
    // Done before the sparkle is mixed in, so only the chord pulses and the bells stay steady.
    Instruments::Tremolo(output, 5.0, 0.15);
    Signal::MixInto(output, Sparkle(random, 0.5, 8, true, 2000.0, 6000.0), 1.5, 0.5);
    return Reverb::Apply(output, Shimmer());
}

}  // namespace

// The text before the slash is the group and the rest is the sound's name within it. A new recipe
// needs a line here to be found in the book.
void AddPartyRecipes(RecipeBook& book) {
    book.Add("PartyHorns/Party Blower", PartyBlower);
    book.Add("PartyHorns/Noisemaker", Noisemaker);
    book.Add("PartyHorns/Kazoo Fanfare", KazooFanfare);
    book.Add("PartyHorns/Birthday Toot", BirthdayToot);
    book.Add("DrumRolls/Snare Roll", SnareRoll);
    book.Add("DrumRolls/Rimshot", Rimshot);
    book.Add("DrumRolls/Timpani Roll", TimpaniRoll);
    book.Add("DrumRolls/Tom Fill", TomFill);
    book.Add("GameShow/Wrong Answer", WrongAnswer);
    book.Add("GameShow/Right Answer", RightAnswer);
    book.Add("GameShow/Ticking Clock", TickingClock);
    book.Add("GameShow/Jackpot", Jackpot);
    book.Add("Magic/Magic Wand", MagicWand);
    book.Add("Magic/Poof", Poof);
    book.Add("Magic/Fairy Dust", FairyDust);
    book.Add("Magic/Mystic Swell", MysticSwell);
}

}  // namespace SoundForge
