/*
 * Synthesises sound effects into new buffers, while Tremolo and Echo rework an existing one. Most
 * generators pass a lambda to Signal::Render; the phases and filters it captures carry state
 * between samples, so samples must be computed in order. Click and Whoosh are particular settings
 * of ShapedNoise, and Crackle scatters Clicks over its buffer. Functions taking a Random advance
 * the caller's generator, so the order of calls shapes the result.
 */
#include "dsp/Instruments.h"

#include <cmath>
#include <numbers>

#include "dsp/DelayLine.h"
#include "dsp/Noise.h"
#include "dsp/Signal.h"
#include "dsp/Svf.h"

namespace SoundForge::Instruments {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}

Buffer Tone(Wave wave, const Envelope& pitch, const Envelope& amplitude, double seconds) {
    Oscillator oscillator(wave);
    return Signal::Render(seconds,
                          [&](double t) { return oscillator.Next(pitch.At(t)) * amplitude.At(t); });
}

Buffer Fm(const Envelope& pitch, double ratio, const Envelope& index, const Envelope& amplitude,
          double seconds) {
    // Phases count cycles, not radians. Summing them step by step keeps the wave continuous while
    // `pitch` moves; computing f * t would jump.
    double carrier = 0.0, modulator = 0.0;
    return Signal::Render(seconds, [&](double t) {
        const double f = pitch.At(t);
        modulator += f * ratio * SampleDuration;
        const double m = std::sin(kTwoPi * modulator) * index.At(t);
        carrier += f * SampleDuration;
        return std::sin(kTwoPi * carrier + m) * amplitude.At(t);
    });
}

Buffer ShapedNoise(Random& random, double seconds, const Envelope& amplitude,
                   const Envelope& frequency, double q, Shape shape, Colour colour) {
    // Takes one draw from the caller however long the sound is, so changing `seconds` does not
    // disturb later sounds.
    Noise noise(random.NextU64());
    Svf filter;
    return Signal::Render(seconds, [&](double t) {
        float x = colour == Colour::White  ? noise.White()
                  : colour == Colour::Pink ? noise.Pink()
                                           : noise.Brown();
        const Svf::Outputs out = filter.Process(x, frequency.At(t), q);
        // The raw band output peaks at about q, so dividing by it holds the centre at unity: with
        // q 2, a peak of 2 becomes 1.
        const float y = shape == Shape::LowPass    ? out.low
                        : shape == Shape::HighPass ? out.high
                                                   : static_cast<float>(out.band / q);
        return y * amplitude.At(t);
    });
}

Buffer Struck(double fundamental, const std::vector<Partial>& partials, double decay,
              double seconds, double attack) {
    Buffer output(Samples(seconds), 0.0f);
    for (const Partial& partial : partials) {
        const double f = fundamental * partial.ratio;
        // Partials close to or above half the sample rate would alias to wrong pitches, so they
        // are left out.
        if (f >= SampleRate * 0.45) {
            continue;
        }
        // Higher partials die sooner, as in any struck body. The partial turns as a phasor and
        // decays by a constant factor per sample: no sin or exp in the loop.
        const double tau = decay * partial.decayScale / 6.9077;
        // With tau = T / 6.9077, the level after T seconds is exp(-6.9077), about 0.001, so
        // `decay` is the time to fall 60 dB.
        const double step = kTwoPi * f * SampleDuration;
        const double turnCos = std::cos(step), turnSin = std::sin(step);
        const double fall = std::exp(-SampleDuration / tau);
        double re = 1.0, im = 0.0, level = partial.gain;
        // The extra sample keeps the divisor below from being zero when `attack` is 0.
        const std::size_t attackSamples = static_cast<std::size_t>(Samples(attack)) + 1;
        for (std::size_t i = 0; i < output.size(); ++i) {
            const double onset = i < attackSamples
                                     ? static_cast<double>(i) / static_cast<double>(attackSamples)
                                     : 1.0;
            output[i] += static_cast<float>(level * onset * im);
            // Rotates (re, im) by one step. `im` still needs the old `re`, hence the temporary.
            const double nextRe = re * turnCos - im * turnSin;
            im = re * turnSin + im * turnCos;
            re = nextRe;
            level *= fall;
            // The level only shrinks, so the rest of this partial is inaudible; the break moves on
            // to the next partial.
            if (level < 1e-7) {
                break;
            }
        }
    }
    return output;
}

// The hum sits at ratio 0.5, so `fundamental` in Struck names the prime, an octave above the
// lowest sound. The hum also rings longest, 1.6 times `decay`.
std::vector<Partial> ChurchBell() {
    // Hum, prime, tierce (minor third), quint, nominal and the upper partials of a tuned bell.
    return {{0.5, 0.6, 1.6},   {1.0, 0.8, 1.0},   {1.19, 0.6, 0.9},
            {1.5, 0.35, 0.7},  {2.0, 0.7, 0.6},   {2.51, 0.3, 0.45},
            {2.66, 0.25, 0.4}, {3.01, 0.2, 0.35}, {4.1, 0.12, 0.25}};
}

std::vector<Partial> HandBell() {
    return {{1.0, 1.0, 1.0}, {2.76, 0.45, 0.55}, {5.4, 0.25, 0.3}, {8.93, 0.12, 0.2}};
}

std::vector<Partial> WoodBar() {
    return {{1.0, 1.0, 1.0}, {3.93, 0.35, 0.35}, {9.54, 0.12, 0.15}};
}

std::vector<Partial> MetalPan() {
    return {{1.0, 1.0, 1.0},  {1.59, 0.7, 0.8},  {2.14, 0.5, 0.6}, {2.65, 0.45, 0.5},
            {3.17, 0.3, 0.4}, {4.03, 0.25, 0.3}, {5.21, 0.15, 0.2}};
}

Buffer Thump(double startHz, double endHz, double decay, double seconds) {
    double phase = 0.0;
    const double tau = decay / 6.9077;
    // The pitch gap shrinks with time constant bend * 0.25, or decay / 12: for a decay of 0.3 s,
    // about 37% of the gap is left after 0.025 s. The pitch thus settles long before the sound
    // fades.
    const double bend = decay / 3.0;
    return Signal::Render(seconds, [&](double t) {
        const double f = endHz + (startHz - endHz) * std::exp(-t / (bend * 0.25));
        phase += f * SampleDuration;
        // The phase has already advanced once at t = 0, so this 1 ms ramp is what makes the first
        // sample zero and avoids a click.
        const double onset = t < 0.001 ? t / 0.001 : 1.0;
        return std::sin(kTwoPi * phase) * std::exp(-t / tau) * onset;
    });
}

Buffer Pluck(Random& random, double frequency, double seconds, double brightness) {
    DelayLine line(0.05);
    const double period = SampleRate / frequency;
    // One period of noise fills the loop; after that the string is fed only by its own delayed
    // output.
    const int burst = static_cast<int>(period);
    float previous = 0.0f;
    int i = 0;
    return Signal::Render(seconds, [&](double) {
        const float excitation = i++ < burst ? static_cast<float>(random.Bipolar()) : 0.0f;
        const float delayed = line.Read(period);
        // Blends the delayed sample with the mean of it and its predecessor. At brightness 1
        // nothing is averaged; at 0.5 the weights are 0.75 and 0.25. Averaging dulls the highs a
        // little more on each trip round the loop.
        const float averaged =
            static_cast<float>(brightness) * delayed +
            (1.0f - static_cast<float>(brightness)) * 0.5f * (delayed + previous);
        previous = delayed;
        // The factor below 1 makes even an unaveraged loop die away.
        const float y = excitation + averaged * 0.996f;
        line.Write(y);
        return y;
    });
}

Buffer Click(Random& random, double centreHz, double seconds) {
    return ShapedNoise(random, seconds, Envelope({{0, 1}, {seconds, 0, 0.4}}),
                       Envelope::Constant(centreHz), 1.5, Shape::BandPass);
}

Buffer Whoosh(Random& random, double seconds, double fromHz, double toHz) {
    return ShapedNoise(
        random, seconds, Envelope({{0, 0}, {seconds * 0.55, 1.0, 0.7}, {seconds, 0, 1.5}}),
        Envelope({{0, fromHz}, {seconds, toHz, 0.8}}), 2.0, Shape::BandPass, Colour::Pink);
}

Buffer Rumble(Random& random, double seconds, double cutoffHz, double decay) {
    Noise noise(random.NextU64());
    Noise wobble(random.NextU64());
    Svf filter, slow;
    const double tau = decay / 6.9077;
    return Signal::Render(seconds, [&](double t) {
        // White noise low-passed at 4 Hz is very weak, hence the large gain. A swell of 1 leaves
        // the cutoff at `cutoffHz`. The swell can dip below zero, so its use as a level is floored
        // at 0.1, which prevents silence and inverted polarity.
        const double swell = 0.6 + 0.8 * slow.Low(wobble.White(), 4.0, 0.7) * 20.0;
        return filter.Low(noise.Brown() * 4.0f, cutoffHz * (0.8 + 0.2 * swell), 0.9) *
               std::exp(-t / tau) * std::fmax(swell, 0.1);
    });
}

Buffer Crackle(Random& random, double seconds, double perSecond, double centreHz,
               const Envelope& amplitude) {
    Buffer output(Samples(seconds), 0.0f);
    // Forking costs the caller one draw, however many ticks follow.
    Random local = random.Fork();
    // Chance of a tick at each sample: 441 per second at a 44100 Hz rate gives 0.01.
    const double probability = perSecond * SampleDuration;
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (local.Uniform() < probability) {
            const double t = static_cast<double>(i) * SampleDuration;
            const double level = amplitude.At(t) * local.Range(0.2, 1.0);
            const Buffer tick =
                Click(local, centreHz * local.Range(0.6, 1.6), local.Range(0.002, 0.012));
            Signal::MixInto(output, tick, t, level);
        }
    }
    // A tick starting near the end makes MixInto grow the buffer, so the overhang is cut off.
    output.resize(Samples(seconds));
    return output;
}

Buffer Brass(const Envelope& pitch, const Envelope& amplitude, double seconds, double wah) {
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.5);
    Svf tone, mute;
    return Signal::Render(seconds, [&](double t) {
        const double f = pitch.At(t);
        const double level = amplitude.At(t);
        // The slight detuning makes the saws drift in and out of phase: at 200 Hz they beat 0.6
        // times a second.
        const float x = a.Next(f) * 0.6f + b.Next(f * 1.003) * 0.4f;
        // The cutoff follows the pitch, from 1.5 times f at silence to 10.5 times at level 1, so
        // high and low notes brighten alike.
        float y = tone.Low(x, f * (1.5 + 9.0 * level), 0.9);
        if (wah > 0.0) {
            y = static_cast<float>((1.0 - wah) * y +
                                   wah * 2.0 * mute.Band(y, 400.0 + 1400.0 * level, 2.5));
        }
        return y * level;
    });
}

void Tremolo(Buffer& buffer, double rate, double depth) {
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const double t = static_cast<double>(i) * SampleDuration;
        // The factor starts at 1 and dips to 1 - depth: with depth 0.5 it swings between 1 and
        // 0.5, never boosting.
        buffer[i] *= static_cast<float>(1.0 - depth * 0.5 * (1.0 - std::cos(kTwoPi * rate * t)));
    }
}

void Echo(Buffer& buffer, double delaySeconds, double feedback, int repeats) {
    // Each echo is mixed from this untouched copy; reading `buffer` itself would echo the earlier
    // echoes too. Feedback 0.5 gives gains of 0.5, 0.25, 0.125.
    const Buffer dry = buffer;
    double gain = 1.0;
    for (int r = 1; r <= repeats; ++r) {
        gain *= feedback;
        Signal::MixInto(buffer, dry, delaySeconds * r, gain);
    }
}

}  // namespace SoundForge::Instruments
