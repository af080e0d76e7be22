// Phone Rings and Bells: struck metal with its inharmonic partials, electronic ring tones as
// pairs of sines in the telephone's cadence, and a motor buzzing on a table.

#include <cmath>
#include <utility>
#include <vector>

#include "dsp/Biquad.h"
#include "dsp/Instruments.h"
#include "dsp/Reverb.h"
#include "dsp/Signal.h"
#include "forge/RecipeBook.h"
#include "recipes/Recipes.h"

namespace SoundForge {

namespace {

using namespace Instruments;

// A field left out of a Reverb::Settings initializer keeps its default, and the ones given must
// stay in the order the struct declares them. Four phone recipes share this room, so a change here
// is heard in all of them.
Reverb::Settings LivingRoom() {
    return {.roomSize = 0.72, .damping = 0.5, .wet = 0.18, .tail = 0.5};
}

/// Two sines in a cadence of (on, off) seconds; the line's band-pass on top.
Buffer DualTone(double lowHz, double highHz,
                const std::vector<std::pair<double, double>>& cadence) {
    // The gate starts at zero so that the first tone ramps up from silence.
    Envelope gate({{0, 0}});
    double t = 0.0;
    for (const auto& [on, off] : cadence) {
        // Each tone gets 10 ms edges, because a sine switched at full level would click. A pair of
        // (0.4, 0.2) at t = 0 puts points at 0.01, 0.39 and 0.40. An `on` shorter than 0.02 would
        // put the points out of time order.
        gate.Add(t + 0.01, 1.0).Add(t + on - 0.01, 1.0).Add(t + on, 0.0);
        t += on + off;
        // This second zero holds the pause silent. Without it the envelope would climb all through
        // the gap towards the next tone's peak.
        gate.Add(t, 0.0);
    }
    // By now t is the length of the whole cadence, pauses included, and both sines run for exactly
    // that long under the same gate.
    Buffer tone = Tone(Wave::Sine, Envelope::Constant(lowHz), gate, t);
    Signal::MixInto(tone, Tone(Wave::Sine, Envelope::Constant(highHz), gate, t));
    Signal::Filter(tone, Biquad(FilterType::HighPass, 300.0, 0.7));
    return tone;
}

/// A bell hammered `rate` times a second for `seconds` (old phones, bicycle bells).
Buffer Hammered(double fundamental, const std::vector<Partial>& partials, double rate,
                double seconds, double decay) {
    Buffer output;
    // Strikes fall 1 / rate apart, so `rate` must be positive. At 22 a second for 0.3 s the last
    // one starts at about 0.27, which makes seven.
    for (double t = 0.0; t < seconds; t += 1.0 / rate) {
        // Neighbouring strikes ring over each other and their levels add up, hence the 0.6. The
        // last one rings on past `seconds`.
        Signal::MixInto(output, Struck(fundamental, partials, decay, decay * 1.1), t, 0.6);
    }
    return output;
}

Buffer OldPhoneBell(Random&) {
    // Two gongs and a clapper between them, twenty strikes a second.
    Buffer output;
    for (int ring = 0; ring < 2; ++ring) {
        const double at = ring * 1.8;
        // Each gong is struck ten times a second. The second one starts 0.05 s later, half of the
        // 0.1 s between strikes, so the two alternate and make twenty. A new rate needs a new
        // offset to keep them interleaved.
        Signal::MixInto(output, Hammered(1180.0, HandBell(), 10.0, 1.1, 0.5), at);
        Signal::MixInto(output, Hammered(1320.0, HandBell(), 10.0, 1.1, 0.5), at + 0.05);
    }
    return Reverb::Apply(output, LivingRoom());
}

Buffer ClassicRing(Random&) {
    // An electronic warble: two tones swapped sixteen times a second.
    Buffer output;
    for (int ring = 0; ring < 2; ++ring) {
        // One oscillator serves the whole burst, and only the frequency passed to it changes
        // between the two tones.
        Oscillator sine;
        Buffer burst = Signal::Render(1.0, [&](double t) {
            // One cycle lasts 0.0625 s, half on each tone: t = 0.04 is past 0.03125 and gives 1040
            // Hz.
            const double f = std::fmod(t, 0.0625) < 0.03125 ? 1300.0 : 1040.0;
            // The burst fades in over 10 ms and out over 20 ms; at t = 0.99 the gain is 0.01 /
            // 0.02 = 0.5.
            return sine.Next(f) * std::fmin(1.0, std::fmin(t / 0.01, (1.0 - t) / 0.02));
        });
        Signal::MixInto(output, burst, ring * 1.6);
    }
    return Reverb::Apply(output, LivingRoom());
}

// The long 1.0 s pause after the second tone splits the four into two pairs. The last pause is
// zero, so the dry sound ends with the tone at 3.0 s.
Buffer DoubleRing(Random&) {
    // The "brr-brr ... brr-brr" cadence.
    Buffer ring = DualTone(400.0, 450.0, {{0.4, 0.2}, {0.4, 1.0}, {0.4, 0.2}, {0.4, 0.0}});
    // Two sines 50 Hz apart already beat fifty times a second; this adds a slower pulse. It comes
    // before the reverb so that the room's tail is not pulsed too.
    Instruments::Tremolo(ring, 25.0, 0.3);
    return Reverb::Apply(ring, LivingRoom());
}

Buffer MarimbaRingtone(Random&) {
    const double notes[] = {76, 79, 84, 83, 79, 76, 74, 79, 76, 79, 84, 86, 84};
    Buffer output;
    // The count must match the length of `notes`. Notes start 0.19 s apart, so each is still
    // ringing when the next is struck, and the last starts at 2.28 s.
    for (int n = 0; n < 13; ++n) {
        Signal::MixInto(output, Struck(Signal::Note(notes[n]), WoodBar(), 0.6, 0.7, 0.001),
                        n * 0.19);
    }
    return Reverb::Apply(output, LivingRoom());
}

Buffer VibrateBuzz(Random& random) {
    // An eccentric motor, and the phone rattling against the table.
    Buffer output;
    for (int pulse = 0; pulse < 3; ++pulse) {
        // The pitch reaches 175 in the first 0.05 s, as the motor spins up, and has no later
        // points for the rest of the pulse.
        Buffer motor = Tone(Wave::Square, Envelope({{0, 150}, {0.05, 175}}),
                            Envelope({{0, 0}, {0.04, 1}, {0.45, 1}, {0.5, 0}}), 0.5);
        Signal::Filter(motor, Biquad(FilterType::LowPass, 900.0, 1.5));
        // The rattle has the motor's own envelope so that they start and stop together. It is
        // drawn anew for each pulse, so no two are the same.
        Buffer rattle =
            Crackle(random, 0.5, 170.0, 2500.0, Envelope({{0, 0}, {0.05, 1}, {0.45, 1}, {0.5, 0}}));
        // The rattle joins after the 900 Hz low-pass, which would otherwise dull it.
        Signal::MixInto(motor, rattle, 0.0, 0.5);
        // Pulses last 0.5 s and start 0.75 s apart, leaving 0.25 s of silence between them.
        Signal::MixInto(output, motor, pulse * 0.75);
    }
    return output;
}

Buffer BusySignal(Random&) {
    return DualTone(480.0, 620.0, {{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}});
}

Buffer TowerBell(Random&) {
    Buffer output = Struck(196.0, Instruments::ChurchBell(), 3.5, 3.6, 0.003);
    // The second toll comes in while the first still rings, a little quieter and with a shorter
    // decay.
    Signal::MixInto(output, Struck(196.0, Instruments::ChurchBell(), 3.0, 2.0, 0.003), 1.8, 0.9);
    return Reverb::Apply(
        output, {.roomSize = 0.9, .damping = 0.4, .wet = 0.3, .tail = 0.4, .predelay = 0.05});
}

Buffer BicycleBell(Random&) {
    Buffer output;
    Signal::MixInto(output, Hammered(2350.0, HandBell(), 22.0, 0.3, 0.7), 0.0);
    Signal::MixInto(output, Hammered(2350.0, HandBell(), 22.0, 0.3, 0.9), 0.55);
    return Reverb::Apply(output, {.roomSize = 0.7, .wet = 0.15});
}

Buffer Cowbell(Random&) {
    // Two detuned square tones through a band-pass, a short metallic clank each.
    Buffer output;
    const double times[] = {0.0, 0.3, 0.6, 0.75, 0.9, 1.35};
    for (double t : times) {
        Buffer clank = Tone(Wave::Square, Envelope::Constant(562.0),
                            Envelope({{0, 0}, {0.002, 1}, {0.04, 0.5}, {0.35, 0, 0.5}}), 0.35);
        Signal::MixInto(clank,
                        Tone(Wave::Square, Envelope::Constant(845.0),
                             Envelope({{0, 0}, {0.002, 1}, {0.04, 0.5}, {0.35, 0, 0.5}}), 0.35));
        // Both squares pass through one band-pass, so they fuse into a single clank. Filtering
        // each clank before it joins the output keeps the hits independent.
        Signal::Filter(clank, Biquad(FilterType::BandPass, 900.0, 1.8));
        Signal::MixInto(output, clank, t);
    }
    return Reverb::Apply(output, {.roomSize = 0.7, .wet = 0.12});
}

Buffer SleighBells(Random& random) {
    // A strap of little bells shaken in rhythm: each shake rattles the balls inside them.
    Buffer output;
    const double shakes[] = {0.0, 0.4, 0.8, 1.0, 1.2, 1.6};
    for (double shake : shakes) {
        Buffer rattle = ShapedNoise(random, 0.12, Envelope({{0, 0}, {0.01, 1}, {0.12, 0, 0.5}}),
                                    Envelope::Constant(6000.0), 1.0, Shape::BandPass);
        Signal::MixInto(output, rattle, shake, 0.5);
        // Fourteen bells with random pitch, level and a delay of up to 70 ms make each shake a
        // scatter and not a chord. All draws come from one Random, so changing the count also
        // changes every later shake.
        for (int bell = 0; bell < 14; ++bell) {
            Buffer jingle = Struck(random.Range(2400, 5200), HandBell(), 0.3, 0.35);
            Signal::MixInto(output, jingle, shake + random.Range(0.0, 0.07),
                            random.Range(0.2, 0.5));
        }
    }
    return Reverb::Apply(output, {.roomSize = 0.75, .wet = 0.2});
}

Buffer BoxingBell(Random&) {
    Buffer output;
    for (int ding = 0; ding < 3; ++ding) {
        Signal::MixInto(output, Struck(1040.0, HandBell(), 1.6, 1.7), ding * 0.28);
    }
    return Reverb::Apply(output, {.roomSize = 0.86, .wet = 0.3, .tail = 0.5});
}

}  // namespace

// The text before the slash groups the recipes. The functions are handed over, not run here, and
// all take a Random& so that they fit the same slot even when they draw nothing.
void AddPhoneRecipes(RecipeBook& book) {
    book.Add("PhoneRings/Old Phone Bell", OldPhoneBell);
    book.Add("PhoneRings/Classic Ring", ClassicRing);
    book.Add("PhoneRings/Double Ring", DoubleRing);
    book.Add("PhoneRings/Marimba Ringtone", MarimbaRingtone);
    book.Add("PhoneRings/Vibrate Buzz", VibrateBuzz);
    book.Add("PhoneRings/Busy Signal", BusySignal);
    book.Add("Bells/Church Bell", TowerBell);
    book.Add("Bells/Bicycle Bell", BicycleBell);
    book.Add("Bells/Cowbell", Cowbell);
    book.Add("Bells/Sleigh Bells", SleighBells);
    book.Add("Bells/Boxing Bell", BoxingBell);
}

}  // namespace SoundForge
