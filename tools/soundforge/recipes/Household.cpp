// Door and Kitchen: wood and metal being knocked, slammed, scraped and heated. Knocks are a low
// body thump plus the panel's wooden ring; metal is inharmonic partials that ring long.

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

// Synthesises door and kitchen sounds by layering struck, plucked and noise sources and
// registering the results by name. Knock is the shared building block: the two knocking recipes,
// the rattling handle and the toaster all mix it in at their own strength. Most recipes end in a
// reverb, either this hallway or a room of their own, but the bacon and the blender are returned
// dry. Where a filter, drive or tremolo is applied before further layers are mixed in, it shapes
// only what is already in the buffer, so the order of those calls matters.
Reverb::Settings Hallway() {
    return {.roomSize = 0.8, .damping = 0.5, .wet = 0.45, .tail = 0.5};
}

Buffer Knock(Random& random, double strength) {
    // Knuckle on a panel: the panel's low thump and its wooden ring carry the loudness.
    Buffer knock = Thump(200.0, 120.0, 0.22, 0.25);
    // The ring's pitch is drawn anew for each call, so repeated knocks do not sound like copies.
    Signal::MixInto(knock, Struck(random.Range(300, 340), WoodBar(), 0.22, 0.25), 0.0, 0.7);
    Signal::MixInto(knock, Click(random, 1800.0, 0.006), 0.0, 0.5);
    // Scaled after mixing, so a softer knock keeps the same balance of thump, ring and click.
    Signal::Gain(knock, strength);
    return knock;
}

Buffer DoorKnock(Random& random) {
    Buffer output;
    const double times[] = {0.0, 0.2, 0.4};
    for (double t : times) {
        // Knock is called inside the loop rather than rendered once, so the three differ slightly.
        Signal::MixInto(output, Knock(random, 1.0), t);
    }
    return Reverb::Apply(output, Hallway());
}

Buffer SecretKnock(Random& random) {
    // The five-and-two rhythm every door knows.
    Buffer output;
    // In beats of 0.28 seconds these fall on 0, 1, 1.5, 2, 3, 5 and 6; the skipped beat 4 is the
    // pause before the final two. Times and strengths are matched by index and must stay the same
    // length as the loop count.
    const double times[] = {0.0, 0.28, 0.42, 0.56, 0.84, 1.4, 1.68};
    const double strength[] = {1.0, 0.7, 0.7, 0.8, 0.9, 1.0, 1.0};
    for (int k = 0; k < 7; ++k) {
        Signal::MixInto(output, Knock(random, strength[k]), times[k]);
    }
    return Reverb::Apply(output, Hallway());
}

Buffer CreakyDoor(Random& random) {
    // A hinge sticking and slipping: a click train whose rate wanders, through the door's modes.
    const double seconds = 2.4;
    // Clicks per second: 40 puts them 25 ms apart and 140 about 7 ms. The rate must stay above
    // zero, because the loop divides by it to move forward.
    Envelope rate({{0, 40}, {0.5, 95}, {1.0, 70}, {1.5, 140}, {2.0, 60}, {2.4, 45}});
    Buffer clicks(Samples(seconds), 0.0f);
    // The number of draws in the loop depends on the rate curve, so they come from a fork and not
    // from the caller's generator.
    Random jitter = random.Fork();
    double next = 0.0;
    while (next < seconds) {
        const std::size_t at = static_cast<std::size_t>(next * SampleRate);
        // Guards the write, since the sample count and this index are worked out separately and
        // may round differently.
        if (at < clicks.size()) {
            clicks[at] = static_cast<float>(jitter.Range(0.6, 1.0));
        }
        // The 10 percent jitter either way keeps the click train from turning into a steady tone.
        next += (1.0 / rate.At(next)) * jitter.Range(0.9, 1.1);
    }
    Buffer creak(clicks.size(), 0.0f);
    const double modes[] = {520.0, 1230.0, 2350.0, 3600.0};
    const double gains[] = {1.0, 0.8, 0.5, 0.3};
    for (int m = 0; m < 4; ++m) {
        // Each mode needs a fresh filter, because a filter remembers its past samples and would
        // carry one mode's ringing into the next.
        Biquad mode(FilterType::BandPass, modes[m], 25.0);
        for (std::size_t i = 0; i < clicks.size(); ++i) {
            // Such narrow bands pass little of a one-sample click, so the gains are raised
            // eightfold, giving 8, 6.4, 4 and 2.4.
            creak[i] += mode.Process(clicks[i]) * static_cast<float>(gains[m] * 8.0);
        }
    }
    // Reaches zero exactly at 2.4 seconds, where the buffer ends, so the creak does not stop with
    // a click.
    Envelope level({{0, 0}, {0.1, 1}, {2.2, 0.9}, {2.4, 0}});
    for (std::size_t i = 0; i < creak.size(); ++i) {
        creak[i] *= static_cast<float>(level.At(static_cast<double>(i) * SampleDuration));
    }
    return Reverb::Apply(creak, Hallway());
}

Buffer DoorSlam(Random& random) {
    Buffer slam = Thump(140.0, 60.0, 0.6, 0.65);
    // Driven before the other layers arrive, so only the low thump is thickened and the wood and
    // rattle keep their own character.
    Signal::Drive(slam, 2.5);
    Signal::MixInto(slam,
                    ShapedNoise(random, 0.25, Envelope({{0, 1}, {0.25, 0, 0.4}}),
                                Envelope::Constant(900.0), 0.8, Shape::LowPass),
                    0.0, 0.9);
    Signal::MixInto(slam, Struck(240.0, WoodBar(), 0.3, 0.35), 0.0, 0.5);
    // The frame and the letterbox rattle afterwards.
    Signal::MixInto(slam, Crackle(random, 0.35, 90.0, 2500.0, Envelope({{0, 0.6}, {0.35, 0}})),
                    0.04, 0.4);
    return Reverb::Apply(slam, {.roomSize = 0.86, .damping = 0.5, .wet = 0.35, .tail = 0.9});
}

Buffer Doorbell(Random&) {
    // Ding-dong on two tone bars.
    Buffer output = Struck(659.3, HandBell(), 1.8, 1.9);
    // A major third lower, starting while the first bar still rings, so the two notes overlap.
    Signal::MixInto(output, Struck(523.3, HandBell(), 2.0, 2.1), 0.55);
    return Reverb::Apply(output, Hallway());
}

Buffer RattlingHandle(Random& random) {
    // Somebody trying a locked door: the latch jiggles against its keeper.
    Buffer output;
    double t = 0.0;
    for (int jiggle = 0; jiggle < 6; ++jiggle) {
        // A fixed two clacks plus a random extra number, so the bursts are uneven.
        const int clacks = 2 + random.Index(3);
        for (int c = 0; c < clacks; ++c) {
            Buffer clack = Struck(random.Range(1500, 2100), MetalPan(), 0.2, 0.22);
            Signal::MixInto(clack, Knock(random, 0.4), 0.0, 0.5);
            Signal::MixInto(output, clack, t, random.Range(0.5, 1.0));
            t += random.Range(0.03, 0.06);
        }
        // Added to the step after the last clack, so bursts are 0.15 to 0.26 seconds apart against
        // 0.03 to 0.06 within one.
        t += random.Range(0.12, 0.2);
    }
    return Reverb::Apply(output, Hallway());
}

Buffer PanBonk(Random& random) {
    // A frying pan to the head: metal ringing, wobbling as the pan shakes.
    Buffer bonk = Struck(285.0, MetalPan(), 1.8, 2.0);
    // Applied before the thump and click are mixed in, so only the ring wobbles and the impact
    // stays firm.
    Tremolo(bonk, 6.0, 0.25);
    Signal::MixInto(bonk, Thump(260.0, 140.0, 0.1, 0.12), 0.0, 0.8);
    Signal::MixInto(bonk, Click(random, 3000.0, 0.005), 0.0, 0.6);
    return Reverb::Apply(bonk, {.roomSize = 0.7, .wet = 0.15});
}

Buffer SizzlingBacon(Random& random) {
    const double seconds = 3.2;
    // All three layers use this envelope, so they fade in and out together.
    Envelope level({{0, 0}, {0.2, 1}, {3.0, 0.9}, {3.2, 0}});
    Buffer sizzle =
        ShapedNoise(random, seconds, level, Envelope::Constant(6000.0), 0.7, Shape::HighPass);
    // Lowers only the noise bed, because the crackles are mixed in afterwards at their own gains.
    Signal::Gain(sizzle, 0.25);
    Signal::MixInto(sizzle, Crackle(random, seconds, 250.0, 4000.0, level), 0.0, 1.0);
    // Far sparser and lower than the crackle above, and louder, so single spits stand out from the
    // fine sizzle.
    Signal::MixInto(sizzle, Crackle(random, seconds, 12.0, 1500.0, level), 0.0, 1.5);
    return sizzle;
}

Buffer MicrowaveDing(Random& random) {
    // The hum of the oven counting down, then the bell.
    Buffer hum = Tone(Wave::Saw, Envelope::Constant(100.0),
                      Envelope({{0, 0}, {0.05, 0.3}, {1.2, 0.3}, {1.25, 0}}), 1.25);
    // Filtered before the noise and bell are added; doing it later would dull the 1870 Hz bell.
    Signal::Filter(hum, Biquad(FilterType::LowPass, 600.0, 0.7));
    Signal::MixInto(
        hum, ShapedNoise(random, 1.25, Envelope({{0, 0}, {0.05, 0.2}, {1.2, 0.2}, {1.25, 0}}),
                         Envelope::Constant(1500.0), 0.7, Shape::BandPass));
    Buffer ding = Struck(1870.0, HandBell(), 1.6, 1.7);
    // The hum is silent by 1.25, which leaves 50 ms of quiet before the bell.
    Signal::MixInto(hum, ding, 1.3, 0.9);
    return Reverb::Apply(hum, {.roomSize = 0.65, .wet = 0.12});
}

Buffer Blender(Random& random) {
    // Motor on; ice hits the blades; it settles into a smooth purée.
    const double seconds = 3.0;
    Envelope speed({{0, 60}, {0.4, 260, 0.5}, {1.6, 230}, {2.2, 300}, {3.0, 300}});
    Oscillator saw(Wave::Saw);
    Noise noise(random.NextU64());
    Svf body;
    // The oscillator, noise and filter carry state from sample to sample, so the samples must be
    // produced in order.
    Buffer motor = Signal::Render(seconds, [&](double t) {
        const double f = speed.At(t);
        // The noise band sits at six times the motor frequency, so 260 gives 1560 Hz and the
        // grinding follows the speed.
        const float grind = body.Band(noise.White(), f * 6.0, 1.5);
        // Stays at full level until 2.85 seconds, then falls in a straight line to zero at 3.0.
        return (saw.Next(f) * 0.5f + grind) * std::fmin(1.0, (seconds - t) / 0.15);
    });
    Signal::Filter(motor, Biquad(FilterType::LowPass, 4000.0, 0.7));
    // Runs from 0.3 to 2.1 seconds, so the ice is gone just before the motor reaches its top speed
    // at 2.2.
    Signal::MixInto(motor, Crackle(random, 1.8, 60.0, 1200.0, Envelope({{0, 1}, {1.8, 0.1}})), 0.3,
                    2.5);
    return motor;
}

Buffer ToasterPop(Random& random) {
    // The catch lets go, the spring throws the toast up, the rack clatters.
    Buffer pop = Struck(1400.0, MetalPan(), 0.08, 0.1);
    Signal::MixInto(pop, Click(random, 3500.0, 0.005), 0.0, 1.0);
    Buffer spring = Pluck(random, 140.0, 0.5, 0.6);
    // Applied to the plucked string alone, before it joins the pop, so the catch and rack do not
    // flutter.
    Tremolo(spring, 24.0, 0.5);
    Signal::MixInto(pop, spring, 0.0, 0.6);
    Signal::MixInto(pop, Struck(900.0, MetalPan(), 0.2, 0.25), 0.09, 0.5);
    Signal::MixInto(pop, Knock(random, 0.4), 0.32);
    return Reverb::Apply(pop, {.roomSize = 0.65, .wet = 0.12});
}

}  // namespace

// The part before the slash groups the sounds. Knock is left out because it is only an ingredient.
void AddHouseholdRecipes(RecipeBook& book) {
    book.Add("Door/Door Knock", DoorKnock);
    book.Add("Door/Secret Knock", SecretKnock);
    book.Add("Door/Creaky Door", CreakyDoor);
    book.Add("Door/Door Slam", DoorSlam);
    book.Add("Door/Doorbell", Doorbell);
    book.Add("Door/Rattling Handle", RattlingHandle);
    book.Add("Kitchen/Pan Bonk", PanBonk);
    book.Add("Kitchen/Sizzling Bacon", SizzlingBacon);
    book.Add("Kitchen/Microwave Ding", MicrowaveDing);
    book.Add("Kitchen/Blender", Blender);
    book.Add("Kitchen/Toaster Pop", ToasterPop);
}

}  // namespace SoundForge
