// Robots, Aliens and Space Ships: ring modulation and monotone formants for machine voices,
// theremin sines for saucers, swept noise and detuned drones for engines.

#include <cmath>

#include "dsp/Biquad.h"
#include "dsp/DelayLine.h"
#include "dsp/Instruments.h"
#include "dsp/Noise.h"
#include "dsp/Reverb.h"
#include "dsp/Signal.h"
#include "dsp/Svf.h"
#include "dsp/Voice.h"
#include "forge/RecipeBook.h"
#include "recipes/Recipes.h"

namespace SoundForge {

namespace {

using namespace Instruments;

// The smaller, drier of the two rooms, used by the robots and some others.
Reverb::Settings Cabin() {
    return {.roomSize = 0.75, .damping = 0.3, .wet = 0.2, .tail = 0.5};
}
// The large room with a long tail, for recipes set in open space.
Reverb::Settings Cosmos() {
    return {.roomSize = 0.93, .damping = 0.2, .wet = 0.45, .tail = 1.0, .predelay = 0.04};
}

void RingModulate(Buffer& buffer, double hz, double depth = 1.0) {
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const double t = static_cast<double>(i) * SampleDuration;
        // The gain runs from 1 - 2 * depth up to 1. Depth 1 is full ring modulation, 0 leaves the
        // sound as it was, and 0.6 swings from -0.2 to 1. Time is counted from the start of the
        // buffer, so the result depends on what is mixed in before the call.
        buffer[i] *= static_cast<float>(1.0 - depth + depth * std::sin(Signal::TwoPi * hz * t));
    }
}

/// Keep only every `hold`-th sample: the coarse, stepped sound of a cheap computer voice.
void Crush(Buffer& buffer, int hold) {
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // With a hold of 3 the output reads samples 0, 0, 0, 3, 3, 3. It can work in place because
        // the first sample of a group is replaced by itself and is still intact when the rest copy
        // it. `hold` must be at least 1.
        buffer[i] = buffer[i - i % hold];
    }
}

Buffer BeepBoop(Random& random) {
    // "Beep. Boop. Beep-boop." in a monotone machine voice, over little computer tones.
    const double starts[] = {0.0, 0.35, 0.75, 0.95};
    // Read in step with `starts`: entry w of both describes one word, and the loop's count has to
    // match them.
    const bool high[] = {true, false, true, false};
    Buffer output;
    for (int w = 0; w < 4; ++w) {
        Voice::Settings v;
        v.pitch = Envelope::Constant(high[w] ? 180.0 : 130.0);
        v.amplitude = Envelope({{0, 0}, {0.02, 1}, {0.16, 1}, {0.2, 0}});
        v.vowels = {high[w] ? Formants::I() : Formants::U()};
        v.brightness = 1.0;
        // No breath at all, so that the voice sounds synthetic.
        v.breath = Envelope::Constant(0.0);
        Buffer word = Voice::Render(v, 0.2, random);
        Signal::MixInto(word,
                        Tone(Wave::Square, Envelope::Constant(high[w] ? 1320.0 : 660.0),
                             Envelope({{0, 0.3}, {0.2, 0.3}}), 0.2),
                        0.0, 0.5);
        Signal::MixInto(output, word, starts[w]);
    }
    // Voice and tones are modulated and crushed as one mix, so they seem to come from the same
    // speaker. The reverb comes last and stays smooth.
    RingModulate(output, 70.0, 0.6);
    Crush(output, 3);
    return Reverb::Apply(output, Cabin());
}

Buffer ServoWalk(Random& random) {
    Buffer output;
    for (int step = 0; step < 4; ++step) {
        const double at = step * 0.55;
        Buffer servo = Tone(Wave::Saw, Envelope({{0, 650}, {0.12, 900}, {0.25, 820}}),
                            Envelope({{0, 0}, {0.03, 0.5}, {0.22, 0.5}, {0.25, 0}}), 0.25);
        Signal::Filter(servo, Biquad(FilterType::BandPass, 1200.0, 1.5));
        Signal::MixInto(output, servo, at);
        // Alternate steps differ slightly in pitch, 165 and then 180 Hz, like a left and a right
        // foot.
        Buffer clank = Struck(step % 2 ? 180.0 : 165.0, MetalPan(), 0.4, 0.45);
        Signal::MixInto(clank, Thump(120.0, 60.0, 0.15, 0.2), 0.0, 0.8);
        Signal::MixInto(clank, Click(random, 3000.0, 0.006));
        // The servo runs for 0.25 s, so the foot lands 0.02 s after it stops.
        Signal::MixInto(output, clank, at + 0.27);
    }
    return Reverb::Apply(output, Cabin());
}

Buffer ComputerBeeps(Random& random) {
    Buffer output;
    double t = 0.0;
    // A beep that starts just before 2.2 still plays in full, so the length varies a little from
    // one render to the next.
    while (t < 2.2) {
        // Pitches go up from 600 Hz in quarter octaves: a draw of 4 gives 1200. The divisor is
        // written as 4.0 so that the steps are not rounded to whole octaves.
        const double f = 600.0 * std::exp2(random.Index(12) / 4.0);
        // About three beeps in ten are long.
        const double length = random.Uniform() < 0.3 ? 0.12 : 0.05;
        Signal::MixInto(
            output,
            Tone(Wave::Square, Envelope::Constant(f),
                 Envelope({{0, 0}, {0.003, 0.5}, {length - 0.003, 0.5}, {length, 0}}), length),
            t);
        t += length + 0.03;
    }
    Signal::Filter(output, Biquad(FilterType::LowPass, 6000.0, 0.7));
    return Reverb::Apply(output, Cabin());
}

Buffer PowerDown(Random& random) {
    const double seconds = 1.8;
    Envelope pitch({{0, 900}, {seconds, 35, 0.5}});
    Buffer output = Tone(Wave::Square, pitch, Envelope({{0, 0.6}, {seconds, 0.0, 1.5}}), seconds);
    // The saw runs about an octave below the square. The end points are not exactly half, 18
    // against 35, so the two drift apart as they fall.
    Signal::MixInto(output, Tone(Wave::Saw, Envelope({{0, 450}, {seconds, 18, 0.5}}),
                                 Envelope({{0, 0.5}, {seconds, 0.0, 1.5}}), seconds));
    Svf closing;
    for (std::size_t i = 0; i < output.size(); ++i) {
        const double t = static_cast<double>(i) * SampleDuration;
        // The cutoff shrinks with time, from 6000 Hz to about 299 after one second and 27 at the
        // end, so the sound grows dull as well as low. The filter keeps its state between samples
        // and must see them in order.
        output[i] = closing.Low(output[i], 6000.0 * std::exp(-3.0 * t), 1.5);
    }
    // The click is added after the filter loop, which would have swallowed it, and lands 0.05 s
    // after the tone has died.
    Signal::MixInto(output, Click(random, 2000.0, 0.01), seconds + 0.05, 0.6);
    return Reverb::Apply(output, Cabin());
}

Buffer RobotMalfunction(Random& random) {
    // Speech chopped into stuttering fragments, glitching in pitch.
    Voice::Settings v;
    v.pitch = Envelope::Constant(150.0);
    v.vowels = {Formants::E(), Formants::A(), Formants::O(), Formants::I()};
    // All four vowels pass within the 0.3 s word, so fragments of different length end on
    // different sounds.
    v.vowelPath = Envelope({{0, 0}, {0.3, 3}});
    v.brightness = 1.0;
    Buffer word = Voice::Render(v, 0.3, random);
    Buffer output;
    double t = 0.0;
    for (int glitch = 0; glitch < 12; ++glitch) {
        const double length = random.Range(0.04, 0.12);
        // Every fragment is cut from the start of the word. The longest, 0.12 s, has to stay below
        // the word's 0.3 s, or the range would run past its end.
        Buffer fragment(word.begin(), word.begin() + Samples(length));
        fragment = Signal::Resample(fragment, random.Range(0.6, 1.8));
        // Fading after the resampling keeps the fade at 5 ms whatever the speed, and stops the cut
        // from clicking.
        Signal::FadeOut(fragment, 0.005);
        const int repeats = 1 + random.Index(3);
        for (int r = 0; r < repeats; ++r) {
            Signal::MixInto(output, fragment, t);
            // Resampling changes the length as well as the pitch, so t moves on by the fragment's
            // real size and not by `length`.
            t += static_cast<double>(fragment.size()) * SampleDuration;
        }
        if (random.Uniform() < 0.3) {
            Signal::MixInto(output,
                            Tone(Wave::Square, Envelope::Constant(random.Range(800, 2400)),
                                 Envelope::Constant(0.3), 0.05),
                            t);
            // The beep takes its own time, so the next fragment starts after it and not on top.
            t += 0.05;
        }
    }
    RingModulate(output, 90.0, 0.5);
    Crush(output, 4);
    return Reverb::Apply(output, Cabin());
}

/// A voice that is not from here: quick, high, warbling, ring-modulated.
Buffer AlienVoice(Random& random, double seconds, double pitchHz, double syllablesPerSecond,
                  double scale) {
    Voice::Settings v;
    Envelope pitch({{0, pitchHz}});
    Envelope path({{0, 0}});
    Envelope level({{0, 0}});
    // One turn per syllable; at 11 a second they start about 0.091 s apart. Each draws a new pitch
    // and a new vowel, which the envelopes glide to.
    for (double t = 0.0; t < seconds; t += 1.0 / syllablesPerSecond) {
        pitch.Add(t + 0.02, pitchHz * random.Range(0.7, 1.5));
        // The upper bound is the position of the last of the five vowels below, so the two must
        // change together.
        path.Add(t + 0.03, random.Range(0.0, 4.0));
        // The level falls only to 0.1 between syllables, so the chatter stays connected.
        level.Add(t + 0.015, 1.0)
            .Add(t + 0.7 / syllablesPerSecond, 0.7)
            .Add(t + 0.95 / syllablesPerSecond, 0.1);
    }
    level.Add(seconds, 0.0);
    v.pitch = pitch;
    v.amplitude = level;
    v.vowels = {Formants::A(), Formants::I(), Formants::U(), Formants::E(), Formants::O()};
    v.vowelPath = path;
    v.formantScale = scale;
    v.vibratoRate = 14.0;
    v.vibratoDepth = 1.0;
    v.brightness = 0.8;
    Buffer voice = Voice::Render(v, seconds, random);
    // At depth 0.4 the gain stays between 0.2 and 1 and never turns negative, so the voice remains
    // recognisable under the buzz.
    RingModulate(voice, 45.0, 0.4);
    return voice;
}

Buffer AlienChatter(Random& random) {
    Buffer output = AlienVoice(random, 2.2, 420.0, 11.0, 1.4);
    return Reverb::Apply(output, Cabin());
}

Buffer FlyingSaucer(Random& random) {
    // The theremin wobble and a pulsing hum.
    const double seconds = 3.2;
    double phase = 0.0;
    Buffer output = Signal::Render(seconds, [&](double t) {
        // A slow swing between 450 and 950 Hz, taking a little over two seconds.
        const double glide = 700.0 + 250.0 * std::sin(Signal::TwoPi * 0.45 * t);
        // The faster wobble is measured in semitones, so it sounds equally wide at both ends of
        // the glide.
        const double f = glide * Signal::Semitones(0.8 * std::sin(Signal::TwoPi * 6.5 * t));
        // The phase is summed up sample by sample because the pitch keeps changing; multiplying
        // the current frequency by t would make the pitch jump about. It counts in cycles.
        phase += f * SampleDuration;
        return std::sin(Signal::TwoPi * phase) *
               std::fmin(1.0, std::fmin(t / 0.3, (seconds - t) / 0.4));
    });
    Buffer hum = Tone(Wave::Saw, Envelope::Constant(60.0),
                      Envelope({{0, 0}, {0.3, 0.4}, {2.8, 0.4}, {3.2, 0}}), seconds);
    Signal::Filter(hum, Biquad(FilterType::LowPass, 400.0, 1.0));
    // Only the hum pulses; the theremin tone is mixed with it afterwards and stays steady.
    Tremolo(hum, 3.0, 0.6);
    Signal::MixInto(output, hum, 0.0, 0.8);
    (void)random;
    return Reverb::Apply(output, Cosmos());
}

Buffer AbductionBeam(Random& random) {
    const double seconds = 3.0;
    Buffer output(Samples(seconds), 0.0f);
    for (int layer = 0; layer < 4; ++layer) {
        // The layers start at 150, 300, 450 and 600 Hz and all climb by a factor of 8, so they
        // keep their ratios for the whole rise.
        const double from = 150.0 * (layer + 1);
        Buffer tone = Tone(Wave::Sine, Envelope({{0, from}, {seconds, from * 8.0, 0.8}}),
                           Envelope({{0, 0.15}, {0.5, 0.4}, {2.6, 0.5}, {seconds, 0}}), seconds);
        Signal::MixInto(output, tone);
    }
    // Tremolo that speeds up as the beam takes hold.
    for (std::size_t i = 0; i < output.size(); ++i) {
        const double t = static_cast<double>(i) * SampleDuration;
        // The gain moves between 0.2 and 1. Because t appears twice in the phase, the actual rate
        // is 4 + 12t: 4 pulses a second at the start and 40 at the end.
        output[i] *= static_cast<float>(0.6 + 0.4 * std::sin(Signal::TwoPi * (4.0 + 6.0 * t) * t));
    }
    // Added after the tremolo, so the rush of air rises without pulsing.
    Signal::MixInto(output, Whoosh(random, seconds, 400.0, 7000.0), 0.0, 0.3);
    return Reverb::Apply(output, Cosmos());
}

Buffer AlienGiggle(Random& random) {
    Buffer output;
    for (int h = 0; h < 7; ++h) {
        Voice::Settings v;
        // Each giggle is 40 Hz lower, from 900 down to 660, and each also drops by a sixth within
        // itself.
        const double f = 900.0 - h * 40.0;
        v.pitch = Envelope({{0, f * 1.2}, {0.09, f}});
        v.amplitude = Envelope({{0, 0}, {0.01, 1}, {0.09, 0}});
        v.vowels = {Formants::I()};
        v.formantScale = 1.9;
        v.breath = Envelope({{0, 0.6}, {0.02, 0.05}});
        // The 0.1 s syllables start 0.11 s apart, so they stay separate.
        Signal::MixInto(output, Voice::Render(v, 0.1, random), h * 0.11);
    }
    RingModulate(output, 130.0, 0.7);
    return Reverb::Apply(output, Cosmos());
}

Buffer RocketLaunch(Random& random) {
    const double seconds = 3.6;
    // One envelope drives both the roar and the crackle: a burst at ignition, a small dip, then a
    // build to full at 2.4 s before the fade.
    Envelope level({{0, 0}, {0.05, 0.6}, {0.4, 0.5}, {2.4, 1.0}, {3.6, 0.0, 0.7}});
    Buffer roar = ShapedNoise(random, seconds, level, Envelope({{0, 300}, {3.6, 1400, 0.8}}), 0.8,
                              Shape::LowPass, Colour::Pink);
    Signal::MixInto(roar, Rumble(random, seconds, 120.0, 30.0), 0.0, 0.6);
    Signal::MixInto(roar, Crackle(random, seconds, 120.0, 1500.0, level), 0.0, 0.7);
    Signal::MixInto(roar, Thump(90.0, 30.0, 0.8, 0.9), 0.0, 0.8);
    // Driving the finished mix glues its four layers together, and makes the result depend on the
    // levels above.
    Signal::Drive(roar, 1.6);
    return Reverb::Apply(roar, {.roomSize = 0.9, .damping = 0.5, .wet = 0.3, .tail = 0.3});
}

Buffer WarpSpeed(Random& random) {
    const double seconds = 2.2;
    Buffer output(Samples(seconds), 0.0f);
    for (int k = 0; k < 3; ++k) {
        // The three saws are 1% apart. Beating grows with the pitch: neighbours differ by 0.8 Hz
        // at the start and 16 Hz at the top.
        const double detune = 1.0 + 0.01 * k;
        Buffer saw = Tone(Wave::Saw, Envelope({{0, 80 * detune}, {1.8, 1600 * detune, 1.6}}),
                          Envelope({{0, 0}, {1.6, 0.5, 0.7}, {1.85, 0.6}, {1.9, 0}}), seconds);
        Signal::MixInto(output, saw, 0.0, 0.33);
    }
    Signal::Filter(output, Biquad(FilterType::LowPass, 5000.0, 0.8));
    // The whoosh begins just before the saws cut out between 1.85 and 1.9, and the thump lands on
    // that cut. These times move together. Both come after the low-pass and are not dulled by it.
    Signal::MixInto(output, Whoosh(random, 0.5, 8000.0, 500.0), 1.75, 1.0);
    Signal::MixInto(output, Thump(150.0, 40.0, 0.35, 0.4), 1.85, 0.8);
    return Reverb::Apply(output, Cosmos());
}

Buffer SpaceshipFlyby(Random& random) {
    // Doppler: the pitch falls as the ship passes; loudness peaks at the closest point.
    const double seconds = 2.8;
    double phase = 0.0, phase2 = 0.0;
    Noise noise(random.NextU64());
    Svf rush;
    Buffer output = Signal::Render(seconds, [&](double t) {
        // The ship's position along its path: 0 at 1.3 s, negative on approach and positive after.
        const double x = (t - 1.3) * 3.0;
        // The fraction stays between -1 and 1, so the shift goes from nearly 1.25 to nearly 0.75
        // and is exactly 1 at the closest point, where it changes fastest.
        const double shift = 1.0 - 0.25 * x / std::sqrt(1.0 + x * x);
        // Full level at the closest point; at the start x is -3.9 and the level about 0.1.
        const double level = 1.0 / (1.0 + x * x * 0.6);
        // Both tones sum their own phase, since the shift changes with every sample.
        phase += 220.0 * shift * SampleDuration;
        phase2 += 331.0 * shift * SampleDuration;
        const double tone =
            std::sin(Signal::TwoPi * phase) + 0.5 * std::sin(Signal::TwoPi * phase2);
        // The noise band takes the same shift, so the rush of air falls in pitch together with the
        // engine.
        const double air = rush.Band(noise.Pink(), 1200.0 * shift, 1.0) * 2.0;
        return (tone * 0.5 + air) * level;
    });
    return Reverb::Apply(output, Cosmos());
}

Buffer EngineHum(Random&) {
    const double seconds = 3.2;
    Buffer output(Samples(seconds), 0.0f);
    // The slight mistuning is what keeps the drone alive: 55.0 and 55.4 beat once every 2.5 s, and
    // 165.2 rubs against the third harmonic of 55.
    const double partials[] = {55.0, 55.4, 110.0, 165.2, 220.0};
    for (double f : partials) {
        Signal::MixInto(output,
                        Tone(Wave::Saw, Envelope::Constant(f),
                             Envelope({{0, 0}, {0.4, 0.3}, {2.8, 0.3}, {seconds, 0}}), seconds));
    }
    // The low-pass leaves the lower harmonics of five saws and takes away their buzz.
    Signal::Filter(output, Biquad(FilterType::LowPass, 700.0, 2.0));
    Tremolo(output, 2.0, 0.35);
    return Reverb::Apply(output, Cabin());
}

}  // namespace

// Registers three groups; each function here is stored for later rendering and not called.
void AddSpaceRecipes(RecipeBook& book) {
    book.Add("Robots/Beep Boop", BeepBoop);
    book.Add("Robots/Servo Walk", ServoWalk);
    book.Add("Robots/Computer Beeps", ComputerBeeps);
    book.Add("Robots/Power Down", PowerDown);
    book.Add("Robots/Robot Malfunction", RobotMalfunction);
    book.Add("Aliens/Alien Chatter", AlienChatter);
    book.Add("Aliens/Flying Saucer", FlyingSaucer);
    book.Add("Aliens/Abduction Beam", AbductionBeam);
    book.Add("Aliens/Alien Giggle", AlienGiggle);
    book.Add("SpaceShips/Rocket Launch", RocketLaunch);
    book.Add("SpaceShips/Warp Speed", WarpSpeed);
    book.Add("SpaceShips/Spaceship Flyby", SpaceshipFlyby);
    book.Add("SpaceShips/Engine Hum", EngineHum);
}

}  // namespace SoundForge
