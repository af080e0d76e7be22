// Explosions and Weather: a crack (broadband transient), a body (falling low thump) and a tail
// (rolling low noise), with distance taking the highs and adding echoes.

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

// Layers noise bursts, falling thumps, rumbles and crackles into explosions and weather. Blast
// supplies the common core of most explosions, and its callers add debris, echoes or further
// blasts before the reverb. Firecrackers and the weather recipes build their layers directly
// instead. The order of steps shapes the result: a filter, tremolo or drive affects just what has
// been mixed into its buffer by then.
Reverb::Settings Outdoors() {
    return {.roomSize = 0.9, .damping = 0.6, .wet = 0.35, .tail = 1.0, .predelay = 0.04};
}

Buffer Blast(Random& random, double size, double seconds) {
    Buffer crack = ShapedNoise(random, 0.08, Envelope({{0, 1}, {0.08, 0, 0.4}}),
                               Envelope::Constant(3000.0), 0.5, Shape::LowPass);
    Buffer body = Thump(110.0 / size, 32.0, 0.6 * size, 0.8 * size);
    // The rumble reaches up into the low mids, where a phone's speaker can still carry it.
    Buffer tail = Rumble(random, seconds, 300.0 + 300.0 / size, seconds);
    Buffer output = crack;
    Signal::MixInto(output, body, 0.0, 1.3);
    Signal::MixInto(output, tail, 0.0, 1.2);
    // Driving the sum rather than the single layers lets crack, body and rumble push against each
    // other, which glues them into one event.
    Signal::Drive(output, 2.0);
    return output;
}

Buffer BigBoom(Random& random) {
    Buffer boom = Blast(random, 1.0, 2.6);
    Signal::MixInto(boom, Crackle(random, 1.2, 40.0, 2000.0, Envelope({{0, 1}, {1.2, 0}})), 0.1,
                    0.5);
    return Reverb::Apply(boom, Outdoors());
}

Buffer DistantBoom(Random& random) {
    Buffer boom = Blast(random, 1.3, 2.4);
    // Filtering before the echo means the repeats are already dull, as distant reflections should
    // be.
    Signal::Filter(boom, Biquad(FilterType::LowPass, 1100.0, 0.7));
    Signal::Drive(boom, 2.0);
    Instruments::Echo(boom, 0.45, 0.35, 2);
    // The boom is placed right after 50 ms of silence, so it arrives late even before the reverb's
    // predelay.
    Buffer output(Samples(0.05), 0.0f);
    Signal::MixInto(output, boom, 0.05);
    return Reverb::Apply(
        output, {.roomSize = 0.94, .damping = 0.7, .wet = 0.6, .tail = 0.6, .predelay = 0.06});
}

Buffer Firecrackers(Random& random) {
    Buffer output;
    double t = 0.0;
    for (int bang = 0; bang < 24; ++bang) {
        Buffer pop = ShapedNoise(random, 0.03, Envelope({{0, 1}, {0.03, 0, 0.3}}),
                                 Envelope::Constant(random.Range(2000, 4000)), 0.6, Shape::LowPass);
        Signal::MixInto(pop, Thump(300.0, 120.0, 0.12, 0.14), 0.0, 0.7);
        Signal::MixInto(output, pop, t, random.Range(0.5, 1.0));
        // Gaps can be shorter than a pop's own thump, so neighbouring bangs overlap and add up.
        // After 24 gaps t averages about 1.8 s, with limits of 0.72 and 2.88 s, and the crackle
        // below takes its length from it.
        t += random.Range(0.03, 0.12);
    }
    // Paper and smoke crackling after the string has gone off.
    Signal::MixInto(output,
                    Crackle(random, t + 0.5, 150.0, 2500.0, Envelope({{0, 0.3}, {t + 0.5, 0}})));
    return Reverb::Apply(output, Outdoors());
}

Buffer CannonShot(Random& random) {
    Buffer boom = Blast(random, 0.8, 1.8);
    // The ball whistles away.
    Buffer ball = Whoosh(random, 0.7, 2500.0, 700.0);
    // The whistle enters at 80 ms, just as the crack of the blast has died away. It is mixed in
    // before the echo, so it is repeated too.
    Signal::MixInto(boom, ball, 0.08, 0.3);
    Instruments::Echo(boom, 0.6, 0.25, 2);
    return Reverb::Apply(boom, Outdoors());
}

Buffer FuseAndBang(Random& random) {
    const double fuse = 1.5;
    Buffer output = Crackle(random, fuse, 350.0, 5000.0, Envelope({{0, 0.5}, {fuse, 1.0}}));
    Signal::MixInto(output, ShapedNoise(random, fuse, Envelope({{0, 0.1}, {fuse, 0.25}}),
                                        Envelope::Constant(7000.0), 0.7, Shape::HighPass));
    // The crackle and hiss grow until the fuse ends and then stop without a fade. The 50 ms gap
    // before the bang and its gain of 2.5 make the blast stand out against them.
    Signal::MixInto(output, Blast(random, 1.0, 2.0), fuse + 0.05, 2.5);
    return Reverb::Apply(output, Outdoors());
}

Buffer MegaBlast(Random& random) {
    Buffer output = Blast(random, 1.4, 3.4);
    // The later blasts are smaller and quieter, and they end at 2.2 and 2.8 s, inside the 3.4 s
    // rumble of the first. That long tail holds the sequence together.
    Signal::MixInto(output, Blast(random, 0.7, 1.5), 0.7, 0.5);
    Signal::MixInto(output, Blast(random, 0.8, 1.5), 1.3, 0.35);
    Signal::MixInto(output, Crackle(random, 2.5, 60.0, 1500.0, Envelope({{0, 1}, {2.5, 0}})), 0.2,
                    0.5);
    return Reverb::Apply(output, Outdoors());
}

Buffer Thunderclap(Random& random) {
    Buffer output = ShapedNoise(random, 0.5, Envelope({{0, 0}, {0.01, 1}, {0.5, 0, 0.4}}),
                                Envelope::Constant(2500.0), 0.5, Shape::LowPass);
    Buffer roll = Rumble(random, 3.6, 260.0, 3.6);
    // The tremolo runs before the mix, so the roll swells about every 0.7 s while the opening
    // crack stays steady.
    Tremolo(roll, 1.4, 0.5);
    Signal::MixInto(output, roll, 0.05, 1.5);
    Signal::Drive(output, 1.5);
    return Reverb::Apply(output, Outdoors());
}

Buffer Rainstorm(Random& random) {
    const double seconds = 3.6;
    Envelope level({{0, 0}, {0.4, 1}, {3.2, 1}, {3.6, 0}});
    Buffer rain = ShapedNoise(random, seconds, level, Envelope::Constant(3500.0), 0.6,
                              Shape::LowPass, Colour::Pink);
    // The noise bed is lowered before the drops go in, so they stand out from it. All three layers
    // share one level envelope and therefore swell and fade together.
    Signal::Gain(rain, 0.6);
    Signal::MixInto(rain, Crackle(random, seconds, 900.0, 3000.0, level), 0.0, 0.6);
    Signal::MixInto(rain, Crackle(random, seconds, 20.0, 900.0, level), 0.0, 1.2);
    return rain;
}

Buffer HowlingWind(Random& random) {
    const double seconds = 3.6;
    Envelope gust({{0, 350}, {0.9, 800, 0.7}, {1.5, 500}, {2.4, 950}, {3.0, 600}, {3.6, 400}});
    Envelope level({{0, 0}, {0.6, 1}, {1.5, 0.6}, {2.4, 1}, {3.6, 0}});
    // A Q of 12 makes the band so narrow that the noise takes on a pitch, which follows the gust
    // curve. Pitch and level both dip at 1.5 s and peak at 2.4 s, so the wind howls higher as it
    // blows harder.
    Buffer howl = ShapedNoise(random, seconds, level, gust, 12.0, Shape::BandPass, Colour::Pink);
    Buffer body = ShapedNoise(random, seconds, level, Envelope::Constant(500.0), 0.7,
                              Shape::LowPass, Colour::Pink);
    Signal::MixInto(howl, body, 0.0, 0.25);
    return Reverb::Apply(howl, Outdoors());
}

Buffer Hailstorm(Random& random) {
    const double seconds = 3.4;
    Envelope level({{0, 0}, {0.3, 1}, {3.0, 1}, {3.4, 0}});
    Buffer hail = Crackle(random, seconds, 70.0, 3500.0, level);
    // The second layer is sparser, lower and louder, for the larger stones among the small ones.
    Signal::MixInto(hail, Crackle(random, seconds, 30.0, 1800.0, level), 0.0, 1.3);
    Signal::MixInto(hail,
                    ShapedNoise(random, seconds, level, Envelope::Constant(1200.0), 0.7,
                                Shape::LowPass, Colour::Pink),
                    0.0, 0.15);
    return Reverb::Apply(hail, {.roomSize = 0.7, .wet = 0.15});
}

}  // namespace

// Recipes are registered as functions that take a Random and return a Buffer, so a helper with
// further parameters, such as Blast, needs a wrapper. The weather recipes get their own prefix.
void AddExplosionRecipes(RecipeBook& book) {
    book.Add("Explosions/Big Boom", BigBoom);
    book.Add("Explosions/Distant Boom", DistantBoom);
    book.Add("Explosions/Firecrackers", Firecrackers);
    book.Add("Explosions/Cannon Shot", CannonShot);
    book.Add("Explosions/Fuse And Bang", FuseAndBang);
    book.Add("Explosions/Mega Blast", MegaBlast);
    book.Add("Weather/Thunderclap", Thunderclap);
    book.Add("Weather/Rainstorm", Rainstorm);
    book.Add("Weather/Howling Wind", HowlingWind);
    book.Add("Weather/Hailstorm", Hailstorm);
}

}  // namespace SoundForge
