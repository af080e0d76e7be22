#pragma once

#include <vector>

#include "dsp/Buffer.h"
#include "dsp/Envelope.h"
#include "dsp/Oscillator.h"
#include "dsp/Random.h"

/// Building blocks that several themes play: tones, FM, shaped noise, struck bells, thumps,
/// plucks, clicks, whooshes, rumbles and crackles. Recipes layer and sequence these.
namespace SoundForge::Instruments {

/// One oscillator following a pitch curve (Hz) under an amplitude curve.
Buffer Tone(Wave wave, const Envelope& pitch, const Envelope& amplitude, double seconds);

/// Two-operator FM: a sine carrier on `pitch`, a sine modulator at `ratio` times it, with
/// modulation index `index` (0 pure, 2..8 bright or metallic).
Buffer Fm(const Envelope& pitch, double ratio, const Envelope& index, const Envelope& amplitude,
          double seconds);

enum class Colour { White, Pink, Brown };
enum class Shape { LowPass, BandPass, HighPass };

/// Noise through a state-variable filter whose frequency follows `frequency` (Hz).
Buffer ShapedNoise(Random& random, double seconds, const Envelope& amplitude,
                   const Envelope& frequency, double q, Shape shape, Colour colour = Colour::White);

/// A partial of a struck object: frequency ratio, level and how fast it dies (1 = `decay`).
struct Partial {
    double ratio;
    double gain;
    double decayScale = 1.0;
};
/// Additive strike: partials of `fundamental`, each decaying exponentially over `decay` s.
Buffer Struck(double fundamental, const std::vector<Partial>& partials, double decay,
              double seconds, double attack = 0.002);
/// Partial sets for `Struck`.
std::vector<Partial> ChurchBell();
std::vector<Partial> HandBell();
std::vector<Partial> WoodBar();   ///< marimba, xylophone, wood block
std::vector<Partial> MetalPan();  ///< frying pans, lids, cowbells

/// A body hit: a sine whose pitch falls from `startHz` to `endHz`, decaying over `decay`.
Buffer Thump(double startHz, double endHz, double decay, double seconds);

/// A plucked string or spring (Karplus-Strong); `brightness` 0..1.
Buffer Pluck(Random& random, double frequency, double seconds, double brightness);

/// A few milliseconds of band-passed noise: ticks, knocks' edges, switches.
Buffer Click(Random& random, double centreHz, double seconds = 0.01);

/// Band-passed noise that sweeps from `fromHz` to `toHz` and swells and fades.
Buffer Whoosh(Random& random, double seconds, double fromHz, double toHz);

/// Low, slowly wobbling brown noise: thunder, engines, explosions' tails.
Buffer Rumble(Random& random, double seconds, double cutoffHz, double decay);

/// Random clicks at `perSecond` on average, each a tiny filtered burst: rain, sizzles, fire.
Buffer Crackle(Random& random, double seconds, double perSecond, double centreHz,
               const Envelope& amplitude);

/// A brass note: saws whose low-pass opens with loudness, as a trumpet or trombone brightens
/// when blown harder. `wah` 0..1 adds a plunger mute's moving formant.
Buffer Brass(const Envelope& pitch, const Envelope& amplitude, double seconds, double wah = 0.0);

/// Amplitude modulation in place: `depth` 0..1 at `rate` Hz.
void Tremolo(Buffer& buffer, double rate, double depth);
/// Repeating echoes in place (grows the buffer).
void Echo(Buffer& buffer, double delaySeconds, double feedback, int repeats);

}  // namespace SoundForge::Instruments
